import { describe, expect, it } from 'vitest';
import { createDisplayWires, isTrunk } from './singleLine';
import { node, wire } from './testGraph';
import type { WireEdge } from '../records/types';

function summary(list: readonly WireEdge[]): string[] {
  return list.map((w) => (isTrunk(w) ? `${w.id}x${w.data?.mergedCount}` : w.id));
}

describe('single-line display list', () => {
  const collapsed = ['A', 'B', 'C', 'A-B', 'B-C'].map((id) => node(id));

  it.each<[string, ReturnType<typeof node>[], WireEdge[], boolean, string[]]>([
    [
      'mode off: stored wires unchanged, in stored order',
      collapsed,
      [wire('W1', 'A', 'B'), wire('W2', 'B', 'C'), wire('W3', 'B', 'A')],
      false,
      ['W1', 'W2', 'W3'],
    ],
    [
      'both directions fall into one group; groups in the order of their first wire',
      collapsed,
      [wire('W1', 'A', 'B'), wire('W2', 'B', 'C'), wire('W3', 'B', 'A')],
      true,
      ['W1x2', 'W2x1'],
    ],
    [
      'a hyphenated id is its own end: A to B-C and A-B to C stay apart',
      collapsed,
      [wire('W1', 'A', 'B-C'), wire('W2', 'A-B', 'C')],
      true,
      ['W1x1', 'W2x1'],
    ],
    [
      'an expanded end passes the group unchanged, drawn group by group',
      [node('A', { expanded: true }), node('B'), node('C')],
      [wire('W1', 'A', 'B'), wire('W2', 'B', 'C'), wire('W3', 'B', 'A'), wire('W4', 'C', 'B')],
      true,
      ['W1', 'W3', 'W2x2'],
    ],
    [
      'a missing node counts as collapsed',
      [node('A')],
      [wire('W1', 'A', 'GONE'), wire('W2', 'GONE', 'A')],
      true,
      ['W1x2'],
    ],
  ])('%s', (_name, nodes, edges, mode, expected) => {
    expect(summary(createDisplayWires()(nodes, edges, mode))).toEqual(expected);
  });

  it('a trunk copies its first wire and zeroes its offset', () => {
    const first = wire('W2', 'B', 'A', { parallelOffset: -10, color: 'RD', sourceHandle: '1', selected: true });
    const [trunk] = createDisplayWires()(collapsed, [first, wire('W1', 'A', 'B')], true);
    expect(trunk).toMatchObject({ id: 'W2', source: 'B', target: 'A', sourceHandle: '1', selected: true, type: 'manhattan' });
    expect(trunk.data).toMatchObject({ color: 'RD', parallelOffset: 0, isSingleLineMerged: true, mergedCount: 2 });
    expect(first.data?.parallelOffset).toBe(-10);
  });

  it('a user-drawn wire without data becomes a trunk too', () => {
    const drawn = { id: 'xy-edge__A1-B2', source: 'A', target: 'B', type: 'manhattan' } as WireEdge;
    const [trunk] = createDisplayWires()(collapsed, [drawn], true);
    expect(trunk.data).toEqual({ parallelOffset: 0, isSingleLineMerged: true, mergedCount: 1 });
  });

  it('keeps trunks and the list itself while a drag changes only positions', () => {
    const display = createDisplayWires();
    const edges = [wire('W1', 'A', 'B'), wire('W2', 'B', 'A'), wire('W3', 'B', 'C')];
    const first = display(collapsed, edges, true);
    const moved = collapsed.map((n, i) => (i === 0 ? { ...n, position: { x: 40, y: 0 } } : n));
    expect(display(moved, edges, true)).toBe(first);
    const fewer = edges.slice(1);
    const next = display(moved, fewer, true);
    expect(summary(next)).toEqual(['W2x1', 'W3x1']);
    expect(next[1]).toBe(first[1]);
  });

  it('a selection keeps the grouping; expanding a node, a collapse and the mode switching back all group again', () => {
    const display = createDisplayWires();
    const edges = [wire('W1', 'A', 'B'), wire('W2', 'B', 'A'), wire('W3', 'B', 'C')];
    const first = display(collapsed, edges, true);
    const selected = collapsed.map((n, i) => (i === 1 ? { ...n, selected: true } : n));
    expect(display(selected, edges, true)).toBe(first);
    const expanded = selected.map((n) => (n.id === 'C' ? { ...n, data: { ...n.data, expanded: true } } : n));
    expect(summary(display(expanded, edges, true))).toEqual(['W1x2', 'W3']);
    expect(summary(display(collapsed, edges, true))).toEqual(['W1x2', 'W3x1']);
    expect(summary(display(collapsed, edges, false))).toEqual(['W1', 'W2', 'W3']);
    expect(summary(display(collapsed, edges, true))).toEqual(['W1x2', 'W3x1']);
  });
});
