// Where a connector card's connection points lie, worked out from its size
// and form. A card's bodies are built of fixed heights (ConnectorNode), so
// its points follow from its measured box and the index of their pin: the
// canvas library need not measure each point, which on an expanded harness of
// hundreds of connectors is thousands of measurements at every expand.
import { Position } from '@xyflow/react';
import type { CardForm } from './cardForm';

/** The card's border, inside which its rows lie. */
export const CARD_BORDER = 2;
/** A pin row: 4 px above and below a 12 px line at line-height 1.5. */
export const PIN_ROW_HEIGHT = 26;
/** The bar above the rows: the 20 px "Collapse Pins" button and its 1 px divider. */
export const ROWS_BAR_HEIGHT = 21;
/** The grouped body: 8 px above and below the 20 px "Expand Pins" button. */
export const GROUPED_BODY_HEIGHT = 36;
/** The library's point is 6 px square; its margin box is 0 (connectorNode.css), centred on the card's inner edge. */
const POINT_SIZE = 6;

export interface PointBox {
  x: number;
  y: number;
  width: number;
  height: number;
  position: Position;
}

function bodyHeight(form: 'rows' | 'grouped', pinCount: number): number {
  return form === 'rows' ? ROWS_BAR_HEIGHT + PIN_ROW_HEIGHT * pinCount : GROUPED_BODY_HEIGHT;
}

/**
 * The box of one pin's point, relative to the card's top left corner, for a
 * card of `size` drawn in `form`: a target point on the left edge, a source
 * point on the right edge; a pin that is not named is the first pin. Null for
 * a pin the card does not have.
 */
export function pinPointBox(
  form: 'rows' | 'grouped',
  pins: readonly string[],
  size: { width: number; height: number },
  type: 'source' | 'target',
  pin: string | null | undefined,
): PointBox | null {
  const index = pin === null || pin === undefined ? 0 : pins.indexOf(pin);
  if (index < 0 || pins.length === 0) return null;
  const bodyTop = size.height - CARD_BORDER - bodyHeight(form, pins.length);
  const middle = form === 'rows' ? ROWS_BAR_HEIGHT + PIN_ROW_HEIGHT * index + PIN_ROW_HEIGHT / 2 : GROUPED_BODY_HEIGHT / 2;
  const edge = type === 'target' ? CARD_BORDER : size.width - CARD_BORDER;
  return {
    x: edge - POINT_SIZE / 2,
    y: bodyTop + middle - POINT_SIZE / 2,
    width: POINT_SIZE,
    height: POINT_SIZE,
    position: type === 'target' ? Position.Left : Position.Right,
  };
}

/** Cards with pins place their points by rule; a splice point's two points are the library's own, measured. */
export function hasRuledPoints(form: CardForm): form is 'rows' | 'grouped' {
  return form !== 'splice';
}
