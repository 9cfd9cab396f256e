import { describe, expect, it, vi } from 'vitest';
import { advanceRouteState, initialRouteState, settleRouteState, type WireEnds } from './wireRoute';

const ends: WireEnds = { sourceX: 0, sourceY: 0, targetX: 1000, targetY: 500 };
const moved: WireEnds = { ...ends, sourceY: 40 };

describe('routed run lifecycle', () => {
  it('a rise of the counter routes; a moved end drops the run until the next rise', () => {
    const route = vi.fn(() => 420);
    let s = initialRouteState(ends, 0);
    expect(s).toMatchObject({ routedX: null, lastSeen: 0, awaitingSettle: false });
    expect(advanceRouteState(s, ends, 0, route)).toBe(s);
    s = advanceRouteState(s, ends, 1, route);
    expect(s).toMatchObject({ routedX: 420, lastSeen: 1 });
    expect(advanceRouteState(s, ends, 1, route)).toBe(s);
    s = advanceRouteState(s, moved, 1, route);
    expect(s.routedX).toBeNull();
    s = advanceRouteState(s, moved, 2, route);
    expect(s.routedX).toBe(420);
    expect(route).toHaveBeenCalledTimes(2);
    expect(route).toHaveBeenLastCalledWith(moved);
  });

  it('an end moving in the same drawing as a rise is routed at its new place', () => {
    const route = vi.fn((e: WireEnds) => e.sourceY);
    const s = advanceRouteState({ ...initialRouteState(ends, 0), routedX: 7 }, moved, 1, route);
    expect(s.routedX).toBe(40);
  });

  it('a wire first drawn after a sweep routes once its ends are settled, keeping the run through the re-measure', () => {
    const route = vi.fn((e: WireEnds) => e.sourceY + 100);
    let s = initialRouteState(ends, 3);
    expect(s).toMatchObject({ routedX: null, lastSeen: 3, awaitingSettle: true });
    // the expanded node's measurement moves the end before anything was routed
    s = advanceRouteState(s, moved, 3, route);
    expect(route).not.toHaveBeenCalled();
    s = settleRouteState(s, route);
    expect(s).toMatchObject({ routedX: 140, awaitingSettle: false });
    expect(settleRouteState(s, route)).toBe(s);
    expect(advanceRouteState(s, moved, 3, route).routedX).toBe(140);
  });

  it('a wire first drawn before any sweep waits for the first rise', () => {
    const route = vi.fn(() => 1);
    const s = initialRouteState(ends, 0);
    expect(settleRouteState(s, route)).toBe(s);
    expect(route).not.toHaveBeenCalled();
  });
});
