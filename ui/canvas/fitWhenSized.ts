// A fit measures the cards it covers: one run before the library has their
// sizes fits an empty box and lands at the closest zoom around the origin,
// with no card on screen. So a fit waits until every card it covers is sized.
import type { ReactFlowState } from '@xyflow/react';
import type { HarnessNode, WireEdge } from '../records/types';

type FlowState = ReactFlowState<HarnessNode, WireEdge>;

export interface FlowStoreApi {
  getState(): FlowState;
  subscribe(listener: (state: FlowState) => void): () => void;
}

/**
 * The cards a fit covers: the requested ones the harness still has, or every
 * card when none of them is left (a request made for an earlier harness).
 */
export function cardsToFit(cardIds: readonly string[], requested: { id: string }[] | undefined): { ids: readonly string[]; nodes: { id: string }[] | undefined } {
  if (!requested || cardIds.length === 0) return { ids: cardIds, nodes: requested };
  const present = new Set(cardIds);
  const kept = requested.filter((node) => present.has(node.id));
  return kept.length === 0 ? { ids: cardIds, nodes: undefined } : { ids: kept.map((node) => node.id), nodes: requested };
}

/** Every one of `ids` is held by the library with a measured size. */
export function cardsSized(state: FlowState, ids: readonly string[]): boolean {
  for (const id of ids) {
    const node = state.nodeLookup.get(id);
    if (!node) return false;
    if (!node.hidden && !(node.measured.width && node.measured.height)) return false;
  }
  return true;
}

/**
 * Runs `fit` now if the cards are sized, else as soon as the library has measured them; gives the cancel.
 * The library tells of the sizes from inside its own update, which then clears any fit asked for
 * meanwhile (its first fit of the canvas does): a fit told there waits until that update has ended.
 */
export function whenSized(store: FlowStoreApi, ids: () => readonly string[], fit: () => void): () => void {
  if (cardsSized(store.getState(), ids())) {
    fit();
    return () => undefined;
  }
  let cancelled = false;
  const stop = store.subscribe((state) => {
    if (!cardsSized(state, ids())) return;
    stop();
    queueMicrotask(() => {
      if (!cancelled) fit();
    });
  });
  return () => {
    cancelled = true;
    stop();
  };
}
