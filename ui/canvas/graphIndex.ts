// Indexes over the store's node and wire lists, built once per list and kept
// as long as that list is the store's: the store replaces a list whenever it
// changes it, so the array's identity is the cache key.
import type { HarnessNode, WireEdge } from '../records/types';

export interface EdgeIndex {
  /** Stored wires with the node as source or target, in stored order. */
  byNode: Map<string, WireEdge[]>;
  /** Node id, then pin text: the wires that name that pin at that node. */
  byPin: Map<string, Map<string, WireEdge[]>>;
  selectedIds: Set<string>;
  /** Nodes that are an end of a selected wire. */
  selectedEnds: Set<string>;
}

export interface NodeIndex {
  byId: Map<string, HarnessNode>;
  selectedIds: Set<string>;
}

const edgeIndexes = new WeakMap<readonly WireEdge[], EdgeIndex>();
const nodeIndexes = new WeakMap<readonly HarnessNode[], NodeIndex>();

function push<K, V>(map: Map<K, V[]>, key: K, value: V): void {
  const list = map.get(key);
  if (list) list.push(value);
  else map.set(key, [value]);
}

function pushPin(byPin: EdgeIndex['byPin'], node: string, pin: string | null | undefined, edge: WireEdge): void {
  if (pin === undefined || pin === null) return;
  let pins = byPin.get(node);
  if (!pins) byPin.set(node, (pins = new Map()));
  push(pins, pin, edge);
}

export function edgeIndex(edges: readonly WireEdge[]): EdgeIndex {
  let index = edgeIndexes.get(edges);
  if (index) return index;
  index = { byNode: new Map(), byPin: new Map(), selectedIds: new Set(), selectedEnds: new Set() };
  for (const edge of edges) {
    push(index.byNode, edge.source, edge);
    if (edge.target !== edge.source) push(index.byNode, edge.target, edge);
    pushPin(index.byPin, edge.source, edge.sourceHandle, edge);
    // A wire from a pin back to the same pin belongs to that pin once.
    if (edge.target !== edge.source || edge.targetHandle !== edge.sourceHandle) {
      pushPin(index.byPin, edge.target, edge.targetHandle, edge);
    }
    if (edge.selected) {
      index.selectedIds.add(edge.id);
      index.selectedEnds.add(edge.source);
      index.selectedEnds.add(edge.target);
    }
  }
  edgeIndexes.set(edges, index);
  return index;
}

export function nodeIndex(nodes: readonly HarnessNode[]): NodeIndex {
  let index = nodeIndexes.get(nodes);
  if (index) return index;
  index = { byId: new Map(), selectedIds: new Set() };
  for (const node of nodes) {
    // Ids are unique; should two nodes share one, the first wins as a lookup would find it.
    if (!index.byId.has(node.id)) index.byId.set(node.id, node);
    if (node.selected) index.selectedIds.add(node.id);
  }
  nodeIndexes.set(nodes, index);
  return index;
}

/** Caches the last answer of a function of a few arguments compared by identity. */
export function memoLast<A extends readonly unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
  let lastArgs: A | null = null;
  let lastResult: R;
  return (...args: A) => {
    if (lastArgs && lastArgs.length === args.length && lastArgs.every((a, i) => Object.is(a, args[i]))) {
      return lastResult;
    }
    lastResult = fn(...args);
    lastArgs = args;
    return lastResult;
  };
}

/** Both ends of every stored wire at a selected node: the selected node's neighbours (and itself). */
export const neighboursOfSelected = memoLast((nodes: readonly HarnessNode[], edges: readonly WireEdge[]): Set<string> => {
  const result = new Set<string>();
  const { selectedIds } = nodeIndex(nodes);
  if (selectedIds.size === 0) return result;
  const { byNode } = edgeIndex(edges);
  for (const id of selectedIds) {
    for (const edge of byNode.get(id) ?? []) {
      result.add(edge.source);
      result.add(edge.target);
    }
  }
  return result;
});
