import { describe, expect, it } from 'vitest';
import type { MappedRow } from '../records/types';
import { bomCsvText } from './bomCsv';
import { buildBomItems, type BomItem } from './bomItems';

const row = (fields: MappedRow): MappedRow => fields;
const lines = (items: BomItem[]) => items.map((i) => [i.id, i.quantity, i.usage.join(', ')]);

describe('buildBomItems', () => {
  it('counts a connector body once per designator, with the part number of its first row that has one', () => {
    const items = buildBomItems([
      row({ ID: 'W1', From_ID: 'J1', From_Connector_PN: 'DT-4', To_ID: 'J2', To_Connector_PN: '' }),
      row({ ID: 'W2', From_ID: 'J1', From_Connector_PN: 'DT-4', To_ID: 'J2', To_Connector_PN: 'DT-4' }),
      row({ ID: 'W3', From_ID: 'J3', From_Connector_PN: 'DT-4', To_ID: 'J4', To_Connector_PN: 'PLUG' }),
      row({ ID: 'W4', From_ID: 'J1', From_Connector_PN: 'OTHER' }),
    ]);
    expect(lines(items)).toEqual([
      ['DT-4-Connector', 3, 'J1, J2, J3'],
      ['PLUG-Connector', 1, 'J4'],
    ]);
  });

  it.each(['N/A', 'N.C.', ' NC ', 'n/c', 'NONE\n', '\uFEFFNC'])(
    'a no-connect designator %j makes no connector and no terminal line, whatever part numbers its row carries; its wire stays',
    (noConnect) => {
      const items = buildBomItems([
        row({ ID: 'W1', From_ID: 'J1', From_Connector_PN: 'DT-4', From_Cavity: '1', From_Terminal_PN: 'T-1', To_ID: noConnect,
          To_Connector_PN: 'DT-4', To_Cavity: '1', To_Terminal_PN: 'T-1', Wire_gauge: '20', Wire_color: 'BLK' }),
        row({ ID: 'W2', From_ID: noConnect, From_Connector_PN: 'PLUG', From_Cavity: '2', From_Terminal_PN: 'T-2', To_ID: 'J1',
          To_Connector_PN: 'DT-4', To_Cavity: '2', To_Terminal_PN: 'T-1', Wire_gauge: '20', Wire_color: 'BLK' }),
      ]);
      expect(lines(items)).toEqual([
        ['DT-4-Connector', 1, 'J1'],
        ['T-1-Terminal', 2, 'J1'],
        ['WIRE-20-BLK-Wire', 2, 'W1, W2'],
      ]);
    },
  );

  it('compares designators as values: the number 7 and the text "7" are two connectors', () => {
    const items = buildBomItems([row({ From_ID: 7, From_Connector_PN: 'DT-2' }), row({ From_ID: '7', From_Connector_PN: 'DT-2' })]);
    expect(lines(items)).toEqual([['DT-2-Connector', 2, '7']]);
  });

  it('counts one terminal per cavity however many wires reach it, and a body and a terminal of one part number apart', () => {
    const cavity = { From_ID: 'J1', From_Cavity: '1', From_Terminal_PN: 'T-1', From_Connector_PN: 'T-1' };
    const items = buildBomItems([row({ ...cavity, ID: 'W1' }), row({ ...cavity, ID: 'W2' }), row({ ...cavity, ID: 'W3', From_Cavity: '2' })]);
    expect(lines(items)).toEqual([
      ['T-1-Connector', 1, 'J1'],
      ['T-1-Terminal', 2, 'J1'],
    ]);
  });

  it.each<[string, MappedRow[], [string, number, string][]]>([
    [
      'sums lengths read from the start of their text, 1 without one',
      [
        row({ ID: 'W1', Wire_gauge: '20', Wire_color: 'BLK', Wire_length: 12.5 }),
        row({ ID: 'W2', Wire_gauge: '20', Wire_color: 'BLK', Wire_length: '  10 ft' }),
        row({ ID: 'W3', Wire_gauge: '20', Wire_color: 'BLK' }),
      ],
      [['WIRE-20-BLK-Wire', 23.5, 'W1, W2, W3']],
    ],
    [
      'names a wire by gauge alone, by colour runs of blanks as one "-", or by its Wire_PN',
      [
        row({ ID: 'W1', Wire_gauge: '20' }),
        row({ ID: 'W2', Wire_color: ' RED  WHT ' }),
        row({ ID: 'W3', Wire_gauge: 18, Wire_color: 'GRN', Wire_PN: 'GXL-18' }),
        row({ ID: 'W4', Wire_PN: 'ONLY-PN' }),
        row({ ID: 0, Wire_gauge: 0, Wire_color: 'BLU' }),
        row({ ID: 'W5', Wire_gauge: '18 AWG', Wire_color: 'RED' }),
      ],
      [
        ['GXL-18-Wire', 1, 'W3'],
        ['WIRE-18-AWG-RED-Wire', 1, 'W5'],
        ['WIRE-20-Wire', 1, 'W1'],
        ['WIRE-BLU-Wire', 1, ''],
        ['WIRE-RED-WHT-Wire', 1, 'W2'],
      ],
    ],
  ])('%s', (_, rows, expected) => {
    expect(lines(buildBomItems(rows))).toEqual(expected);
  });

  it('sorts by category, then part numbers by collation: punctuation before digits before letters', () => {
    const items = buildBomItems([
      row({ From_ID: 'A', From_Connector_PN: 'DT06-2S' }),
      row({ From_ID: 'B', From_Connector_PN: 'DT06-12SA' }),
      row({ From_ID: 'C', From_Connector_PN: 'DT06-A' }),
      row({ From_ID: 'D', From_Connector_PN: 'DT06-_' }),
      row({ ID: 'W1', Wire_gauge: '1' }),
      row({ From_ID: 'E', From_Cavity: '1', From_Terminal_PN: 'ZZ' }),
      row({ From_ID: 'F', From_Connector_PN: 120 }),
    ]);
    expect(items.map((i) => i.id)).toEqual([
      '120-Connector',
      'DT06-_-Connector',
      'DT06-12SA-Connector',
      'DT06-2S-Connector',
      'DT06-A-Connector',
      'ZZ-Terminal',
      'WIRE-1-Wire',
    ]);
    expect(items.every((i) => i.excluded === false)).toBe(true);
  });
});

describe('bomCsvText', () => {
  const item = (partNumber: BomItem['partNumber'], usage: string[], quantity = 1, category: BomItem['category'] = 'Wire'): BomItem => ({
    id: `${partNumber}-${category}`,
    partNumber,
    quantity,
    category,
    usage,
    excluded: false,
  });

  it('numbers the lines from 1, quotes texts with inner quotes doubled and ends every line with LF', () => {
    expect(bomCsvText([item('WIRE-20-BLK', ['1', '6', '10', '13'], 4), item('DT"4', ['J"1'], 0.1 + 0.2, 'Connector'), item(42, [], 3)])).toBe(
      'ID,Part Number,Usage,Quantity,Category\n' +
        '1,"WIRE-20-BLK","1, 6, 10, 13",4,"Wire"\n' +
        '2,"DT""4","J""1",0.30000000000000004,"Connector"\n' +
        '3,"42","",3,"Wire"\n',
    );
    expect(bomCsvText([])).toBe('ID,Part Number,Usage,Quantity,Category\n');
  });

  it.each([
    ['=HYPERLINK("x")', '"\'=HYPERLINK(""x"")"'],
    ['+1', `"'+1"`],
    ['-J1', `"'-J1"`],
    ['@SUM(A1)', `"'@SUM(A1)"`],
    ['\tX', `"'\tX"`],
    ['\rX', `"'\rX"`],
    ['A=1', '"A=1"'],
  ])('guards the text cell %j against formula injection', (text, cell) => {
    expect(bomCsvText([item(text, [text])]).split('\n')[1]).toBe(`1,${cell},${cell},1,"Wire"`);
  });

  it('writes a part number that is a number as it is', () => {
    expect(bomCsvText([item(-5, [])]).split('\n')[1]).toBe('1,"-5","",1,"Wire"');
  });
});
