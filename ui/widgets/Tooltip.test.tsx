// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Tooltip } from './Tooltip';
import { tooltipAnchorPoint, tooltipShift } from './tooltipPlacement';

const RECT = { top: 100, bottom: 140, left: 200, right: 300 };

describe('tooltip placement', () => {
  it.each([
    ['top', 'start', { x: 200, y: 94 }, 'translate(0, -100%)'],
    ['top', 'center', { x: 250, y: 94 }, 'translate(-50%, -100%)'],
    ['top', 'end', { x: 300, y: 94 }, 'translate(-100%, -100%)'],
    ['bottom', 'start', { x: 200, y: 146 }, 'translate(0, 0)'],
    ['bottom', 'end', { x: 300, y: 146 }, 'translate(-100%, 0)'],
    ['left', 'end', { x: 194, y: 120 }, 'translate(-100%, -50%)'],
    ['right', 'start', { x: 306, y: 120 }, 'translate(0, -50%)'],
  ] as const)('%s %s', (position, align, point, shift) => {
    expect(tooltipAnchorPoint(RECT, position, align)).toEqual(point);
    expect(tooltipShift(position, align)).toBe(shift);
  });
});

describe('Tooltip', () => {
  afterEach(cleanup);

  it('shows in the body on hover, follows scrolling, hides on leave', () => {
    let rect = { ...RECT, x: 200, y: 100, width: 100, height: 40, toJSON: () => ({}) };
    render(
      <div data-testid="panel">
        <Tooltip content="Help text" className="extra">
          <button>anchor</button>
        </Tooltip>
      </div>,
    );
    const wrapper = screen.getByText('anchor').parentElement as HTMLElement;
    expect(wrapper.className).toBe('inline-flex extra');
    vi.spyOn(wrapper, 'getBoundingClientRect').mockImplementation(() => rect as DOMRect);

    expect(screen.queryByRole('tooltip')).toBeNull();
    fireEvent.mouseEnter(wrapper);
    const label = screen.getByRole('tooltip');
    expect(label.parentElement).toBe(document.body);
    expect(label.style.left).toBe('306px');
    expect(label.style.top).toBe('120px');
    expect(label.className).toContain('pointer-events-none');
    expect(label.className).toContain('z-[9999]');

    rect = { ...rect, top: 50, bottom: 90 };
    act(() => {
      screen.getByTestId('panel').dispatchEvent(new Event('scroll'));
    });
    expect(screen.getByRole('tooltip').style.top).toBe('70px');

    rect = { ...rect, left: 0, right: 100 };
    act(() => {
      window.dispatchEvent(new Event('resize'));
    });
    expect(screen.getByRole('tooltip').style.left).toBe('106px');

    fireEvent.mouseLeave(wrapper);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('removes its listeners when hidden', () => {
    const remove = vi.spyOn(window, 'removeEventListener');
    render(
      <Tooltip content="x" position="top">
        <span>a</span>
      </Tooltip>,
    );
    const wrapper = screen.getByText('a').parentElement as HTMLElement;
    fireEvent.mouseEnter(wrapper);
    fireEvent.mouseLeave(wrapper);
    expect(remove.mock.calls.map((call) => call[0]).sort()).toEqual(['resize', 'scroll']);
  });
});
