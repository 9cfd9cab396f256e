// Which harness rows the build document lists, and the text of each cell.
import type { MappedRow } from '../records/types';
import { valueText } from '../records/values';

export interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** A canvas node as the export sees it: position and measured size, when measured. */
export interface ViewNode {
  id: string;
  position: { x: number; y: number };
  measured?: { width?: number; height?: number };
}

export const UNMEASURED_WIDTH = 200;
export const UNMEASURED_HEIGHT = 100;

/** A node is in view unless its box lies wholly beyond one side of the view; touching counts as in view. */
export function isNodeInView(node: ViewNode, view: Rect): boolean {
  const left = node.position.x;
  const top = node.position.y;
  const right = left + (node.measured?.width || UNMEASURED_WIDTH);
  const bottom = top + (node.measured?.height || UNMEASURED_HEIGHT);
  return !(left > view.right || right < view.left || top > view.bottom || bottom < view.top);
}

/** The rows with either end on a node in view, in row order. */
export function rowsInView(rows: readonly MappedRow[], nodes: readonly ViewNode[], view: Rect): MappedRow[] {
  const inView = new Set(nodes.filter((n) => isNodeInView(n, view)).map((n) => n.id));
  if (inView.size === 0) return [];
  return rows.filter((row) => inView.has(valueText(row.From_ID)) || inView.has(valueText(row.To_ID)));
}

/** One table line per row: each visible column's value as text, the empty text when absent or null. */
export function tableBody(rows: readonly MappedRow[], columns: readonly string[]): string[][] {
  return rows.map((row) => columns.map((column) => valueText(row[column])));
}
