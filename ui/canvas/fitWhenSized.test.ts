import { describe, expect, it, vi } from 'vitest';
import type { ReactFlowState } from '@xyflow/react';
import type { HarnessNode, WireEdge } from '../records/types';
import { cardsToFit, whenSized, type FlowStoreApi } from './fitWhenSized';

type State = ReactFlowState<HarnessNode, WireEdge>;

/** A stand-in for the library's store holding cards with the given sizes (0: not measured yet). */
function fakeStore(sizes: Record<string, number>) {
  const listeners = new Set<(s: State) => void>();
  let state = {} as State;
  const set = (next: Record<string, number>) => {
    const nodeLookup = new Map(
      Object.entries(next).map(([id, size]) => [id, { id, measured: size ? { width: size, height: size } : {} }]),
    );
    state = { nodeLookup } as unknown as State;
    listeners.forEach((l) => l(state));
  };
  set(sizes);
  const store: FlowStoreApi = {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
  return { store, set, listeners };
}

describe('which cards a fit covers', () => {
  it.each([
    ['every card without a list', undefined, ['J1', 'J2'], undefined],
    ['the requested cards still there', [{ id: 'J1' }, { id: 'GONE' }], ['J1'], [{ id: 'J1' }, { id: 'GONE' }]],
    ['every card when none of the requested is left', [{ id: 'GONE' }], ['J1', 'J2'], undefined],
  ])('%s', (_, requested, ids, nodes) => {
    expect(cardsToFit(['J1', 'J2'], requested)).toEqual({ ids, nodes });
  });

  it('passes a request on as it is when there is no card', () => {
    expect(cardsToFit([], [{ id: 'J1' }])).toEqual({ ids: [], nodes: [{ id: 'J1' }] });
  });
});

describe('a fit waits for the sizes of its cards', () => {
  it('fits at once when every card is measured', () => {
    const { store } = fakeStore({ J1: 100, J2: 80 });
    const fit = vi.fn();
    whenSized(store, () => ['J1', 'J2'], fit);
    expect(fit).toHaveBeenCalledTimes(1);
  });

  it('waits while a card is not in the library or not measured, then fits once, after the update that measured them', async () => {
    const { store, set, listeners } = fakeStore({ J1: 0 });
    const fit = vi.fn();
    whenSized(store, () => ['J1', 'J2'], fit);
    set({ J1: 100 });
    set({ J1: 100, J2: 0 });
    await Promise.resolve();
    expect(fit).not.toHaveBeenCalled();
    set({ J1: 100, J2: 80 });
    // The library goes on with its update after telling of the sizes.
    expect(fit).not.toHaveBeenCalled();
    await Promise.resolve();
    expect(fit).toHaveBeenCalledTimes(1);
    set({ J1: 120, J2: 80 });
    await Promise.resolve();
    expect(fit).toHaveBeenCalledTimes(1);
    expect(listeners.size).toBe(0);
  });

  it('fits nothing once cancelled, also when the sizes came just before', async () => {
    for (const sizedFirst of [false, true]) {
      const { store, set } = fakeStore({ J1: 0 });
      const fit = vi.fn();
      const cancel = whenSized(store, () => ['J1'], fit);
      if (sizedFirst) set({ J1: 100 });
      cancel();
      set({ J1: 100 });
      await Promise.resolve();
      expect(fit).not.toHaveBeenCalled();
    }
  });
});
