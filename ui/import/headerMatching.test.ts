import { describe, expect, it } from 'vitest';
import { levenshteinDistance, scoreHeaderMatches, similarityRatio, tokenizeHeader } from './headerMatching';
import { SCORED_FIELDS } from './mappingFields';

function scoreOf(key: string, header: string): number {
  const field = SCORED_FIELDS.find((f) => f.key === key);
  if (!field) throw new Error(`no field ${key}`);
  return scoreHeaderMatches(field.key, field.aliases, [header])[0].score;
}

describe('scoreHeaderMatches', () => {
  it.each([
    ['ID', 'Wire ID', 100],
    ['ID', 'Wire/Circuit ID', 95],
    ['ID', 'Wire Size', 80],
    ['ID', 'From ID', 14],
    ['From_ID', 'From', 92],
    ['From_ID', 'From Designator', 66],
    ['From_ID', 'FROM-ID', 100],
    ['From_ID', 'To ID', 7],
    ['To_ID', 'To', 60],
    ['To_ID', 'To Designator', 55],
    ['From_Terminal_PN', 'From Connector PN', 90],
    ['From_Terminal_PN', 'From Contact PN', 60],
    ['From_Cavity', 'From PN', 51],
    ['Signal_Name', 'Net Name', 96],
    ['Wire_gauge', 'Wire Size', 80],
    ['Wire_color', 'Wire Colour', 90],
    ['Wire_color', 'Wire Color', 100],
    ['Signal_Type', 'Signal Type', 95],
    ['Wire_length', 'Wire PN', 50],
  ])('%s against "%s" scores %i', (key, header, score) => {
    expect(scoreOf(key, header)).toBe(score);
  });

  it('replaces the base for a header equal to the key in another case with 98, exactly equal with 100', () => {
    expect(scoreOf('Wire_color', 'wire_color')).toBe(98);
    expect(scoreOf('Wire_color', 'Wire_color')).toBe(100);
    expect(scoreOf('From_ID', 'from_id')).toBeGreaterThanOrEqual(98);
  });

  it('scales a header with words of both sides by 0.1 for FROM and TO keys alike', () => {
    const both = 'From To PN';
    expect(scoreOf('From_Connector_PN', both)).toBeLessThan(15);
    expect(scoreOf('To_Connector_PN', both)).toBeLessThan(15);
  });

  it('gives an empty normalised header no containment match', () => {
    expect(scoreOf('Wire_color', ' _-')).toBe(0);
  });

  it('sorts best first and keeps header order among equal scores', () => {
    const matches = scoreHeaderMatches('Wire_color', ['color', 'colour'], ['Zzz', 'Colour', 'Qqq', 'Color']);
    expect(matches.map((m) => m.header)).toEqual(['Colour', 'Color', 'Zzz', 'Qqq']);
    expect(matches[0].score).toBe(95);
  });
});

describe('edit distance and words', () => {
  it.each([
    ['', 'abc', 3],
    ['abc', '', 3],
    ['kitten', 'sitting', 3],
    ['ab', 'ba', 2],
    ['A', 'a', 1],
  ])('levenshteinDistance(%j, %j) = %i', (a, b, d) => {
    expect(levenshteinDistance(a, b)).toBe(d);
  });

  it('treats two empty texts as equal', () => {
    expect(similarityRatio('', '')).toBe(1);
  });

  it.each([
    ['fromID', ['from', 'id']],
    ['FROMConn', ['fromconn']],
    ['Wire/Circuit ID', ['wire', 'circuit', 'id']],
    ['SideA', ['side', 'a']],
    ['sidea', ['sidea']],
    ['Größe', ['gr', 'e']],
    ['  ', []],
  ])('tokenizeHeader(%j)', (text, words) => {
    expect(tokenizeHeader(text)).toEqual(words);
  });
});
