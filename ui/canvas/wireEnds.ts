// Where a wire's two ends are drawn, and a watch on the canvas library's
// measured nodes that tells each wire when one of its own ends moved.
//
// The library re-checks every edge it draws on every change of its store, a
// pan frame included; the wire layer instead compares the library's node
// records once per change and wakes only the wires of the nodes that changed.
import { Position, useStoreApi, type InternalNode, type ReactFlowState } from '@xyflow/react';
import type { HarnessNode, WireEdge } from '../records/types';
import { cardForm, type CardForm } from './cardForm';
import { hasRuledPoints, pinPointBox } from './cardGeometry';
import type { WireEnds } from './wireRoute';

/** The canvas library's store, holding the harness's nodes. */
export type FlowStore = ReturnType<typeof useStoreApi<HarnessNode, WireEdge>>;
type FlowState = ReactFlowState<HarnessNode, WireEdge>;

type HandleBounds = NonNullable<InternalNode['internals']['handleBounds']>;
type HandleBound = NonNullable<HandleBounds['source']>[number];
/** Where a point is drawn, relative to its node. */
type PointBox = Pick<HandleBound, 'x' | 'y' | 'width' | 'height' | 'position'>;

/**
 * A point by id, or the first of its kind when the wire names none (the
 * library's rule). On a card with pins the point follows from the card's
 * measured size and form (cardGeometry), as its rows are drawn; a splice
 * point's two points are measured by the library.
 */
function findHandle(node: InternalNode, type: 'source' | 'target', id: string | null | undefined): PointBox | null {
  const data = (node.internals.userNode as Partial<HarnessNode>).data;
  const form = cardForm(data);
  if (hasRuledPoints(form)) {
    const { width, height } = node.measured;
    if (!width || !height) return null;
    return pinPointBox(form, data?.pins ?? [], { width, height }, type, id);
  }
  const bounds = node.internals.handleBounds?.[type];
  if (!bounds) return null;
  if (!id) return bounds[0] ?? null;
  return handlesById(bounds).get(id) ?? null;
}

const handleIndexes = new WeakMap<readonly HandleBound[], Map<string, HandleBound>>();

/** The measured points by id, the first of an id winning as a search would; built once per measurement. */
function handlesById(bounds: readonly HandleBound[]): Map<string, HandleBound> {
  let index = handleIndexes.get(bounds);
  if (!index) {
    index = new Map();
    for (const h of bounds) if (h.id != null && !index.has(h.id)) index.set(h.id, h);
    handleIndexes.set(bounds, index);
  }
  return index;
}

function isDrawnNode(node: InternalNode | undefined): node is InternalNode {
  return node !== undefined && node.internals.handleBounds !== undefined && !!(node.measured.width || node.width || node.initialWidth);
}

function handlePoint(node: InternalNode, handle: PointBox, side: Position): { x: number; y: number } {
  const x = handle.x + node.internals.positionAbsolute.x;
  const y = handle.y + node.internals.positionAbsolute.y;
  const position = handle.position ?? side;
  if (position === Position.Right) return { x: x + handle.width, y: y + handle.height / 2 };
  if (position === Position.Left) return { x, y: y + handle.height / 2 };
  if (position === Position.Top) return { x: x + handle.width / 2, y };
  return { x: x + handle.width / 2, y: y + handle.height };
}

/**
 * The two connection points in canvas units, from a source point to a target
 * point (strict connections), or null while either node or point is not drawn.
 */
export function wireEndPoints(
  sourceNode: InternalNode | undefined,
  targetNode: InternalNode | undefined,
  sourceHandle: string | null | undefined,
  targetHandle: string | null | undefined,
): WireEnds | null {
  if (!isDrawnNode(sourceNode) || !isDrawnNode(targetNode)) return null;
  const from = findHandle(sourceNode, 'source', sourceHandle);
  const to = findHandle(targetNode, 'target', targetHandle);
  if (!from || !to) return null;
  const s = handlePoint(sourceNode, from, Position.Bottom);
  const t = handlePoint(targetNode, to, Position.Top);
  return { sourceX: s.x, sourceY: s.y, targetX: t.x, targetY: t.y };
}

export interface NodeWatch {
  node(id: string): InternalNode | undefined;
  /**
   * The node's points were measured in another form than `form`, the one the
   * store now gives it: its wires' ends are known only once the library has
   * drawn and measured it again (a render later, before the frame is painted).
   */
  awaitsMeasure(id: string, form: CardForm | undefined): boolean;
  /** How many of the library's changes so far replaced or removed a node record: a change of it means some card moved or was measured. */
  changes(): number;
  /** Calls `listener` whenever the record of one of `ids` changes; gives the unsubscribe. */
  subscribe(ids: readonly string[], listener: () => void): () => void;
  /** Follows the library's store from now on (compares once first); gives the stop. */
  start(): () => void;
}

/** Follows the library's node records, waking the listeners of the nodes whose record was replaced. */
export function watchNodes(flowStore: FlowStore): NodeWatch {
  const seen = new Map<string, InternalNode>();
  const listeners = new Map<string, Set<() => void>>();
  // The library keeps a node's measured points as one object until it measures again.
  const measuredForm = new WeakMap<HandleBounds, CardForm>();
  const formOf = (node: InternalNode) => cardForm((node.internals.userNode as Partial<HarnessNode>).data);

  let changes = 0;

  const compare = (s: FlowState) => {
    const woken = new Set<() => void>();
    let changed = false;
    const wake = (id: string) => {
      changed = true;
      listeners.get(id)?.forEach((l) => woken.add(l));
    };
    for (const [id, node] of s.nodeLookup) {
      if (seen.get(id) !== node) {
        seen.set(id, node);
        const bounds = node.internals.handleBounds;
        if (bounds && !measuredForm.has(bounds)) measuredForm.set(bounds, formOf(node));
        wake(id);
      }
    }
    if (seen.size !== s.nodeLookup.size) {
      for (const id of seen.keys()) {
        if (!s.nodeLookup.has(id)) {
          seen.delete(id);
          wake(id);
        }
      }
    }
    if (changed) changes++;
    woken.forEach((l) => l());
  };
  compare(flowStore.getState());

  return {
    node: (id) => seen.get(id),
    changes: () => changes,
    awaitsMeasure(id, form) {
      const bounds = seen.get(id)?.internals.handleBounds;
      return form !== undefined && bounds !== undefined && measuredForm.get(bounds) !== form;
    },
    subscribe(ids, listener) {
      for (const id of ids) {
        let set = listeners.get(id);
        if (!set) listeners.set(id, (set = new Set()));
        set.add(listener);
      }
      return () => ids.forEach((id) => listeners.get(id)?.delete(listener));
    },
    start() {
      compare(flowStore.getState());
      // A pan or zoom changes the view alone: nothing to compare then.
      return flowStore.subscribe((s, prev) => {
        if (s.transform !== prev.transform && s.nodes === prev.nodes) return;
        compare(s);
      });
    },
  };
}
