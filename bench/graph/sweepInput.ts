// Connection points for a routing sweep over a laid-out graph: nodes get a
// measured size like the canvas reports, wires leave a node's right edge at
// their pin's row and enter the target's left edge.
import { routeAroundNodes, wireOffset } from '../../ui/layout/routeSearch';
import type { HarnessNode, WireEdge } from '../../ui/records/types';
import type { SweepWire } from './referenceRoute';

export function measureNodes(nodes: readonly HarnessNode[]): HarnessNode[] {
  // Every fifth node is left unmeasured, as before the canvas first draws it.
  return nodes.map((n, i) =>
    i % 5 === 4 ? n : { ...n, measured: { width: 240, height: n.data.expanded ? 60 + 28 * n.data.pins.length : 80 } },
  );
}

export function sweepWires(nodes: readonly HarnessNode[], edges: readonly WireEdge[]): SweepWire[] {
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const point = (n: HarnessNode, handle: string | null | undefined, right: boolean) => {
    const row = handle ? Math.max(0, n.data.pins.indexOf(handle)) : 0;
    const width = n.measured?.width || 150;
    return { x: n.position.x + (right ? width : 0), y: n.position.y + 40 + (n.data.expanded ? 28 * row : 0) };
  };
  return edges.flatMap((e) => {
    const s = byId.get(e.source);
    const t = byId.get(e.target);
    if (!s || !t) return [];
    const a = point(s, e.sourceHandle, true);
    const b = point(t, e.targetHandle, false);
    return [{ sx: a.x, sy: a.y, tx: b.x, ty: b.y, offset: wireOffset(e), source: e.source, target: e.target }];
  });
}

/** One sweep as the canvas runs it: each wire asks alone, against the same node list. */
export function routingSweep(nodes: readonly HarnessNode[], sweep: readonly SweepWire[]): number[] {
  const list = nodes.slice(); // a fresh list, so every sweep builds its index anew
  return sweep.map((w) => routeAroundNodes(list, w.sx, w.sy, w.tx, w.ty, w.offset, w.source, w.target));
}
