// What the signal-type filter, the search and the selection leave bright.
// Every answer here is a plain function of the store's lists; the per-list work
// is cached by the lists' identity so that a connector or a wire asks in O(1).
import { isSetValue, trimWhiteSpace, valueText, type HarnessNode, type RawValue, type WireEdge } from '../stores/records';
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
export function normaliseQuery(query: string): string {
  return trimWhiteSpace(query.toLowerCase());
}

/** A missing value counts as the empty text. */
function contains(value: unknown, query: string): boolean {
  return valueText(value).toLowerCase().includes(query);
}

/** A wire passes the filter when it has no signal type or its type is an active one. */
export function passesFilter(wire: DrawnWire, activeFilters: readonly RawValue[]): boolean {
  const type = wire.data?.signal?.type;
  return !isSetValue(type) || activeFilters.includes(type as RawValue);
}

/** The wire's own texts: id, signal name and type, colour, gauge. */
export function wireMatches(wire: DrawnWire, query: string): boolean {
  const data = wire.data;
  return (
    contains(wire.id, query) ||
    contains(data?.signal?.name, query) ||
    contains(data?.signal?.type, query) ||
    contains(data?.color, query) ||
    contains(data?.gauge, query)
  );
}

export function nodeMatches(node: HarnessNode, query: string): boolean {
  return contains(node.id, query) || contains(node.data?.partNumber, query) || contains(node.data?.description, query);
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

const nodeMatchCache = memoLast((_query: string) => new WeakMap<HarnessNode, boolean>());

function cachedNodeMatch(node: HarnessNode, query: string): boolean {
  const cache = nodeMatchCache(query);
  let hit = cache.get(node);
  if (hit === undefined) cache.set(node, (hit = nodeMatches(node, query)));
  return hit;
}

function anySelection(view: DimmingView): boolean {
  return nodeIndex(view.nodes).selectedIds.size > 0 || edgeIndex(view.edges).selectedIds.size > 0;
}

/** A connector card's dimming: filter, search or selection. */
export function isNodeDimmed(view: DimmingView, nodeId: string): boolean {
  const node = nodeIndex(view.nodes).byId.get(nodeId);
  const index = edgeIndex(view.edges);
  const hasWires = index.byNode.has(nodeId);
  if (hasWires && !filterContext(view.edges, view.activeFilters).has(nodeId)) return true;
  const query = normaliseQuery(view.searchQuery);
  if (query !== '') {
    const selfMatch = node !== undefined && cachedNodeMatch(node, query);
    if (!selfMatch && !searchContext(view.edges, query).withMatchingWire.has(nodeId)) return true;
  }
  if (anySelection(view)) {
    const selected = nodeIndex(view.nodes).selectedIds.has(nodeId);
    if (!selected && !index.selectedEnds.has(nodeId) && !neighboursOfSelected(view.nodes, view.edges).has(nodeId)) {
      return true;
    }
  }
  return false;
}

/** One "0"/"1" per pin: "1" where the pin row is dimmed by the filter or the search. */
export function pinDimMask(view: DimmingView, node: HarnessNode): string {
  const pins = node.data?.pins ?? [];
  if (pins.length === 0) return '';
  const byPin = edgeIndex(view.edges).byPin.get(node.id);
  const query = normaliseQuery(view.searchQuery);
  const searching = query !== '' && !cachedNodeMatch(node, query);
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

interface OwnMatch {
  id: string;
  source: string;
  target: string;
  match: boolean;
}

const wireMatchCache = memoLast((_query: string) => new WeakMap<object, OwnMatch>());

function ownMatch(wire: DrawnWire, query: string): boolean {
  return wireMatches(wire, query) || contains(wire.source, query) || contains(wire.target, query);
}

/** Search for a drawn wire: its own texts, its ends' ids, or either end node's texts. */
export function wireMatchesWithEnds(view: DimmingView, wire: DrawnWire, query: string): boolean {
  let own: boolean;
  if (wire.data) {
    // Cached by the wire's data record, checked against the fields that travel beside it.
    const cache = wireMatchCache(query);
    const hit = cache.get(wire.data);
    if (hit && hit.id === wire.id && hit.source === wire.source && hit.target === wire.target) {
      own = hit.match;
    } else {
      own = ownMatch(wire, query);
      cache.set(wire.data, { id: wire.id, source: wire.source, target: wire.target, match: own });
    }
  } else {
    own = ownMatch(wire, query);
  }
  if (own) return true;
  const byId = nodeIndex(view.nodes).byId;
  const source = byId.get(wire.source);
  const target = byId.get(wire.target);
  return (source !== undefined && cachedNodeMatch(source, query)) || (target !== undefined && cachedNodeMatch(target, query));
}

/** A wire's dimming: filter, search, selection, or another wire under the pointer. */
export function isWireDimmed(view: DimmingView, wire: DrawnWire, hoveredEdgeId: string | null): boolean {
  if (!passesFilter(wire, view.activeFilters)) return true;
  const query = normaliseQuery(view.searchQuery);
  if (query !== '' && !wireMatchesWithEnds(view, wire, query)) return true;
  if (anySelection(view)) {
    const selectedNodes = nodeIndex(view.nodes).selectedIds;
    if (
      !edgeIndex(view.edges).selectedIds.has(wire.id) &&
      !selectedNodes.has(wire.source) &&
      !selectedNodes.has(wire.target)
    ) {
      return true;
    }
  }
  return hoveredEdgeId !== null && hoveredEdgeId !== wire.id;
}
