// Hover isolation ends with the hovered wire.

/**
 * The hovered wire is no longer stored (deleted, undone): it fires no pointer
 * leave, so the hover that isolates it has to end without one.
 */
export function isHoverGone(hoveredEdgeId: string | null, edges: readonly { id: string }[]): boolean {
  return hoveredEdgeId !== null && !edges.some((edge) => edge.id === hoveredEdgeId);
}
