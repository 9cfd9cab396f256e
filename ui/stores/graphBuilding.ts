// Validated rows become the harness graph: the records with their parallel
// offsets, the layout, remembered positions, and the Data Panel's columns.
import { computeHarnessLayout } from '../layout/layeredLayout';
import { assignParallelOffsets } from '../layout/parallelOffsets';
import { placeNewNodes } from '../layout/placement';
import { recordsFromRows } from '../records/fromRows';
import {
  CANONICAL_FIELD_ORDER,
  type ColumnMapping,
  type HarnessNode,
  type LayoutEntry,
  type MappedRow,
  type RawValue,
  type WireEdge,
} from '../records/types';
import { collectSignalTypes } from '../records/wireEdges';
import { applyLayoutEntries } from './layoutEntries';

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
  const records = recordsFromRows(rows);
  const edges = assignParallelOffsets(records.wires);
  let nodes = everyNodeRemembered(records.nodes, context.remembered)
    ? inRememberedOrder(records.nodes, context.remembered)
    : computeHarnessLayout(records.nodes, edges);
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
