import type { RawRow } from '../records/types';

/**
 * The sheet's headers: every key of every row, in first-seen order. A CSV whose
 * first record is shorter than its header record leaves later columns out of row 0.
 */
export function sheetHeaders(rows: readonly RawRow[]): string[] {
  const seen = new Set<string>();
  for (const row of rows) for (const key of Object.keys(row)) seen.add(key);
  return [...seen];
}
