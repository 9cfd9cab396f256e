// The canvas library's selection and deletion rules for edges, applied to the
// wires of the wire layer (which the library does not hold): which wires a
// click, a selection box or the delete key select, deselect or remove.
import type { EdgeChange } from '@xyflow/react';
import type { HarnessNode, WireEdge } from '../records/types';

/** Changes that leave exactly `selected` selected; a wire never selected stays untouched when it stays out. */
export function wireSelectionChanges(wires: readonly WireEdge[], selected: ReadonlySet<string>): EdgeChange<WireEdge>[] {
  const changes: EdgeChange<WireEdge>[] = [];
  for (const wire of wires) {
    const will = selected.has(wire.id);
    if (!(wire.selected === undefined && !will) && wire.selected !== will) changes.push({ type: 'select', id: wire.id, selected: will });
  }
  return changes;
}

/** Ids of the drawn wires with an end at one of the nodes. */
export function wiresAt(wires: readonly WireEdge[], nodeIds: ReadonlySet<string>): Set<string> {
  const ids = new Set<string>();
  for (const wire of wires) if (nodeIds.has(wire.source) || nodeIds.has(wire.target)) ids.add(wire.id);
  return ids;
}

export type WireClick = 'toggle' | 'select' | 'unselect';

/**
 * A wire clicked (or chosen by key): with the multi-selection key held it is
 * added, or removed when already selected; otherwise it becomes the only
 * selected wire, and the nodes are deselected (`deselectNodes`). Escape
 * deselects the wire and the nodes.
 */
export function wireClickChanges(
  wires: readonly WireEdge[],
  wire: WireEdge,
  click: WireClick,
  multiSelection: boolean,
): { edges: EdgeChange<WireEdge>[]; deselectNodes: boolean } {
  const unselect = (deselectNodes: boolean) => ({
    edges: wire.selected ? [{ type: 'select' as const, id: wire.id, selected: false }] : [],
    deselectNodes,
  });
  if (click === 'unselect') return unselect(true);
  if (click === 'toggle' && wire.selected && multiSelection) return unselect(false);
  if (multiSelection) return { edges: [{ type: 'select', id: wire.id, selected: true }], deselectNodes: false };
  return { edges: wireSelectionChanges(wires, new Set([wire.id])), deselectNodes: true };
}

/** What the delete key removes of the drawn wires: the selected ones and those at a deleted node. */
export function wiresToDelete(wires: readonly WireEdge[], nodes: readonly HarnessNode[]): EdgeChange<WireEdge>[] {
  const deleted = new Set(nodes.filter((n) => n.selected && n.deletable !== false).map((n) => n.id));
  const ids = wiresAt(wires, deleted);
  for (const wire of wires) if (wire.selected) ids.add(wire.id);
  return wires
    .filter((wire) => ids.has(wire.id) && wire.deletable !== false)
    .map((wire) => ({ type: 'remove', id: wire.id }));
}
