// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useTextFit } from './useTextFit';

// jsdom lays nothing out: a line's text width is its length × 10, the room 100.
function Line({ text }: { text: string }) {
  const { ref, fitClass } = useTextFit<HTMLSpanElement>(text);
  return (
    <span ref={ref} className={`truncate ${fitClass}`} data-text={text}>
      {text}
    </span>
  );
}

function layOut() {
  vi.spyOn(HTMLElement.prototype, 'scrollWidth', 'get').mockImplementation(function (this: HTMLElement) {
    return (this.textContent ?? '').length * 10;
  });
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(100);
}

// The page reports the first size of every observed element after the layout
// of a frame; `layOutFrame` is that report.
const observed = new Set<Element>();
let report: ResizeObserverCallback | null = null;
class RecordingResizeObserver {
  constructor(callback: ResizeObserverCallback) {
    report = callback;
  }
  observe(target: Element): void {
    observed.add(target);
  }
  unobserve(target: Element): void {
    observed.delete(target);
  }
  disconnect(): void {}
}
vi.stubGlobal('ResizeObserver', RecordingResizeObserver);

function layOutFrame() {
  const entries = [...observed].map((target) => ({ target }) as ResizeObserverEntry);
  if (entries.length > 0) act(() => report?.(entries, {} as ResizeObserver));
}

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('lines cut with an ellipsis', () => {
  it('drop the clip only while their text fits, checked again when the text changes', async () => {
    layOut();
    const view = render(
      <>
        <Line text="short" />
        <Line text="a text far too long for the card" />
      </>,
    );
    // Not as they are drawn: once the page has laid them out and reports their size.
    const measured = vi.spyOn(HTMLElement.prototype, 'scrollWidth', 'get');
    expect(measured).not.toHaveBeenCalled();
    expect(observed.size).toBe(2);
    layOutFrame();
    // Each line is measured once and no longer observed.
    expect(observed.size).toBe(0);
    const [short, long] = [...document.querySelectorAll('span')];
    expect([short.classList.contains('quarnel-fits'), long.classList.contains('quarnel-fits')]).toEqual([true, false]);

    view.rerender(
      <>
        <Line text="now this one is far too long" />
        <Line text="fits" />
      </>,
    );
    // Until measured again, both are drawn without the clip: a line that fits then changes nothing when measured.
    expect([short.classList.contains('quarnel-fits'), long.classList.contains('quarnel-fits')]).toEqual([true, true]);
    layOutFrame();
    expect([short.classList.contains('quarnel-fits'), long.classList.contains('quarnel-fits')]).toEqual([false, true]);
  });

  it('a text measured once is drawn with its answer when shown again, without a measurement', () => {
    layOut();
    const texts = ['once short', 'once a text far too long for the card'];
    const lines = () => texts.map((text) => <Line key={text} text={text} />);
    const first = render(<>{lines()}</>);
    layOutFrame();
    first.unmount();

    const measured = vi.spyOn(HTMLElement.prototype, 'scrollWidth', 'get');
    measured.mockClear();
    render(<>{lines()}</>);
    const fits = [...document.querySelectorAll('span')].map((s) => s.classList.contains('quarnel-fits'));
    expect(fits).toEqual([true, false]);
    layOutFrame();
    expect(measured).not.toHaveBeenCalled();
  });

  it('a line not laid out (no room) is measured again when shown', () => {
    layOut();
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(0);
    const first = render(<Line text="hidden" />);
    layOutFrame();
    first.unmount();
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(100);
    render(<Line text="hidden" />);
    const fits = () => document.querySelector('span')!.classList.contains('quarnel-fits');
    expect(observed.size).toBe(1);
    layOutFrame();
    expect(fits()).toBe(true);
    expect(observed.size).toBe(0);
  });
});
