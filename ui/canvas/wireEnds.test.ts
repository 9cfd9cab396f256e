import { Position, type InternalNode, type ReactFlowState } from '@xyflow/react';
import { describe, expect, it, vi } from 'vitest';
import { createStore } from 'zustand/vanilla';
import type { HarnessNode, WireEdge } from '../records/types';
import { watchNodes, wireEndPoints, type FlowStore } from './wireEnds';

function handle(id: string | null, type: 'source' | 'target', y: number) {
  const position = type === 'source' ? Position.Right : Position.Left;
  return { id, nodeId: 'n', type, position, x: type === 'source' ? 196 : -4, y, width: 8, height: 6 };
}

function internal(x: number, y: number, measured = true): InternalNode {
  return {
    id: 'n',
    position: { x, y },
    data: {},
    measured: measured ? { width: 200, height: 100 } : {},
    internals: {
      positionAbsolute: { x, y },
      z: 0,
      userNode: {} as never,
      handleBounds: measured
        ? { source: [handle('1', 'source', 10), handle('2', 'source', 30)], target: [handle('1', 'target', 10), handle('2', 'target', 30)] }
        : undefined,
    },
  } as unknown as InternalNode;
}

describe('wire end points', () => {
  const a = internal(0, 0);
  const b = internal(1000, 500);

  it.each([
    ['named points: right edge of the source, left edge of the target, at their middles', '2', '1', { sourceX: 204, sourceY: 33, targetX: 996, targetY: 513 }],
    ['no point named: the first of each kind', null, undefined, { sourceX: 204, sourceY: 13, targetX: 996, targetY: 513 }],
    ['a point the node does not have: not drawn', '9', '1', null],
  ] as const)('%s', (_name, sourceHandle, targetHandle, ends) => {
    expect(wireEndPoints(a, b, sourceHandle, targetHandle)).toEqual(ends);
  });

  // A card with pins has no measured points at rest: they follow from its size and form.
  const card = (x: number, y: number, expanded: boolean, height: number) => {
    const n = internal(x, y);
    return {
      ...n,
      measured: { width: 200, height },
      internals: { ...n.internals, userNode: { data: { pins: ['1', '2', '3'], expanded } }, handleBounds: { source: null, target: null } },
    } as unknown as InternalNode;
  };
  // Expanded: a 99 px header, the 21 px bar, 26 px rows, inside a 2 px border; pin 2's row middle at 101 + 21 + 26 + 13.
  const rows = (x: number, y: number) => card(x, y, true, 2 + 99 + 21 + 3 * 26 + 2);
  // Collapsed: every pin at the middle of the 36 px body at the bottom.
  const grouped = (x: number, y: number) => card(x, y, false, 100);
  it.each([
    ['rows: each pin at its row, 1 px outside the card’s edges', rows, '2', '3', { sourceX: 201, sourceY: 161, targetX: 999, targetY: 500 + 187 }],
    ['rows: no pin named, the first', rows, null, undefined, { sourceX: 201, sourceY: 135, targetX: 999, targetY: 635 }],
    ['collapsed: every pin at one spot', grouped, '3', '2', { sourceX: 201, sourceY: 80, targetX: 999, targetY: 580 }],
    ['collapsed: the first pin at the same spot', grouped, '1', '1', { sourceX: 201, sourceY: 80, targetX: 999, targetY: 580 }],
    ['a pin the card does not have: not drawn', grouped, '9', '1', null],
    ['a pin the card does not have: not drawn, expanded', rows, '1', '9', null],
  ] as const)('%s', (_name, make, sourceHandle, targetHandle, ends) => {
    expect(wireEndPoints(make(0, 0), make(1000, 500), sourceHandle, targetHandle)).toEqual(ends);
  });

  it('a wire to a node not yet measured or missing is not drawn', () => {
    expect(wireEndPoints(a, internal(5, 5, false), '1', '1')).toBeNull();
    expect(wireEndPoints(undefined, b, '1', '1')).toBeNull();
  });
});

describe('node watch', () => {
  type State = Pick<ReactFlowState<HarnessNode, WireEdge>, 'nodeLookup' | 'nodes' | 'transform'>;
  const fakeStore = () =>
    createStore<State>(() => ({ nodeLookup: new Map([['A', internal(0, 0)], ['B', internal(500, 0)]]) as never, nodes: [], transform: [0, 0, 1] }));

  it('wakes only the wires of a node whose record changed, and none on a pan; counts the changes that changed a card', () => {
    const store = fakeStore();
    const watch = watchNodes(store as unknown as FlowStore);
    const stop = watch.start();
    const onA = vi.fn();
    const onB = vi.fn();
    watch.subscribe(['A'], onA);
    watch.subscribe(['B'], onB);
    const counted = watch.changes();

    store.setState({ transform: [10, 20, 1] });
    expect([onA.mock.calls.length, onB.mock.calls.length]).toEqual([0, 0]);
    // A change that replaces no record (the pane's size set again) changes no card.
    store.setState({});
    expect(watch.changes()).toBe(counted);

    const moved = internal(40, 0);
    const lookup = store.getState().nodeLookup;
    lookup.set('A', moved as never);
    store.setState({}); // the library announces measurements like this
    expect([onA.mock.calls.length, onB.mock.calls.length]).toEqual([1, 0]);
    expect(watch.node('A')).toBe(moved);
    expect(watch.changes()).toBe(counted + 1);

    lookup.delete('B');
    store.setState({ nodes: [] });
    expect([onA.mock.calls.length, onB.mock.calls.length]).toEqual([1, 1]);
    expect(watch.node('B')).toBeUndefined();
    expect(watch.changes()).toBe(counted + 2);

    stop();
    lookup.set('A', internal(80, 0) as never);
    store.setState({});
    expect(onA).toHaveBeenCalledTimes(1);
  });

  it('tells a node whose points were measured in another form than the store now gives it', () => {
    const held = (expanded: boolean, bounds: object) => {
      const n = internal(0, 0);
      return { ...n, internals: { ...n.internals, userNode: { data: { pins: ['1'], expanded } }, handleBounds: bounds } };
    };
    const measured = { source: [], target: [] };
    const store = fakeStore();
    const lookup = store.getState().nodeLookup;
    lookup.set('A', held(false, measured) as never);
    const watch = watchNodes(store as unknown as FlowStore);
    watch.start();
    expect([watch.awaitsMeasure('A', 'grouped'), watch.awaitsMeasure('A', 'rows')]).toEqual([false, true]);
    // The library takes the expanded record: the points are still those of the grouped form.
    lookup.set('A', held(true, measured) as never);
    store.setState({});
    expect(watch.awaitsMeasure('A', 'rows')).toBe(true);
    // Measured again.
    lookup.set('A', held(true, { source: [], target: [] }) as never);
    store.setState({});
    expect(watch.awaitsMeasure('A', 'rows')).toBe(false);
    // A node the store no longer has, or one never measured, waits for nothing.
    expect(watch.awaitsMeasure('A', undefined)).toBe(false);
    lookup.set('B', internal(0, 0, false) as never);
    store.setState({});
    expect(watch.awaitsMeasure('B', 'rows')).toBe(false);
  });
});
