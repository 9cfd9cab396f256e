import type { HarnessNode, MappedRow, WireEdge } from '../records/types';
import { valueText } from '../records/values';

export interface CanvasSelection {
  nodeIds: string[];
  wireIds: string[];
}

export function selectionOf(nodes: readonly HarnessNode[], edges: readonly WireEdge[]): CanvasSelection {
  const nodeIds: string[] = [];
  for (const node of nodes) if (node.selected) nodeIds.push(node.id);
  const wireIds: string[] = [];
  for (const edge of edges) if (edge.selected) wireIds.push(edge.id);
  return { nodeIds, wireIds };
}

export function sameSelection(a: CanvasSelection, b: CanvasSelection): boolean {
  return sameIds(a.nodeIds, b.nodeIds) && sameIds(a.wireIds, b.wireIds);
}

function sameIds(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, i) => id === b[i]);
}

/** Two selections are the same when each list of ids, joined with ",", is. */
export function selectionKeys(selection: CanvasSelection): [string, string] {
  return [selection.nodeIds.join(','), selection.wireIds.join(',')];
}

// [From_ID, To_ID, ID] as texts, worked out once per row list so that a
// selection change is three set look-ups per row.
const rowKeyCache = new WeakMap<readonly MappedRow[], string[][]>();

function rowKeys(rows: readonly MappedRow[]): string[][] {
  let keys = rowKeyCache.get(rows);
  if (!keys) {
    keys = rows.map((row) => [valueText(row.From_ID), valueText(row.To_ID), valueText(row.ID)]);
    rowKeyCache.set(rows, keys);
  }
  return keys;
}

/** The rows behind the selection, in row order: rows naming a selected node at either end, or carrying a selected wire's ID. */
export function rowsBehindSelection(rows: readonly MappedRow[], selection: CanvasSelection): MappedRow[] {
  if (selection.nodeIds.length === 0 && selection.wireIds.length === 0) return [];
  const nodeIds = new Set(selection.nodeIds);
  const wireIds = new Set(selection.wireIds);
  const keys = rowKeys(rows);
  const found: MappedRow[] = [];
  for (let i = 0; i < rows.length; i++) {
    const [from, to, id] = keys[i];
    if (nodeIds.has(from) || nodeIds.has(to) || wireIds.has(id)) found.push(rows[i]);
  }
  return found;
}

export function selectionSummary(selection: CanvasSelection, rowsFound: number): string {
  const items = selection.nodeIds.length + selection.wireIds.length;
  return `${items} items selected (${rowsFound} rows found)`;
}
