import { describe, expect, it } from 'vitest';
import { buildHarnessGraph } from '../stores/graphBuilding';
import type { RawRow, RawValue } from '../records/types';
import { valueText } from '../records/values';
import { STRICTLY_REQUIRED_KEYS, type ColumnMapping } from './mappingFields';
import { processAndValidateData, validationFieldName, type ValidationResult } from './validation';

const MAPPING: ColumnMapping = {
  ID: 'Wire',
  From_ID: 'From',
  From_Connector_PN: 'From PN',
  From_Description: 'From Desc',
  From_Cavity: 'From Pin',
  From_Terminal_PN: 'From Term',
  To_ID: 'To',
  To_Connector_PN: 'To PN',
  To_Description: 'To Desc',
  To_Cavity: 'To Pin',
  To_Terminal_PN: 'To Term',
  Wire_gauge: 'Gauge',
  Wire_color: 'Color',
  Signal_Type: 'Type',
};

const validate = (rows: RawRow[], mapping: ColumnMapping = MAPPING) => processAndValidateData(rows, mapping, STRICTLY_REQUIRED_KEYS);

function accepted(result: ValidationResult) {
  if (!result.success) throw new Error(`refused: ${result.error}`);
  return result;
}

const wire = (id: string, from: string, to: string, extra: RawRow = {}): RawRow => ({ Wire: id, From: from, To: to, ...extra });

describe('processAndValidateData refusals', () => {
  it.each<[string, ColumnMapping, RawRow[], string]>([
    ['an empty mapping', {}, [wire('W1', 'J1', 'J2')], 'Missing strictly required mappings: Wire/Circuit ID, FROM Unique ID / Designator, TO Unique ID / Designator'],
    ['a required field mapped to ""', { ID: 'Wire', From_ID: '', To_ID: 'To' }, [wire('W1', 'J1', 'J2')], 'Missing strictly required mappings: FROM Unique ID / Designator'],
    ['a duplicate while required fields are missing', { ID: 'Wire', Signal_Name: 'Wire' }, [wire('W1', 'J1', 'J2')], 'Duplicate mappings detected. A column can only be mapped to one field.'],
    ['a duplicate through Wire_length', { ...MAPPING, Wire_length: 'Gauge' }, [wire('W1', 'J1', 'J2')], 'Duplicate mappings detected. A column can only be mapped to one field.'],
    ['a sheet of empty rows', MAPPING, [{}, { Wire: ' ', From: null, To: '' }], 'Error: All rows are missing required data. Cannot generate diagram.'],
    ['rows without wire IDs', MAPPING, [wire('', 'J1', 'J2'), wire('\u0085\uFEFF', 'J1', 'J2')], 'Error: All rows are missing required data. Cannot generate diagram.'],
  ])('%s', (_, mapping, rows, error) => {
    expect(validate(rows, mapping)).toEqual({ success: false, error, isFatal: true });
  });

  it.each<[string, RawRow[], string]>([
    ['a boolean gauge', [wire('W1', 'J1', 'J2', { Gauge: true })], 'Validation Error [edges.0.data.gauge]: Invalid input'],
    ['a boolean gauge on a later wire', [wire('W1', 'J1', 'J2', { 'From PN': 42 }), wire('W2', 'J1', 'J3', { Gauge: false })], 'Validation Error [edges.1.data.gauge]: Invalid input'],
  ])('workbook values: %s', (_, rows, error) => {
    expect(validate(rows)).toEqual({ success: false, error, isFatal: true });
  });

  // Every text field of the graph takes a workbook's numbers and booleans in their text form.
  const TEXT_FIELDS = ['From PN', 'To PN', 'From Desc', 'To Desc', 'Color', 'Type', 'Name', 'From Term', 'To Term'];
  it.each(TEXT_FIELDS.flatMap((header) => [1897016, 2.5, 0, true, false].map((value) => [header, value] as const)))(
    'workbook values: %s held as %j is accepted and kept as read',
    (header, value) => {
      const mapping: ColumnMapping = { ...MAPPING, Signal_Name: 'Name' };
      const key = Object.keys(mapping).find((k) => mapping[k] === header)!;
      const rows = [wire('W1', 'J1', 'J2'), wire('W2', 'J3', 'J1', { [header]: value })];
      const result = accepted(validate(rows, mapping));
      expect(result.validRows.map((row) => row[key])).toEqual([undefined, value]);
    },
  );

  it('a workbook with numeric part numbers imports the same graph as its CSV', () => {
    const sheet = (pn: (n: number) => string | number): RawRow[] => [
      wire('W1', 'J1', 'J2', { 'From PN': pn(1897016), 'To PN': pn(12124075), 'From Term': pn(7), Gauge: 18 }),
      wire('W2', 'J2', 'J3', { 'From PN': pn(12124075), 'To PN': pn(2.5) }),
    ];
    const graphOf = (rows: RawRow[]) => {
      const { nodes, edges } = buildHarnessGraph(accepted(validate(rows)).validRows, {
        viewerMode: false,
        columnMapping: MAPPING,
        rawHeaders: [],
        remembered: new Map(),
      });
      return {
        nodes: nodes.map((n) => [n.id, valueText(n.data.partNumber as RawValue)]),
        edges: edges.map((e) => [e.id, e.source, e.target, valueText(e.data?.sourceTerminalPn ?? '')]),
      };
    };
    const workbook = graphOf(sheet((n) => n));
    expect(workbook).toEqual(graphOf(sheet(String)));
    expect(workbook.nodes).toEqual([['J1', '1897016'], ['J2', '12124075'], ['J3', '2.5']]);
  });

  it('accepts numbers where the graph allows them and never refuses text', () => {
    expect(validate([wire('W1', 'J1', 'J2', { Gauge: 18, 'From Pin': 3, 'From PN': 'true', Color: '5' })]).success).toBe(true);
  });

  it.each([
    ['edges.0.id', 'Wire/Circuit ID'],
    ['edges.0.source', 'FROM ID'],
    ['edges.0.data.sourceTerminalPn', 'FROM ID'],
    ['edges.3.data.targetTerminalPn', 'TO ID'],
    ['nodes.0.id', 'nodes.0.id'],
    ['nodes.2.data.partNumber', 'nodes.2.data.partNumber'],
    ['edges.0.data.signal.type', 'edges.0.data.signal.type'],
  ])('names the issue at %s "%s"', (path, name) => {
    expect(validationFieldName(path)).toBe(name);
  });
});

describe('processAndValidateData selection', () => {
  it.each<[string, RawRow, boolean]>([
    ['an ID of N/A is present', wire('N/A', 'J1', 'J2'), true],
    ['one no-connect end', wire('W1', 'J1', 'NC'), true],
    ['nc and padded n/a', wire('W1', 'nc', ' n/a '), false],
    ['None and empty', wire('W1', 'None', ''), false],
    ['absent ends', { Wire: 'W1' }, false],
    ['a numeric ID 0 is present', { Wire: 0, From: 'J1', To: 'J2' }, true],
  ])('%s', (_, row, survives) => {
    const result = accepted(validate([row, wire('W9', 'J8', 'J9')]));
    expect(result.validRows.length).toBe(survives ? 2 : 1);
    expect(result.excludedCount).toBe(survives ? 0 : 1);
  });

  it('does not count empty rows as excluded', () => {
    const result = accepted(validate([wire('W1', 'J1', 'J2'), {}, { Wire: null, Notes: '  ' }, wire('W2', 'NC', 'NC')]));
    expect(result.excludedCount).toBe(1);
    expect(result.validRows.map((r) => r.ID)).toEqual(['W1']);
  });
});

describe('mapped rows', () => {
  it('keeps raw keys and values, then adds mapped keys in mapping order, text upper-cased', () => {
    const raw: RawRow = { Notes: 'keep me', To: 'j2', ID: 'raw id', Wire: 'straße', From: 12, Signal_Name: 'raw name' };
    const mapping: ColumnMapping = { To_ID: 'To', ID: 'Wire', From_ID: 'From', Wire_color: 'Colour', Signal_Name: '' };
    const [row] = accepted(processAndValidateData([raw], mapping, STRICTLY_REQUIRED_KEYS)).validRows;
    expect(Object.keys(row)).toEqual(['Notes', 'To', 'ID', 'Wire', 'From', 'Signal_Name', 'To_ID', 'From_ID', 'Wire_color']);
    expect(row).toMatchObject({ Notes: 'keep me', To: 'j2', ID: 'STRASSE', Wire: 'straße', From: 12, To_ID: 'J2', From_ID: 12, Signal_Name: 'raw name' });
    expect('Wire_color' in row && row.Wire_color === undefined).toBe(true);
    expect(JSON.parse(JSON.stringify(row))).not.toHaveProperty('Wire_color');
  });

  it('copies a "__proto__" header as an own key, as a parsed sheet row holds it', () => {
    const raw = JSON.parse('{"__proto__":"x","Wire":"W1","From":"J1","To":"J2"}') as RawRow;
    const mapping: ColumnMapping = { ID: 'Wire', From_ID: 'From', To_ID: 'To' };
    const [row] = accepted(processAndValidateData([raw], mapping, STRICTLY_REQUIRED_KEYS)).validRows;
    expect(Object.keys(row)).toEqual(['__proto__', 'Wire', 'From', 'To', 'ID', 'From_ID', 'To_ID']);
    expect(Object.getPrototypeOf(row)).toBe(Object.prototype);
  });

  it('reads mapped headers as own keys only', () => {
    const [row] = accepted(validate([wire('W1', 'J1', 'J2')], { ...MAPPING, Signal_Name: '__proto__' })).validRows;
    expect(row.Signal_Name).toBeUndefined();
  });
});

describe('inconsistencies', () => {
  const pn = (...values: (string | number)[]) => values.map((value, i) => wire(`W${i}`, 'J1', 'J2', { 'From PN': value }));

  it.each<[string, RawRow[], number]>([
    ['A, B, B', pn('A', 'B', 'B'), 2],
    ['empty, A, B', pn('', 'A', 'B'), 1],
    ['a and A are one value', pn('a', 'A'), 0],
    ['text 5 then number 5 differ in kind', pn('5', 5), 1],
    ['FROM and TO share one record', [wire('W1', 'J1', 'J2', { 'From PN': 'A' }), wire('W2', 'J3', 'J1', { 'To PN': 'B' })], 1],
    ['descriptions count on their own', [wire('W1', 'J1', 'J2', { 'From Desc': 'x', 'From PN': 'A' }), wire('W2', 'J1', 'J2', { 'From Desc': 'y', 'From PN': 'B' })], 2],
    ['padded designators are others', [wire('W1', 'J1', 'J2', { 'From PN': 'A' }), wire('W2', 'J1 ', 'J2', { 'From PN': 'B' })], 0],
  ])('%s', (_, rows, count) => {
    expect(accepted(validate(rows)).inconsistencies).toBe(count);
  });
});
