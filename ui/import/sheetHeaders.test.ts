import { describe, expect, it } from 'vitest';
import type { RawRow } from '../records/types';
import { sheetHeaders } from './sheetHeaders';

describe('sheetHeaders', () => {
  it.each<[string, RawRow[], string[]]>([
    ['no rows', [], []],
    ['one row', [{ A: 1, B: 2 }], ['A', 'B']],
    ['a short first record keeps the later columns', [{ A: 1 }, { A: 2, B: 3, C: 4 }], ['A', 'B', 'C']],
    ['first-seen order across rows', [{ B: 1 }, { A: 1, B: 2 }, { C: 1, A: 2 }], ['B', 'A', 'C']],
  ])('%s', (_, rows, headers) => {
    expect(sheetHeaders(rows)).toEqual(headers);
  });
});
