import { describe, expect, it } from 'vitest';
import { mappedCanonicalHeaders } from '../stores/graphBuilding';
import type { HarnessNode, MappedRow, WireEdge } from '../records/types';
import { cellText } from './cellText';
import { canMoveColumn, moveColumn } from './columnMoves';
import { loadMoreLabel } from './rowPaging';
import { rowsBehindSelection, selectionKeys, selectionOf, selectionSummary } from './rowSelection';
import { gatherSearchNodeIds } from './searchGather';

function node(id: string, partNumber: HarnessNode['data']['partNumber'] = '', description: HarnessNode['data']['description'] = '', selected?: boolean): HarnessNode {
  return { id, type: 'connector', position: { x: 0, y: 0 }, data: { partNumber, description, pins: [], expanded: false }, selected };
}

function wire(id: string, source: string, target: string, data: Partial<NonNullable<WireEdge['data']>> = {}, selected?: boolean): WireEdge {
  return {
    id,
    source,
    target,
    type: 'manhattan',
    data: { gauge: '', color: '', signal: {}, sourceTerminalPn: '', targetTerminalPn: '', parallelOffset: 0, ...data },
    selected,
  };
}

describe('search gathering', () => {
  const nodes = [node('J1', 'PN-100', 'ECU'), node('J2', 'PN-200', 'Lamp'), node('SP1'), node('J3', 5150, null)];
  const edges = [
    wire('W1', 'J2', 'SP1', { signal: { name: 'CAN_H', type: 'CAN' }, color: 'RD', gauge: 22 }),
    wire('W2', 'J3', 'J1', { signal: { name: 'PWR' }, color: 'BK', gauge: 0.5 }),
    { id: 'xy-edge__J1-J2', source: 'J1', target: 'J2', type: 'manhattan' } as WireEdge,
  ];

  it.each([
    ['nodes by id, part number or description, case-folded and trimmed', '  pn-1 ', ['J1']],
    ['a number turned into text', '515', ['J3']],
    ['nodes first, then both ends of matching wires in wire order', '2', ['J2', 'SP1', 'J3', 'J1']],
    ['wire signal name', 'can_h', ['J2', 'SP1']],
    ['wire signal type', 'CAN', ['J2', 'SP1']],
    ['wire colour', 'bk', ['J3', 'J1']],
    ['wire gauge turned into text', '0.5', ['J3', 'J1']],
    ['wire id, also of a drawn wire without data', 'xy-edge', ['J1', 'J2']],
    ['matching node before the end of a matching wire', 'lamp', ['J2']],
    ['no match', 'nothing-like-this', []],
    ['blanks only gather every node', '   ', ['J1', 'J2', 'SP1', 'J3']],
  ])('%s', (_name, text, expected) => {
    expect(gatherSearchNodeIds(text, nodes, edges)).toEqual(expected);
  });

  it('an id is gathered once even when a node and several wires match', () => {
    expect(gatherSearchNodeIds('w', [node('W9')], [wire('W1', 'W9', 'A'), wire('W2', 'A', 'W9')])).toEqual(['W9', 'A']);
  });
});

describe('rows behind the selection', () => {
  const rows: MappedRow[] = [
    { ID: 'W1', From_ID: 'J1', To_ID: 'J2' },
    { ID: 'W2', From_ID: 'J2', To_ID: 'NC' },
    { ID: 'W1', From_ID: 'J3', To_ID: 'J4' },
    { ID: 7, From_ID: 12, To_ID: 'J4' },
  ];
  const nodes = [node('J1'), node('J2'), node('J3'), node('J4'), node('12')];
  const edges = [wire('W1', 'J1', 'J2'), wire('W1_1', 'J3', 'J4'), wire('7', '12', 'J4'), wire('xy-edge__J1-J3', 'J1', 'J3')];

  function pick(nodeIds: string[], wireIds: string[]) {
    const selection = selectionOf(
      nodes.map((n) => ({ ...n, selected: nodeIds.includes(n.id) })),
      edges.map((e) => ({ ...e, selected: wireIds.includes(e.id) })),
    );
    return { selection, found: rowsBehindSelection(rows, selection) };
  }

  it.each([
    ['nothing selected', [], [], []],
    ['a connector lists every row naming it, a no-connect end included', ['J2'], [], [0, 1]],
    ['a wire lists every row of its ID', [], ['W1'], [0, 2]],
    ['a suffixed wire id matches no row', [], ['W1_1'], []],
    ['numbers match as texts', ['12'], ['7'], [3]],
    ['a drawn wire adds no row', [], ['xy-edge__J1-J3'], []],
    ['rows keep their order and come once', ['J4', 'J1'], ['W1'], [0, 2, 3]],
  ])('%s', (_name, nodeIds, wireIds, expected) => {
    expect(pick(nodeIds, wireIds).found).toEqual(expected.map((i) => rows[i]));
  });

  it('counts every selected item, drawn wires included, in the summary', () => {
    const { selection, found } = pick(['J1'], ['xy-edge__J1-J3']);
    expect(selectionSummary(selection, found.length)).toBe('2 items selected (1 rows found)');
  });

  it('keys selections by their joined ids', () => {
    expect(selectionKeys(pick(['J1', 'J3'], ['W1']).selection)).toEqual(['J1,J3', 'W1']);
  });
});

describe('paging by 100', () => {
  it.each([
    [250, 100, 'Load 100 More Rows'],
    [250, 200, 'Load 50 More Rows'],
    [250, 300, null],
    [100, 100, null],
    [0, 100, null],
  ])('%i rows found, limit %i', (found, limit, label) => {
    expect(loadMoreLabel(found, limit)).toBe(label);
  });
});

describe('column moves', () => {
  const columns = ['A', 'B', 'C'];

  it.each([
    [0, 'right', ['B', 'A', 'C']],
    [2, 'left', ['A', 'C', 'B']],
    [1, 'left', ['B', 'A', 'C']],
    [0, 'left', ['A', 'B', 'C']],
    [2, 'right', ['A', 'B', 'C']],
  ] as const)('column %i moved %s', (index, direction, expected) => {
    expect(moveColumn(columns, index, direction)).toEqual(expected);
  });

  it('offers no move left of the first column and none right of the last', () => {
    expect([0, 1, 2].map((i) => [canMoveColumn(i, 3, 'left'), canMoveColumn(i, 3, 'right')])).toEqual([
      [false, true],
      [true, true],
      [true, false],
    ]);
  });

  it('leaves the list given unchanged', () => {
    moveColumn(columns, 0, 'right');
    expect(columns).toEqual(['A', 'B', 'C']);
  });
});

describe('cell texts', () => {
  it.each([
    [0, '-'],
    [false, '-'],
    [null, '-'],
    [undefined, '-'],
    ['', '-'],
    [Number.NaN, '-'],
    [true, 'true'],
    [2.5, '2.5'],
    [3, '3'],
    [' J1 ', ' J1 '],
  ])('%o shows %s', (value, text) => {
    expect(cellText(value)).toBe(text);
  });
});

describe('default columns', () => {
  it('takes the mapped headers in canonical order, leaving out unmapped keys', () => {
    expect(mappedCanonicalHeaders({ To_ID: 'To', ID: 'Circuit', From_ID: 'From', Wire_color: '', Signal_Name: 'Net' })).toEqual([
      'Circuit',
      'From',
      'To',
      'Net',
    ]);
  });

  it('is empty without a mapping, as in the web viewer', () => {
    expect(mappedCanonicalHeaders({})).toEqual([]);
  });
});
