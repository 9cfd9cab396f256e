import { describe, expect, it } from 'vitest';
import { isDuplicateMapping, proposeMapping, unmappedHeaders } from './mappingProposal';

// The example netlist's 20 headers in the reader's key order (ascending bytes).
const EXAMPLE_HEADERS = [
  'Wire/Circuit ID', 'From Designator', 'FROM Description', 'From Connector PN', 'From Cavity',
  'From Contact PN', 'From Accessory', 'To Designator', 'TO Description', 'To Connector PN',
  'To Cavity', 'To Contact PN', 'To Accessory', 'Twisted With', 'Net Name',
  'Signal Type (For Filtering)', 'Wire Color', 'Wire Size', 'Wire PN', 'Notes',
].sort();

describe('proposeMapping', () => {
  it('maps the example netlist in the order of its choices and leaves four chips', () => {
    const { mapping, missingRequired, matchLists } = proposeMapping(EXAMPLE_HEADERS);
    expect(Object.entries(mapping)).toEqual([
      ['Wire_color', 'Wire Color'],
      ['Twisted_With', 'Twisted With'],
      ['From_Description', 'FROM Description'],
      ['From_Connector_PN', 'From Connector PN'],
      ['From_Cavity', 'From Cavity'],
      ['To_Description', 'TO Description'],
      ['To_Connector_PN', 'To Connector PN'],
      ['To_Cavity', 'To Cavity'],
      ['Signal_Name', 'Net Name'],
      ['ID', 'Wire/Circuit ID'],
      ['Wire_gauge', 'Wire Size'],
      ['Signal_Type', 'Signal Type (For Filtering)'],
      ['From_ID', 'From Designator'],
      ['From_Terminal_PN', 'From Contact PN'],
      ['To_Terminal_PN', 'To Contact PN'],
      ['To_ID', 'To Designator'],
    ]);
    expect(matchLists.Wire_length.find((m) => m.header === 'Wire PN')?.score).toBe(50);
    expect(missingRequired).toBe(false);
    expect(unmappedHeaders(EXAMPLE_HEADERS, mapping)).toEqual(['From Accessory', 'Notes', 'To Accessory', 'Wire PN']);
    expect(Object.keys(matchLists)).toHaveLength(17);
  });

  it('gives a header to the field that scores it highest only after better claims are settled', () => {
    const headers = ['Wire ID', 'From', 'From Pin', 'To', 'To Pin', 'Color', 'Gauge', 'Length', 'Signal', 'From PN', 'To PN'];
    const { mapping, matchLists } = proposeMapping(headers);
    expect(mapping.From_ID).toBe('From');
    expect(mapping.From_Connector_PN).toBe('From PN');
    expect(mapping.From_Cavity).toBe('From Pin');
    const fromScore = (key: string) => matchLists[key].find((m) => m.header === 'From')?.score;
    expect([fromScore('From_ID'), fromScore('From_Connector_PN'), fromScore('From_Cavity')]).toEqual([92, 92, 91]);
  });

  it('maps the halves of split columns', () => {
    const { mapping } = proposeMapping(['Wire', 'Source_ID', 'Source_Cavity', 'Target_ID', 'Target_Cavity']);
    expect(mapping).toMatchObject({
      From_ID: 'Source_ID',
      To_ID: 'Target_ID',
      ID: 'Wire',
      From_Cavity: 'Source_Cavity',
      To_Cavity: 'Target_Cavity',
    });
  });

  it.each([
    [['Qqq', 'Zzz'], true, 0],
    [['Wire ID', 'Qqq'], false, 1],
  ])('headers %j: notice %s, %i keys', (headers, notice, keyCount) => {
    const { mapping, missingRequired } = proposeMapping(headers);
    expect(missingRequired).toBe(notice);
    expect(Object.keys(mapping)).toHaveLength(keyCount);
  });
});

describe('mapping words', () => {
  it('counts a header under two keys as a duplicate, Wire_length included', () => {
    const mapping = { ID: 'A', Wire_length: 'A', From_ID: 'B', To_ID: '' };
    expect(isDuplicateMapping(mapping, 'A')).toBe(true);
    expect(isDuplicateMapping(mapping, 'B')).toBe(false);
    expect(isDuplicateMapping({ ID: '', To_ID: '' }, '')).toBe(false);
    expect(unmappedHeaders(['A', 'B', 'C'], mapping)).toEqual(['C']);
  });
});
