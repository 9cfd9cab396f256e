// The list of wires the canvas draws. In single-line mode every group of wires
// between the same two connectors, both collapsed, is drawn as one trunk: a
// display copy of the group's first wire that never reaches the store.
import type { HarnessNode, WireEdge, WireEdgeData } from '../records/types';
import { nodeIndex } from './graphIndex';

export function isTrunk(wire: Pick<WireEdge, 'data'>): boolean {
  return wire.data?.isSingleLineMerged === true;
}

/**
 * Groups by the unordered pair of end ids. The pair is kept as two separate
 * keys: joining the ids into one text would fold a wire between "A" and "B-C"
 * into the group of "A-B" and "C".
 */
export function groupByEndPair(edges: readonly WireEdge[]): WireEdge[][] {
  const groups: WireEdge[][] = [];
  const byLow = new Map<string, Map<string, WireEdge[]>>();
  for (const edge of edges) {
    const [low, high] = edge.source < edge.target ? [edge.source, edge.target] : [edge.target, edge.source];
    let byHigh = byLow.get(low);
    if (!byHigh) byLow.set(low, (byHigh = new Map()));
    let group = byHigh.get(high);
    if (!group) {
      byHigh.set(high, (group = []));
      groups.push(group);
    }
    group.push(edge);
  }
  return groups;
}

function makeTrunk(first: WireEdge, mergedCount: number): WireEdge {
  const data = { ...first.data, parallelOffset: 0, isSingleLineMerged: true, mergedCount } as WireEdgeData;
  return { ...first, data };
}

function expandedIds(nodes: readonly HarnessNode[]): string[] {
  const ids: string[] = [];
  for (const [id, node] of nodeIndex(nodes).byId) if (node.data?.expanded === true) ids.push(id);
  return ids;
}

function sameIds(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, i) => id === b[i]);
}

/**
 * A display-list builder with its own memory: trunks stay the same objects
 * while their first wire and count are unchanged, and an answer equal element
 * by element to the previous one is the previous array, so a node drag that
 * changes no expansion hands the canvas library the same list. A drag or a
 * selection changes the nodes but not which of them are expanded: the wires
 * are not grouped again then.
 */
export function createDisplayWires(): (
  nodes: readonly HarnessNode[],
  edges: readonly WireEdge[],
  singleLineMode: boolean,
) => readonly WireEdge[] {
  const trunks = new WeakMap<WireEdge, WireEdge>();
  let previous: readonly WireEdge[] = [];
  // What the previous single-line answer was grouped from (none after a plain one).
  let groupedFrom: { edges: readonly WireEdge[]; expanded: string[] } | null = null;

  function trunkOf(first: WireEdge, count: number): WireEdge {
    const kept = trunks.get(first);
    if (kept && kept.data?.mergedCount === count) return kept;
    const trunk = makeTrunk(first, count);
    trunks.set(first, trunk);
    return trunk;
  }

  return (nodes, edges, singleLineMode) => {
    let next: readonly WireEdge[];
    if (!singleLineMode) {
      next = edges;
      groupedFrom = null;
    } else {
      const expandedNow = expandedIds(nodes);
      if (groupedFrom && groupedFrom.edges === edges && sameIds(groupedFrom.expanded, expandedNow)) return previous;
      groupedFrom = { edges, expanded: expandedNow };
      const expanded = new Set(expandedNow);
      const list: WireEdge[] = [];
      for (const group of groupByEndPair(edges)) {
        const first = group[0];
        if (!expanded.has(first.source) && !expanded.has(first.target)) list.push(trunkOf(first, group.length));
        else list.push(...group);
      }
      next = list;
    }
    if (next.length === previous.length && next.every((wire, i) => wire === previous[i])) return previous;
    previous = next;
    return next;
  };
}
