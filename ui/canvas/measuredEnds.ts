// Whether a wire's end nodes have been measured as they are drawn now: the
// canvas library measures a node's element (its offset size) after it is
// drawn, so until then the element's size and the library's measure differ.
import type { ReactFlowState } from '@xyflow/react';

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

export function measuredSizesKey(s: ReactFlowState, source: string, target: string): string {
  const a = s.nodeLookup.get(source)?.measured;
  const b = s.nodeLookup.get(target)?.measured;
  return `${a?.width}x${a?.height}|${b?.width}x${b?.height}`;
}

export function endsMeasured(s: ReactFlowState, source: string, target: string): boolean {
  if (!s.domNode) return true;
  const elements = nodeElements(s.domNode);
  for (const id of [source, target]) {
    const measured = s.nodeLookup.get(id)?.measured;
    const el = elements.get(id);
    if (!measured || !el) continue;
    if (el.offsetWidth !== measured.width || el.offsetHeight !== measured.height) return false;
  }
  return true;
}
