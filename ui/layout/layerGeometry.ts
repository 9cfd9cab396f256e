// Where the layered layout puts its columns: the layout's own node heights,
// columns centred on one line, and how wide a layer of some columns stands.
import type { HarnessNode } from '../records/types';

const LAYER_PITCH = 600;
export const SPLIT_COLUMN_SHIFT = 300;
const NODE_GAP = 150;
const COLUMN_CENTRE_Y = 300;
const COLLAPSED_HEIGHT = 100;
const PIN_HEIGHT = 32;
/** The widest card the canvas draws; columns stand 300 apart, so cards never touch. */
export const CARD_WIDTH = 280;

export function layoutHeight(node: HarnessNode): number {
  return node.data.expanded ? COLLAPSED_HEIGHT + PIN_HEIGHT * node.data.pins.length : COLLAPSED_HEIGHT;
}

/** Height of a column: its nodes and a gap between each two. */
export function columnHeight(column: readonly number[], heights: readonly number[]): number {
  let total = NODE_GAP * Math.max(0, column.length - 1);
  for (const i of column) total += heights[i];
  return total;
}

/** Stacks a column at x, centred on the centre line, top-left corners into xs and ys. */
export function placeColumn(column: readonly number[], heights: readonly number[], x: number, xs: Float64Array, ys: Float64Array): void {
  let y = COLUMN_CENTRE_Y - columnHeight(column, heights) / 2;
  for (const i of column) {
    xs[i] = x;
    ys[i] = y;
    y += heights[i] + NODE_GAP;
  }
}

/**
 * From a layer's first column to the next layer's: one layer pitch for one or
 * two columns (the second 300 to the right of the first), then 300 per column.
 */
export function layerWidth(columns: number): number {
  return Math.max(LAYER_PITCH, SPLIT_COLUMN_SHIFT * columns);
}
