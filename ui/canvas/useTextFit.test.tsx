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

/** One frame drawn and painted, then what waits for the paint. */
function paintFrame() {
  act(() => {
    vi.advanceTimersToNextFrame();
    vi.runOnlyPendingTimers();
  });
}

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('lines cut with an ellipsis', () => {
  it('drop the clip only while their text fits, checked again when the text changes', async () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'setTimeout', 'clearTimeout'] });
    layOut();
    const view = render(
      <>
        <Line text="short" />
        <Line text="a text far too long for the card" />
      </>,
    );
    // Not in the frame that first draws the lines: that frame lays the page out once.
    const measured = vi.spyOn(HTMLElement.prototype, 'scrollWidth', 'get');
    act(() => void vi.advanceTimersToNextFrame());
    expect(measured).not.toHaveBeenCalled();
    act(() => void vi.runOnlyPendingTimers());
    const [short, long] = [...document.querySelectorAll('span')];
    expect([short.classList.contains('quarnel-fits'), long.classList.contains('quarnel-fits')]).toEqual([true, false]);

    view.rerender(
      <>
        <Line text="now this one is far too long" />
        <Line text="fits" />
      </>,
    );
    // until measured again, both keep the clip
    expect([short.classList.contains('quarnel-fits'), long.classList.contains('quarnel-fits')]).toEqual([false, false]);
    paintFrame();
    expect([short.classList.contains('quarnel-fits'), long.classList.contains('quarnel-fits')]).toEqual([false, true]);
  });

  it('a text measured once is drawn with its answer when shown again, without a measurement', () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'setTimeout', 'clearTimeout'] });
    layOut();
    const texts = ['once short', 'once a text far too long for the card'];
    const lines = () => texts.map((text) => <Line key={text} text={text} />);
    const first = render(<>{lines()}</>);
    paintFrame();
    first.unmount();

    const measured = vi.spyOn(HTMLElement.prototype, 'scrollWidth', 'get');
    measured.mockClear();
    render(<>{lines()}</>);
    const fits = [...document.querySelectorAll('span')].map((s) => s.classList.contains('quarnel-fits'));
    expect(fits).toEqual([true, false]);
    paintFrame();
    expect(measured).not.toHaveBeenCalled();
  });

  it('a line not laid out (no room) is measured again when shown', () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'setTimeout', 'clearTimeout'] });
    layOut();
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(0);
    const first = render(<Line text="hidden" />);
    paintFrame();
    first.unmount();
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(100);
    render(<Line text="hidden" />);
    const fits = () => document.querySelector('span')!.classList.contains('quarnel-fits');
    expect(fits()).toBe(false);
    paintFrame();
    expect(fits()).toBe(true);
  });
});
