// A card's connection points at rest (ConnectorNode): never drawn nor hit.

// A resting point is never drawn nor hit: it looks transparent anyway, and the
// pointer over it has to reach the card, which makes the points live.
export const RESTING_POINT_STYLE = { visibility: 'hidden' } as const;

/** The column of one side's points, all at one spot on the card's edge (connectorNode.css). */
export const POINT_STACK_CLASS = 'quarnel-point-stack';

/**
 * A resting point in a stack: nothing draws it and its margin box is 0 high,
 * so the stack lays out the same without it (a picture of the card leaves it out).
 */
export function isRestingStackPoint(node: Node): boolean {
  const element = node as HTMLElement;
  return element.style?.visibility === RESTING_POINT_STYLE.visibility && element.parentElement?.classList.contains(POINT_STACK_CLASS) === true;
}
