// Small graph builders shared by the layout tests.
import type { HarnessNode, WireEdge } from '../records/types';

export function node(id: string, pins = 0, expanded = false): HarnessNode {
  return {
    id,
    type: 'connector',
    position: { x: 0, y: 0 },
    data: { partNumber: undefined, description: undefined, pins: Array.from({ length: pins }, (_, i) => String(i + 1)), expanded },
  };
}

/** Wires written as "A>B" (source A, target B). */
export function wires(...pairs: string[]): WireEdge[] {
  return pairs.map((pair, i) => {
    const [source, target] = pair.split('>');
    return { id: `W${i + 1}`, source, target, type: 'manhattan', data: { signal: {} } };
  });
}

/** Nodes for every id the wires name, in first-seen order, plus any extra ids. */
export function nodesOf(edges: readonly WireEdge[], ...extra: string[]): HarnessNode[] {
  const ids: string[] = [];
  for (const e of edges) for (const id of [e.source, e.target]) if (!ids.includes(id)) ids.push(id);
  for (const id of extra) if (!ids.includes(id)) ids.push(id);
  return ids.map((id) => node(id));
}

export function positions(nodes: readonly HarnessNode[]): Record<string, [number, number]> {
  return Object.fromEntries(nodes.map((n) => [n.id, [n.position.x, n.position.y]]));
}
