import { nodeMatches, normaliseQuery, wireMatches } from '../canvas/dimming';
import type { HarnessNode, WireEdge } from '../records/types';

/**
 * The node ids a search text points at, in gathered order: matching nodes
 * first, then both ends of every matching wire (the same match rules the
 * canvas dims by). An empty result means the view stays where it is.
 */
export function gatherSearchNodeIds(
  text: string,
  nodes: readonly HarnessNode[],
  edges: readonly WireEdge[],
): string[] {
  const query = normaliseQuery(text);
  const found = new Set<string>();
  for (const node of nodes) if (nodeMatches(node, query)) found.add(node.id);
  for (const edge of edges) {
    if (wireMatches(edge, query)) {
      found.add(edge.source);
      found.add(edge.target);
    }
  }
  return [...found];
}
