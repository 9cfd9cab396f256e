import { describe, expect, it } from 'vitest';
import { buildConnectorNodes } from './connectorNodes';
import type { MappedRow } from './types';
import { isBlankValue, isEmptyValue, isNoConnect, isSetValue, trimWhiteSpace, valueText } from './values';

describe('value words', () => {
  it.each([
    // value, empty, blank
    [undefined, true, true],
    [null, true, true],
    ['', true, true],
    [0, false, true],
    [-0, false, true],
    [Number.NaN, false, true],
    [false, false, true],
    [true, false, false],
    [' ', false, false],
    ['0', false, false],
    [3, false, false],
  ])('%s: empty %s, blank %s', (value, empty, blank) => {
    expect(isEmptyValue(value)).toBe(empty);
    expect(isBlankValue(value)).toBe(blank);
    expect(isSetValue(value)).toBe(!blank);
  });

  it.each([
    ['J1 ', 'J1 '],
    [3, '3'],
    [2.5, '2.5'],
    [3.0, '3'],
    [1e21, '1e+21'],
    [1e20, '100000000000000000000'],
    [1e-7, '1e-7'],
    [0.000001, '0.000001'],
    [0.1 + 0.2, '0.30000000000000004'],
    [true, 'true'],
    [false, 'false'],
  ])('text of %s is %s', (value, text) => {
    expect(valueText(value)).toBe(text);
  });
});

describe('isNoConnect', () => {
  it.each([
    [null, true],
    [undefined, true],
    ['', true],
    ['  ', true],
    ['nc', true],
    [' N/A ', true],
    ['n.c.', true],
    ['N/C', true],
    ['None', true],
    ['\u0085NC\u0085', true],
    ['\uFEFFNC', true],
    ['\u00a0nc\u3000', true],
    ['\r\nNONE\t', true],
    ['NC1', false],
    ['N C', false],
    ['J1', false],
    [0, false],
    [false, false],
  ])('%j → %s', (value, expected) => {
    expect(isNoConnect(value)).toBe(expected);
  });

  it('trims U+0085, which String.prototype.trim keeps', () => {
    expect('\u0085X'.trim()).toBe('\u0085X');
    expect(trimWhiteSpace('\u0085X\u2028')).toBe('X');
  });
});

describe('buildConnectorNodes', () => {
  const pinsOf = (rows: MappedRow[]) => buildConnectorNodes(rows).map((n) => [n.id, n.data.pins]);

  it('a row from J1 cavity 1 to J1 cavity 2 gives one node with both pins, From first', () => {
    expect(pinsOf([{ From_ID: 'J1', From_Cavity: '1', To_ID: 'J1', To_Cavity: '2' }])).toEqual([['J1', ['1', '2']]]);
  });

  it('a number designator and the same text are one node; the number 1 and the text 1 are one pin', () => {
    expect(
      pinsOf([
        { From_ID: 12, From_Cavity: 1, To_ID: 'A', To_Cavity: 'x' },
        { From_ID: '12', From_Cavity: '1', To_ID: 'B' },
      ]),
    ).toEqual([
      ['12', ['1']],
      ['A', ['x']],
      ['B', []],
    ]);
  });

  it('does not trim designators, skips no-connect ends, and keeps splices without pins', () => {
    expect(
      pinsOf([
        { From_ID: 'J1', From_Cavity: '1', To_ID: 'J1 ', To_Cavity: null },
        { From_ID: 'SP1', From_Cavity: '', To_ID: 'NC', To_Cavity: '4' },
        { From_ID: 'SP1', To_ID: ' n/a' },
      ]),
    ).toEqual([
      ['J1', ['1']],
      ['J1 ', []],
      ['SP1', []],
    ]);
  });

  it('the first set part number and description win; a never-set value stays as first seen', () => {
    const nodes = buildConnectorNodes([
      { From_ID: 'J1', From_Connector_PN: '', From_Description: 0, To_ID: 'J2', To_Connector_PN: null },
      { From_ID: 'J1', From_Connector_PN: 'ABC', From_Description: false, To_ID: 'J2', To_Connector_PN: 0 },
      { From_ID: 'J1', From_Connector_PN: 'XYZ', From_Description: 'Body', To_ID: 'J2' },
    ]);
    expect(nodes.map((n) => [n.data.partNumber, n.data.description])).toEqual([
      ['ABC', 'Body'],
      [null, undefined],
    ]);
  });

  it('builds nodes at (0, 0), collapsed, of type connector; without pins on request', () => {
    const rows: MappedRow[] = [{ From_ID: 'J1', From_Cavity: '1', To_ID: 'J2', To_Cavity: '2' }];
    expect(buildConnectorNodes(rows)[0]).toEqual({
      id: 'J1',
      type: 'connector',
      position: { x: 0, y: 0 },
      data: { partNumber: undefined, description: undefined, pins: ['1'], expanded: false },
    });
    expect(buildConnectorNodes(rows, { withPins: false }).map((n) => n.data.pins)).toEqual([[], []]);
  });
});
