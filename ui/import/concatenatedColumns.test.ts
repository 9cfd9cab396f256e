import { describe, expect, it } from 'vitest';
import type { RawRow } from '../records/types';
import { detectConcatenatedColumns, splitConcatenatedColumns } from './concatenatedColumns';
import { proposeMapping } from './mappingProposal';

const column = (header: string, values: (string | number | null | undefined)[]): RawRow[] =>
  values.map((value) => (value === undefined ? {} : { [header]: value }));

describe('detectConcatenatedColumns', () => {
  it.each<[string, string, (string | number | null | undefined)[], boolean]>([
    ['three matches, a repeated connector', 'From', ['J1.1', 'J1.2', 'J2.1'], true],
    ['every prefix differs', 'From', ['W1.1', 'W2.1', 'W3.1'], false],
    ['two present values among empty cells', 'From', ['J1.1', 'J1.2', '', null, undefined, '  '], false],
    ['3 of 5 present (0.6)', 'From', ['J1.1', 'J1.2', 'J3.1', 'X', 'Y'], true],
    ['2 of 4 present (0.5)', 'From', ['J1.1', 'J1.2', 'X', 'Y'], false],
    ['no direction word', 'Connector', ['J1.1', 'J1.2', 'J2.1'], false],
    ['words side and a', 'Side A', ['J1.1', 'J1.2', 'J2.1'], false],
    ['one word SIDEA', 'SIDEA', ['J1.1', 'J1.2', 'J2.1'], true],
    ['not of the shape', 'To', ['1.2', 'J1.3.2', 'J1.', 'J1 .3', 1.5], false],
  ])('%s', (_, header, values, detected) => {
    const rows = column(header, values);
    expect(detectConcatenatedColumns([header], rows).length > 0).toBe(detected);
  });

  it('samples the first 20 rows, keeps five trimmed matches and the last delimiter', () => {
    const matches = [' J1:1 ', 'J1:2', 'J2.1', 'J2.2', 'J3:1', 'J3:2', 'J4:1', 'J4:2', 'J5:1', 'J5:2', 'J6:1', 'J6:2'];
    // 12 of the first 20 match; counting the rows after them would fail the ratio.
    const values = [...matches, ...Array(8).fill('x'), 'J9.9', ...Array(20).fill('x')];
    const [found] = detectConcatenatedColumns(['To Conn'], column('To Conn', values));
    expect(found).toEqual({ column: 'To Conn', sampleValues: ['J1:1', 'J1:2', 'J2.1', 'J2.2', 'J3:1'], delimiter: ':' });
  });

  it('keeps the header order and passes over other headers', () => {
    const rows = [
      { Wire: 'W1', From: 'J1.1', To: 'J2.1' },
      { Wire: 'W2', From: 'J1.2', To: 'J2.2' },
      { Wire: 'W3', From: 'J1.3', To: 'J3.1' },
    ];
    expect(detectConcatenatedColumns(['Wire', 'To', 'From'], rows).map((c) => c.column)).toEqual(['To', 'From']);
  });
});

describe('splitConcatenatedColumns', () => {
  const rows: RawRow[] = [
    { From: 'J1.1', To: 'J2.1', Wire: 'W1' },
    { From: 'J1:3', To: 'J2.2', Wire: 'W2' },
    { From: 'J1.3.2', To: null, Wire: 'W3' },
    { From: '   ', Wire: 'W4' },
    { From: 7, To: 'J2', Wire: 'W5' },
  ];
  const headers = ['Wire', 'From', 'To'];

  it('replaces the column in place and appends the halves to every row', () => {
    const before = JSON.stringify(rows);
    const { newHeaders, newRows } = splitConcatenatedColumns([{ column: 'From', sampleValues: [], delimiter: '.' }], headers, rows);
    expect(newHeaders).toEqual(['Wire', 'From_ID', 'From_Cavity', 'To']);
    expect(Object.keys(newRows[0])).toEqual(['To', 'Wire', 'From_ID', 'From_Cavity']);
    expect(newRows.map((r) => [r.From_ID, r.From_Cavity])).toEqual([
      ['J1', '1'],
      ['J1:3', ''],
      ['J1', '3.2'],
      ['', ''],
      ['7', ''],
    ]);
    expect(JSON.stringify(rows)).toBe(before);
    const { mapping } = proposeMapping(newHeaders);
    expect(mapping.From_ID).toBe('From_ID');
    expect(mapping.From_Cavity).toBe('From_Cavity');
  });

  it('splits several columns, skips unknown ones, and lets an existing key take the split value', () => {
    const { newHeaders, newRows } = splitConcatenatedColumns(
      [
        { column: 'From', sampleValues: [], delimiter: '.' },
        { column: 'Gone', sampleValues: [], delimiter: '.' },
        { column: 'To', sampleValues: [], delimiter: '.' },
      ],
      ['From_ID', 'From', 'To'],
      [{ From_ID: 'old', From: 'J1.1', To: 'J2.5' }],
    );
    expect(newHeaders).toEqual(['From_ID', 'From_ID', 'From_Cavity', 'To_ID', 'To_Cavity']);
    expect(newRows[0]).toEqual({ From_ID: 'J1', To_ID: 'J2', To_Cavity: '5', From_Cavity: '1' });
    expect(Object.keys(newRows[0])[0]).toBe('From_ID');
  });
});

describe('a no-connect in a combined column', () => {
  // The no-connect words, whatever their case or padding, stay whole with an empty cavity.
  it.each<[string | null, string, string]>([
    ['N.C.', 'N.C.', ''],
    [' n.c. ', 'n.c.', ''],
    ['N/C', 'N/C', ''],
    ['NC', 'NC', ''],
    ['N/A', 'N/A', ''],
    ['None', 'None', ''],
    [null, '', ''],
    // a connector whose name only starts like a no-connect is split as usual
    ['NC1.4', 'NC1', '4'],
    ['N.C.2', 'N', 'C.2'],
  ])('%j gives the ID %j and the cavity %j', (value, id, cavity) => {
    const { newRows } = splitConcatenatedColumns([{ column: 'To', sampleValues: [], delimiter: '.' }], ['To'], [{ To: value }]);
    expect([newRows[0].To_ID, newRows[0].To_Cavity]).toEqual([id, cavity]);
  });
});
