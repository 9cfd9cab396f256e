// The right-button box selection: which nodes a box meets, and the one
// selection change per node that the canvas hands to the store.
import type { NodeSelectionChange } from '@xyflow/react';
import type { HarnessNode } from '../records/types';

export const BOX_DEFAULT_WIDTH = 240;
export const BOX_DEFAULT_HEIGHT = 160;
/** Below this many window pixels between the corners the box counts as a click. */
export const BOX_CLICK_DISTANCE = 5;

/** In window pixels. */
export interface SelectionBox {
  startX: number;
  startY: number;
  currentX: number;
  currentY: number;
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface Point {
  x: number;
  y: number;
}

/** A node's box as the box selection sees it: measured size, or 240 by 160 where a measure is missing or 0. */
export function nodeSelectionBox(node: Pick<HarnessNode, 'position' | 'measured'>): Rect {
  return {
    x: node.position.x,
    y: node.position.y,
    width: node.measured?.width || BOX_DEFAULT_WIDTH,
    height: node.measured?.height || BOX_DEFAULT_HEIGHT,
  };
}

/** The rectangle spanned by two corners in any order. */
export function rectFromCorners(a: Point, b: Point): Rect {
  return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), width: Math.abs(a.x - b.x), height: Math.abs(a.y - b.y) };
}

/** Borders included: a box whose edge only touches the rectangle meets it. */
export function rectsMeet(a: Rect, b: Rect): boolean {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

export function isClickBox(box: SelectionBox): boolean {
  return Math.hypot(box.currentX - box.startX, box.currentY - box.startY) < BOX_CLICK_DISTANCE;
}

/** One select change per node: selected exactly when its box meets the area; no area deselects all. */
export function boxSelectChanges(
  nodes: readonly Pick<HarnessNode, 'id' | 'position' | 'measured'>[],
  area: Rect | null,
): NodeSelectionChange[] {
  return nodes.map((node) => ({
    type: 'select',
    id: node.id,
    selected: area !== null && rectsMeet(nodeSelectionBox(node), area),
  }));
}

/** Fixed-position style of the drawn box. */
export function selectionBoxRect(box: SelectionBox): Rect {
  return rectFromCorners({ x: box.startX, y: box.startY }, { x: box.currentX, y: box.currentY });
}

const NO_BOX_START = '.react-flow__node, .react-flow__edge, .react-flow__controls, .react-flow__minimap, button';

/** A box starts only on the empty canvas, never on a node, a wire, the controls, the minimap or a button. */
export function canStartBox(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  return target.closest(NO_BOX_START) === null;
}
