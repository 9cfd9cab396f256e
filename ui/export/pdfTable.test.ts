import { describe, expect, it } from 'vitest';
import type { MappedRow } from '../records/types';
import { isNodeInView, rowsInView, tableBody, type ViewNode } from './pdfTable';

const view = { left: 0, top: 0, right: 1000, bottom: 500 };
const node = (id: string, x: number, y: number, measured?: ViewNode['measured']): ViewNode => ({ id, position: { x, y }, measured });

describe('isNodeInView', () => {
  it.each<[string, ViewNode, boolean]>([
    ['inside', node('A', 10, 10, { width: 100, height: 50 }), true],
    ['left edge touching the right side', node('A', 1000, 10, { width: 100, height: 50 }), true],
    ['just right of the view', node('A', 1000.5, 10, { width: 100, height: 50 }), false],
    ['right edge touching the left side', node('A', -100, 10, { width: 100, height: 50 }), true],
    ['just left of the view', node('A', -100.5, 10, { width: 100, height: 50 }), false],
    ['top touching the bottom', node('A', 10, 500, { width: 100, height: 50 }), true],
    ['just below', node('A', 10, 500.5, { width: 100, height: 50 }), false],
    ['bottom touching the top', node('A', 10, -50, { width: 100, height: 50 }), true],
    ['just above', node('A', 10, -50.5, { width: 100, height: 50 }), false],
    // Unmeasured: 200 by 100.
    ['unmeasured, reaching in from the left by its 200 width', node('A', -200, 10), true],
    ['unmeasured, just beyond 200 to the left', node('A', -200.5, 10), false],
    ['unmeasured, reaching down by its 100 height', node('A', 10, -100), true],
    ['unmeasured, just beyond 100 above', node('A', 10, -100.5), false],
    ['measured larger than the default', node('A', -300, 10, { width: 300, height: 50 }), true],
  ])('%s', (_name, n, expected) => {
    expect(isNodeInView(n, view)).toBe(expected);
  });
});

describe('rowsInView', () => {
  const rows: MappedRow[] = [
    { ID: 'W1', From_ID: 'J1', To_ID: 'J2' },
    { ID: 'W2', From_ID: 'J3', To_ID: 'J1' },
    { ID: 'W3', From_ID: 'J2', To_ID: 'J3' },
    { ID: 'W4', From_ID: 12, To_ID: 'J9' },
  ];
  const nodes = [node('J1', 10, 10), node('J2', 5000, 10), node('J3', 5000, 5000), node('12', 100, 100)];

  it('lists the rows with either end in view, in row order, other end off screen included', () => {
    expect(rowsInView(rows, nodes, view).map((r) => r.ID)).toEqual(['W1', 'W2', 'W4']);
  });

  it('lists nothing when no node is in view', () => {
    expect(rowsInView(rows, [node('J2', 5000, 10)], view)).toEqual([]);
  });
});

describe('tableBody', () => {
  it('writes each visible column as text, absent and null as empty, in column order', () => {
    const body = tableBody([{ ID: 'W1', Wire_length: 12.5, Twisted: true, Wire_color: null }], ['Wire_color', 'ID', 'Missing', 'Wire_length', 'Twisted']);
    expect(body).toEqual([['', 'W1', '', '12.5', 'true']]);
  });
});
