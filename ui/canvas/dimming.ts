// What the signal-type filter, the search and the selection leave bright.
// Every answer here is a plain function of the store's lists; the per-list work
// is cached by the lists' identity so that a connector or a wire asks in O(1).
import type { HarnessNode, RawValue, WireEdge } from '../records/types';
import { isSetValue, trimWhiteSpace, valueText } from '../records/values';
import { edgeIndex, memoLast, neighboursOfSelected, nodeIndex } from './graphIndex';

export const PIN_DIMMED_OPACITY = 0.22;
export const PIN_DIMMED_HOVER_OPACITY = 0.5;

/** The slice of the harness store the rules read. */
export interface DimmingView {
  nodes: readonly HarnessNode[];
  edges: readonly WireEdge[];
  searchQuery: string;
  activeFilters: readonly RawValue[];
}

/** The fields of a drawn wire (a stored wire or a trunk) the rules read. */
export interface DrawnWire {
  id: string;
  source: string;
  target: string;
  data?: WireEdge['data'];
}

/** The search text lower-cased and trimmed; the empty text means no search. */
export const normaliseQuery = memoLast((query: string): string => trimWhiteSpace(query.toLowerCase()));

/** A missing value counts as the empty text. */
function lower(value: unknown): string {
  return valueText(value).toLowerCase();
}

function anyContains(texts: readonly string[], query: string): boolean {
  for (const text of texts) if (text.includes(query)) return true;
  return false;
}

/** A wire's searched texts, lower-cased: its own, then its two ends' ids. */
interface WireTexts {
  id: string;
  source: string;
  target: string;
  own: string[];
  ends: string[];
}

// Worked out once per wire record rather than at every keystroke; kept by the
// data record (a drawn wire's props are new at every drawing, its data is not)
// and checked against the fields that travel beside it.
const wireTextCache = new WeakMap<object, WireTexts>();

function wireTexts(wire: DrawnWire): WireTexts {
  const key = wire.data ?? wire;
  const hit = wireTextCache.get(key);
  if (hit && hit.id === wire.id && hit.source === wire.source && hit.target === wire.target) return hit;
  const data = wire.data;
  const texts: WireTexts = {
    id: wire.id,
    source: wire.source,
    target: wire.target,
    own: [lower(wire.id), lower(data?.signal?.name), lower(data?.signal?.type), lower(data?.color), lower(data?.gauge)],
    ends: [lower(wire.source), lower(wire.target)],
  };
  wireTextCache.set(key, texts);
  return texts;
}

const nodeTextCache = new WeakMap<HarnessNode, string[]>();

function nodeTexts(node: HarnessNode): string[] {
  let texts = nodeTextCache.get(node);
  if (!texts) nodeTextCache.set(node, (texts = [lower(node.id), lower(node.data?.partNumber), lower(node.data?.description)]));
  return texts;
}

/** A wire passes the filter when it has no signal type or its type is an active one. */
export function passesFilter(wire: DrawnWire, activeFilters: readonly RawValue[]): boolean {
  const type = wire.data?.signal?.type;
  return !isSetValue(type) || activeFilters.includes(type as RawValue);
}

/** The wire's own texts: id, signal name and type, colour, gauge. */
export function wireMatches(wire: DrawnWire, query: string): boolean {
  return anyContains(wireTexts(wire).own, query);
}

export function nodeMatches(node: HarnessNode, query: string): boolean {
  return anyContains(nodeTexts(node), query);
}

/** The wire's own texts or its ends' ids. */
function ownMatch(wire: DrawnWire, query: string): boolean {
  const texts = wireTexts(wire);
  return anyContains(texts.own, query) || anyContains(texts.ends, query);
}

const filterContext = memoLast((edges: readonly WireEdge[], activeFilters: readonly RawValue[]) => {
  const withPassingWire = new Set<string>();
  for (const edge of edges) {
    if (passesFilter(edge, activeFilters)) {
      withPassingWire.add(edge.source);
      withPassingWire.add(edge.target);
    }
  }
  return withPassingWire;
});

const searchContext = memoLast((edges: readonly WireEdge[], query: string) => {
  const matching = new Set<WireEdge>();
  const withMatchingWire = new Set<string>();
  for (const edge of edges) {
    if (wireMatches(edge, query)) {
      matching.add(edge);
      withMatchingWire.add(edge.source);
      withMatchingWire.add(edge.target);
    }
  }
  return { matching, withMatchingWire };
});

/** The ids whose node (the first of that id) matches the query by its own texts. */
const matchingNodeIds = memoLast((nodes: readonly HarnessNode[], query: string) => {
  const ids = new Set<string>();
  for (const [id, node] of nodeIndex(nodes).byId) if (nodeMatches(node, query)) ids.add(id);
  return ids;
});

/**
 * What every card and wire of one store state asks alike, worked out once for
 * that state: each of them then answers with a few set look-ups.
 */
interface DimmingContext {
  view: DimmingView;
  query: string;
  nodes: ReturnType<typeof nodeIndex>;
  edges: ReturnType<typeof edgeIndex>;
  /** Ends of a wire that passes the filter. */
  withPassingWire: ReadonlySet<string>;
  /** Search on: the nodes that match by their own texts, and the ends of matching wires. */
  search: { matchingNodes: ReadonlySet<string>; withMatchingWire: ReadonlySet<string> } | null;
  /** Something is selected: then the selected nodes' neighbours. */
  selecting: boolean;
  neighbours: ReadonlySet<string>;
}

let lastContext: DimmingContext | null = null;

function contextOf(view: DimmingView): DimmingContext {
  const last = lastContext;
  if (
    last !== null &&
    last.view.nodes === view.nodes &&
    last.view.edges === view.edges &&
    last.view.searchQuery === view.searchQuery &&
    last.view.activeFilters === view.activeFilters
  ) {
    return last;
  }
  const { nodes, edges, searchQuery, activeFilters } = view;
  const query = normaliseQuery(searchQuery);
  const nodeIds = nodeIndex(nodes);
  const edgeIds = edgeIndex(edges);
  const selecting = nodeIds.selectedIds.size > 0 || edgeIds.selectedIds.size > 0;
  lastContext = {
    view: { nodes, edges, searchQuery, activeFilters },
    query,
    nodes: nodeIds,
    edges: edgeIds,
    withPassingWire: filterContext(edges, activeFilters),
    search:
      query === ''
        ? null
        : { matchingNodes: matchingNodeIds(nodes, query), withMatchingWire: searchContext(edges, query).withMatchingWire },
    selecting,
    neighbours: neighboursOfSelected(nodes, edges),
  };
  return lastContext;
}

/** A connector card's dimming: filter, search or selection. */
export function isNodeDimmed(view: DimmingView, nodeId: string): boolean {
  const { edges, nodes, withPassingWire, search, selecting, neighbours } = contextOf(view);
  if (edges.byNode.has(nodeId) && !withPassingWire.has(nodeId)) return true;
  if (search !== null && !search.matchingNodes.has(nodeId) && !search.withMatchingWire.has(nodeId)) return true;
  return (
    selecting && !nodes.selectedIds.has(nodeId) && !edges.selectedEnds.has(nodeId) && !neighbours.has(nodeId)
  );
}

// A card asks at every store change (a hover, a selection): the answer changes
// only with the wires, the search, the filter or the node itself.
const pinMaskCache = new WeakMap<HarnessNode, { edges: DimmingView['edges']; searchQuery: string; activeFilters: DimmingView['activeFilters']; mask: string }>();

/** One "0"/"1" per pin: "1" where the pin row is dimmed by the filter or the search. */
export function pinDimMask(view: DimmingView, node: HarnessNode): string {
  const hit = pinMaskCache.get(node);
  if (hit && hit.edges === view.edges && hit.searchQuery === view.searchQuery && hit.activeFilters === view.activeFilters) {
    return hit.mask;
  }
  const mask = workOutPinDimMask(view, node);
  pinMaskCache.set(node, { edges: view.edges, searchQuery: view.searchQuery, activeFilters: view.activeFilters, mask });
  return mask;
}

function workOutPinDimMask(view: DimmingView, node: HarnessNode): string {
  const pins = node.data?.pins ?? [];
  if (pins.length === 0) return '';
  const byPin = edgeIndex(view.edges).byPin.get(node.id);
  const query = normaliseQuery(view.searchQuery);
  const searching = query !== '' && !nodeMatches(node, query);
  const matching = searching ? searchContext(view.edges, query).matching : null;
  let mask = '';
  for (const pin of pins) {
    const wires = byPin?.get(pin) ?? [];
    const filterDim = wires.length > 0 && !wires.some((w) => passesFilter(w, view.activeFilters));
    const searchDim = matching !== null && !wires.some((w) => matching.has(w));
    mask += filterDim || searchDim ? '1' : '0';
  }
  return mask;
}

/** Pin text, then " - " and the signal name of the pin's first stored wire when it carries one. */
export function pinLabel(pin: string, wires: readonly WireEdge[] | undefined): string {
  const name = wires?.[0]?.data?.signal?.name;
  return isSetValue(name) ? `${pin} - ${valueText(name)}` : pin;
}

const pinLabelCache = new WeakMap<readonly WireEdge[], Map<string, { pins: readonly string[]; labels: string[] }>>();

/** The labels of a node's pin rows, the same array while wires and pins are unchanged. */
export function pinLabels(edges: readonly WireEdge[], nodeId: string, pins: readonly string[]): string[] {
  let perNode = pinLabelCache.get(edges);
  if (!perNode) pinLabelCache.set(edges, (perNode = new Map()));
  const hit = perNode.get(nodeId);
  if (hit && hit.pins === pins) return hit.labels;
  const byPin = edgeIndex(edges).byPin.get(nodeId);
  const labels = pins.map((pin) => pinLabel(pin, byPin?.get(pin)));
  perNode.set(nodeId, { pins, labels });
  return labels;
}

/** A wire's dimming: filter, search, selection, or another wire under the pointer. */
export function isWireDimmed(view: DimmingView, wire: DrawnWire, hoveredEdgeId: string | null): boolean {
  if (!passesFilter(wire, view.activeFilters)) return true;
  const { query, search, selecting, nodes, edges } = contextOf(view);
  // Search: the wire's own texts, its ends' ids, or either end node's texts.
  if (
    search !== null &&
    !ownMatch(wire, query) &&
    !search.matchingNodes.has(wire.source) &&
    !search.matchingNodes.has(wire.target)
  ) {
    return true;
  }
  if (
    selecting &&
    !edges.selectedIds.has(wire.id) &&
    !nodes.selectedIds.has(wire.source) &&
    !nodes.selectedIds.has(wire.target)
  ) {
    return true;
  }
  return hoveredEdgeId !== null && hoveredEdgeId !== wire.id;
}
