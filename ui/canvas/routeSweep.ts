// One wire's share of "Clean Up Routing". Every drawn wire searches alone, but
// all of them search against the same node list, so its obstacle index is
// built once per node list and shared by the whole sweep.
import { buildRouteObstacles, type RouteObstacleIndex } from '../layout/routeSearch';
import type { HarnessNode } from '../records/types';
import type { WireEnds } from './wireRoute';

const indexes = new WeakMap<readonly HarnessNode[], RouteObstacleIndex>();

export function sweepRoute(
  nodes: readonly HarnessNode[],
  source: string,
  target: string,
  ends: WireEnds,
  offset: number,
): number {
  let index = indexes.get(nodes);
  if (!index) indexes.set(nodes, (index = buildRouteObstacles(nodes)));
  return index.route(ends.sourceX, ends.sourceY, ends.targetX, ends.targetY, offset, source, target);
}
