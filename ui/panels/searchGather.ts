import type { HarnessNode, RawValue, WireEdge } from '../stores/records';
import { trimWhiteSpace, valueText } from '../stores/records';

// The search looks at lower-cased texts; they are worked out once per node and
// wire list, so a keystroke only runs `includes` over prepared strings.
const nodeTextCache = new WeakMap<readonly HarnessNode[], string[][]>();
const wireTextCache = new WeakMap<readonly WireEdge[], string[][]>();

// A missing value has the empty text.
function lowerText(value: RawValue | undefined): string {
  return valueText(value).toLowerCase();
}

function nodeTexts(nodes: readonly HarnessNode[]): string[][] {
  let texts = nodeTextCache.get(nodes);
  if (!texts) {
    texts = nodes.map((node) => [
      lowerText(node.id),
      lowerText(node.data?.partNumber),
      lowerText(node.data?.description),
    ]);
    nodeTextCache.set(nodes, texts);
  }
  return texts;
}

function wireTexts(edges: readonly WireEdge[]): string[][] {
  let texts = wireTextCache.get(edges);
  if (!texts) {
    texts = edges.map((edge) => [
      lowerText(edge.id),
      lowerText(edge.data?.signal?.name),
      lowerText(edge.data?.signal?.type),
      lowerText(edge.data?.color),
      lowerText(edge.data?.gauge),
    ]);
    wireTextCache.set(edges, texts);
  }
  return texts;
}

/**
 * The node ids a search text points at, in gathered order: matching nodes
 * first, then both ends of every matching wire. An empty result means the
 * view stays where it is.
 */
export function gatherSearchNodeIds(
  text: string,
  nodes: readonly HarnessNode[],
  edges: readonly WireEdge[],
): string[] {
  const query = trimWhiteSpace(text.toLowerCase());
  const found = new Set<string>();
  const nodeList = nodeTexts(nodes);
  for (let i = 0; i < nodes.length; i++) {
    if (nodeList[i].some((t) => t.includes(query))) found.add(nodes[i].id);
  }
  const wireList = wireTexts(edges);
  for (let i = 0; i < edges.length; i++) {
    if (wireList[i].some((t) => t.includes(query))) {
      found.add(edges[i].source);
      found.add(edges[i].target);
    }
  }
  return [...found];
}
