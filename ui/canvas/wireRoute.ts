// The routed run a drawn wire holds between "Clean Up Routing" sweeps.
//
// A wire routes itself when the store's sweep counter rises past the last
// count it saw, and drops the run when one of its end points moves. A wire
// first drawn after a sweep routes itself too, but only once its end nodes
// have been measured: a wire that appears because a connector was expanded is
// drawn before the connector's new size is known, and routing it then would
// lose the run to the end-point move that the measurement brings.

export interface WireEnds {
  sourceX: number;
  sourceY: number;
  targetX: number;
  targetY: number;
}

export interface WireRouteState {
  /** x of the vertical run found by the last sweep, or null for the default run. */
  routedX: number | null;
  lastSeen: number;
  ends: WireEnds;
  /** Drawn after a sweep: route once the end nodes are measured. */
  awaitingSettle: boolean;
}

export type RouteFn = (ends: WireEnds) => number;

export function sameEnds(a: WireEnds, b: WireEnds): boolean {
  return a.sourceX === b.sourceX && a.sourceY === b.sourceY && a.targetX === b.targetX && a.targetY === b.targetY;
}

export function initialRouteState(ends: WireEnds, sweepCount: number): WireRouteState {
  return { routedX: null, lastSeen: sweepCount > 0 ? sweepCount : 0, ends, awaitingSettle: sweepCount > 0 };
}

/** One drawing: moved ends drop the run, a risen counter routes again. Unchanged state keeps its identity. */
export function advanceRouteState(state: WireRouteState, ends: WireEnds, sweepCount: number, route: RouteFn): WireRouteState {
  let next = state;
  if (!sameEnds(next.ends, ends)) next = { ...next, ends, routedX: null };
  if (sweepCount > next.lastSeen) {
    next = next.awaitingSettle
      ? { ...next, lastSeen: sweepCount }
      : { ...next, lastSeen: sweepCount, routedX: route(ends) };
  }
  return next;
}

/** The end nodes are measured: a wire waiting since it was first drawn routes now. */
export function settleRouteState(state: WireRouteState, route: RouteFn): WireRouteState {
  if (!state.awaitingSettle) return state;
  return { ...state, awaitingSettle: false, routedX: route(state.ends) };
}
