// The route search exactly as the rule reads, without any index: every
// candidate against every obstacle with three segment tests. Tests check the
// real search against it; the benchmark measures against it.
import { nodeObstacleBox, type ObstacleBox } from '../../ui/layout/routeSearch';
import type { HarnessNode } from '../../ui/records/types';

function hits(x1: number, y1: number, x2: number, y2: number, b: ObstacleBox, margin = 25): boolean {
  return (
    Math.min(x1, x2) <= b.x + b.width + margin &&
    Math.max(x1, x2) >= b.x - margin &&
    Math.min(y1, y2) <= b.y + b.height + margin &&
    Math.max(y1, y2) >= b.y - margin
  );
}

export function referenceRoute(
  sx: number,
  sy: number,
  tx: number,
  ty: number,
  offset = 0,
  obstacles: readonly ObstacleBox[] = [],
): number {
  const x0 = sx + (tx - sx) / 2 + offset;
  if (obstacles.length === 0) return x0;
  const clear = (x: number) =>
    !obstacles.some((b) => hits(sx, sy, x, sy, b) || hits(x, sy, x, ty, b) || hits(x, ty, tx, ty, b));
  if (clear(x0)) return x0;
  for (let d = 20; d <= 780; d += 20) {
    if (clear(x0 + d)) return x0 + d;
    if (clear(x0 - d)) return x0 - d;
  }
  return x0;
}

export interface SweepWire {
  sx: number;
  sy: number;
  tx: number;
  ty: number;
  offset: number;
  source: string;
  target: string;
}

/** One sweep as the rule reads: each wire against all nodes but its own two. */
export function referenceSweep(nodes: readonly HarnessNode[], sweep: readonly SweepWire[]): number[] {
  return sweep.map((w) =>
    referenceRoute(
      w.sx,
      w.sy,
      w.tx,
      w.ty,
      w.offset,
      nodes.filter((n) => n.id !== w.source && n.id !== w.target).map(nodeObstacleBox),
    ),
  );
}
