import { describe, expect, it } from 'vitest';
import type { WireEdge } from '../records/types';
import { assignParallelOffsets, loneWireHash, loneWireOffset } from './parallelOffsets';

const wire = (id: string, source: string, target: string): WireEdge => ({
  id,
  source,
  target,
  type: 'manhattan',
  data: { signal: { type: 'CAN' }, gauge: 0.5 },
});
const offsets = (list: WireEdge[]) => assignParallelOffsets(list).map((w) => [w.id, w.data?.parallelOffset]);

describe('lone-wire hash', () => {
  it.each([
    ['20', 1598, 78],
    ['24', 1602, -78],
    ['W1', 2746, -54],
    ['W10', 85174, -26],
    ['W3', 2748, -52],
  ])('%s gives h %i and offset %i', (id, h, offset) => {
    expect(loneWireHash(id)).toBe(h);
    expect(loneWireOffset(id)).toBe(offset);
  });

  it('does not reduce h itself to 32 bits (CIRCUIT_0042 gives 36, not 60)', () => {
    expect(Math.abs(loneWireHash('CIRCUIT_0042'))).toBeGreaterThan(2 ** 31);
    expect(loneWireOffset('CIRCUIT_0042')).toBe(36);
  });

  it('stays between −80 and 79', () => {
    for (let i = 0; i < 2000; i++) {
      const offset = loneWireOffset(`X${i}`);
      expect(offset).toBeGreaterThanOrEqual(-80);
      expect(offset).toBeLessThanOrEqual(79);
    }
  });
});

describe('assignParallelOffsets', () => {
  it.each([
    [2, [-10, 10]],
    [3, [-20, 0, 20]],
    [4, [-30, -10, 10, 30]],
  ])('spreads a group of %i by 20', (n, expected) => {
    const list = Array.from({ length: n }, (_, i) => wire(`W${i}`, i % 2 ? 'A' : 'B', i % 2 ? 'B' : 'A'));
    expect(offsets(list).map(([, o]) => o)).toEqual(expected);
  });

  it('orders a group by code units whatever the directions: W1, W10, W2', () => {
    expect(offsets([wire('W2', 'A', 'B'), wire('W10', 'B', 'A'), wire('W1', 'A', 'B')])).toEqual([
      ['W2', 20],
      ['W10', 0],
      ['W1', -20],
    ]);
  });

  it('joins the group key with "-" unescaped, so A-B/C and A/B-C are one pair', () => {
    expect(offsets([wire('P', 'A-B', 'C'), wire('Q', 'A', 'B-C')])).toEqual([
      ['P', -10],
      ['Q', 10],
    ]);
  });

  it('gives two wires with one id in a group the position of the first', () => {
    expect(offsets([wire('X', 'A', 'B'), wire('X', 'A', 'B'), wire('Y', 'A', 'B')])).toEqual([
      ['X', -20],
      ['X', -20],
      ['Y', 20],
    ]);
  });

  it('rebuilds each wire with exactly its fields and keeps its data', () => {
    const [w] = assignParallelOffsets([{ ...wire('W1', 'A', 'B'), selected: true, sourceHandle: '1' }]);
    expect(w).toEqual({
      id: 'W1',
      source: 'A',
      target: 'B',
      sourceHandle: '1',
      targetHandle: undefined,
      type: 'manhattan',
      data: { signal: { type: 'CAN' }, gauge: 0.5, parallelOffset: -54 },
    });
    expect(Object.keys(w)).not.toContain('selected');
  });
});
