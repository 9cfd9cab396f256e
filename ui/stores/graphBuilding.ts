// Validated rows become the harness graph: nodes, wires with unique ids and
// offsets, the layout, remembered positions, and the Data Panel's columns.
import { computeHarnessLayout } from '../layout/layeredLayout';
import { assignParallelOffsets } from '../layout/parallelOffsets';
import { placeNewNodes } from '../layout/placement';
import { applyLayoutEntries } from './layoutEntries';
import {
  CANONICAL_FIELD_ORDER,
  ConnectorNodeCollector,
  isEmptyValue,
  isNoConnect,
  isSetValue,
  valueText,
  type ColumnMapping,
  type HarnessNode,
  type LayoutEntry,
  type MappedRow,
  type RawValue,
  type WireEdge,
} from './records';

export interface GraphContext {
  viewerMode: boolean;
  columnMapping: ColumnMapping;
  rawHeaders: readonly string[];
  /** Remembered entries by id. */
  remembered: ReadonlyMap<string, LayoutEntry>;
}

export interface HarnessGraph {
  nodes: HarnessNode[];
  edges: WireEdge[];
  allSignalTypes: RawValue[];
  allColumns: string[];
}

const BLANK_ID_BASE = 'wire';

function optionalText(value: RawValue | undefined): string | undefined {
  return isEmptyValue(value) ? undefined : valueText(value);
}

/**
 * Ids made unique in list order. The first wire with an id keeps it; a repeat
 * takes `<base>_<k>` with the next k for its base that no wire of the list
 * holds (the base of the empty id is "wire").
 */
export function makeWireIdsUnique(ids: readonly string[]): string[] {
  const taken = new Set(ids);
  const kept = new Set<string>();
  const nextSuffix = new Map<string, number>();
  return ids.map((id) => {
    if (!kept.has(id)) {
      kept.add(id);
      return id;
    }
    const base = id === '' ? BLANK_ID_BASE : id;
    let k = nextSuffix.get(base) ?? 1;
    while (taken.has(`${base}_${k}`)) k++;
    const unique = `${base}_${k}`;
    taken.add(unique);
    nextSuffix.set(base, k + 1);
    return unique;
  });
}

/** The wires with their ids made unique by that rule; a wire whose id stays is the same object. */
export function withUniqueWireIds(wires: readonly WireEdge[]): WireEdge[] {
  const ids = makeWireIdsUnique(wires.map((w) => w.id));
  return wires.map((w, i) => (w.id === ids[i] ? w : { ...w, id: ids[i] }));
}

function wireFromRow(row: MappedRow): WireEdge {
  return {
    id: isEmptyValue(row.ID) ? '' : valueText(row.ID),
    source: valueText(row.From_ID),
    target: valueText(row.To_ID),
    sourceHandle: optionalText(row.From_Cavity),
    targetHandle: optionalText(row.To_Cavity),
    type: 'manhattan',
    data: {
      gauge: row.Wire_gauge,
      color: row.Wire_color,
      twistedWith: optionalText(row.Twisted_With),
      wireLength: optionalText(row.Wire_length),
      signal: { type: row.Signal_Type, name: row.Signal_Name },
      sourceTerminalPn: row.From_Terminal_PN,
      targetTerminalPn: row.To_Terminal_PN,
    },
  };
}

/** Distinct set signal types in the order of their first wire (5 and "5" are two). */
export function collectSignalTypes(edges: readonly WireEdge[]): RawValue[] {
  const seen = new Set<RawValue>();
  for (const edge of edges) {
    const type = edge.data?.signal.type;
    if (type !== undefined && isSetValue(type)) seen.add(type);
  }
  return [...seen];
}

/** The headers the mapping gives the canonical keys, in canonical order, unmapped keys left out. */
export function mappedCanonicalHeaders(columnMapping: Readonly<Partial<ColumnMapping>>): string[] {
  const columns: string[] = [];
  for (const key of CANONICAL_FIELD_ORDER) {
    const header = columnMapping[key];
    if (header) columns.push(header);
  }
  return columns;
}

export function dataPanelColumns(
  rows: readonly MappedRow[],
  viewerMode: boolean,
  columnMapping: ColumnMapping,
  rawHeaders: readonly string[],
): string[] {
  if (rows.length === 0) return [];
  if (viewerMode || rawHeaders.length === 0) {
    return Object.keys(rows[0]).filter((key) => key !== 'undefined' && key !== 'null');
  }
  const columns = mappedCanonicalHeaders(columnMapping);
  const mapped = new Set(columns);
  for (const header of rawHeaders) if (!mapped.has(header)) columns.push(header);
  return columns;
}

function everyNodeRemembered(nodes: readonly HarnessNode[], remembered: ReadonlyMap<string, LayoutEntry>): boolean {
  return nodes.length > 0 && nodes.every((node) => remembered.has(node.id));
}

/** Nodes in the order their remembered entries list them: the order of the snapshot they were saved in. */
function inRememberedOrder(nodes: readonly HarnessNode[], remembered: ReadonlyMap<string, LayoutEntry>): HarnessNode[] {
  const rank = new Map<string, number>();
  for (const id of remembered.keys()) rank.set(id, rank.size);
  return nodes.slice().sort((a, b) => (rank.get(a.id) ?? 0) - (rank.get(b.id) ?? 0));
}

export function buildHarnessGraph(rows: readonly MappedRow[], context: GraphContext): HarnessGraph {
  const collector = new ConnectorNodeCollector();
  const wires: WireEdge[] = [];
  for (const row of rows) {
    collector.addRow(row);
    if (!isNoConnect(row.From_ID) && !isNoConnect(row.To_ID)) wires.push(wireFromRow(row));
  }
  const edges = assignParallelOffsets(withUniqueWireIds(wires));
  let nodes = everyNodeRemembered(collector.nodes, context.remembered)
    ? inRememberedOrder(collector.nodes, context.remembered)
    : computeHarnessLayout(collector.nodes, edges);
  if (context.remembered.size > 0) {
    nodes = placeNewNodes(applyLayoutEntries(nodes, context.remembered), edges, context.remembered);
  }
  return {
    nodes,
    edges,
    allSignalTypes: collectSignalTypes(edges),
    allColumns: dataPanelColumns(rows, context.viewerMode, context.columnMapping, context.rawHeaders),
  };
}
