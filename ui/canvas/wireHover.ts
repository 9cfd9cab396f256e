// Hover isolation through the stylesheet: while a wire is hovered the canvas
// marks its wrapper, and every wire part without the hovered class dims (its
// label hides) by one rule instead of every wire drawing itself again.
import './wireHover.css';

/** On the canvas wrapper while `hoveredEdgeId` is set. */
export const HOVER_ACTIVE_ATTRIBUTE = 'data-wire-hover';
/** On every drawn wire part that hover isolation dims. */
export const HOVER_DIM_CLASS = 'quarnel-wire';
/** On the parts of the hovered wire. */
export const HOVERED_CLASS = 'quarnel-wire-hovered';

/**
 * The hovered wire is no longer stored (deleted, undone): it fires no pointer
 * leave, so the hover that isolates it has to end without one.
 */
export function isHoverGone(hoveredEdgeId: string | null, edges: readonly { id: string }[]): boolean {
  return hoveredEdgeId !== null && !edges.some((edge) => edge.id === hoveredEdgeId);
}
