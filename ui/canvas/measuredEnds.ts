// Whether a wire's end nodes are drawn and measured in their current form. A
// store change reaches the canvas library a render later: the library first
// takes the store's new node record, then draws its element, then measures
// it (its offset size). Until all three have happened a wire's end points are
// those of the node's earlier form.
import type { ReactFlowState } from '@xyflow/react';
import type { HarnessNode, WireEdge } from '../records/types';

type NodeElements = Map<string, HTMLElement>;

let cached: { root: HTMLElement; elements: NodeElements } | null = null;

/** The node elements by id, looked up once per task however many wires ask. */
function nodeElements(root: HTMLElement): NodeElements {
  if (cached && cached.root === root) return cached.elements;
  const elements: NodeElements = new Map();
  for (const el of root.querySelectorAll<HTMLElement>('.react-flow__node')) {
    const id = el.dataset.id;
    if (id !== undefined) elements.set(id, el);
  }
  cached = { root, elements };
  queueMicrotask(() => {
    cached = null;
  });
  return elements;
}

/**
 * True once, for both ends, the library holds the store's current record
 * (`current`, by id) and has measured the element as it is drawn now. An end
 * the library does not hold or has not drawn counts as settled.
 */
export function endsMeasured(
  s: Pick<ReactFlowState<HarnessNode, WireEdge>, 'domNode' | 'nodeLookup'>,
  source: string,
  target: string,
  current: ReadonlyMap<string, HarnessNode>,
): boolean {
  if (!s.domNode) return true;
  const elements = nodeElements(s.domNode);
  for (const id of [source, target]) {
    const held = s.nodeLookup.get(id);
    if (!held) continue;
    const record = current.get(id);
    if (record && held.internals.userNode !== record) return false;
    const el = elements.get(id);
    if (!el) continue;
    if (el.offsetWidth !== held.measured.width || el.offsetHeight !== held.measured.height) return false;
  }
  return true;
}
