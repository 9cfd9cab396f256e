// Columns that join a connector designator and a cavity in one value (J1.3,
// X12:A): detection over the first rows, and the split into two columns.
import type { RawRow } from '../records/types';
import { isNoConnect } from '../records/values';
import { DIRECTION_WORDS, tokenizeHeader } from './headerMatching';
import { cellText, cellValue } from './cells';

export interface ConcatenatedColumn {
  column: string;
  sampleValues: string[];
  delimiter: '.' | ':';
}

export interface ColumnSplitResult {
  newHeaders: string[];
  newRows: RawRow[];
}

const SAMPLE_ROWS = 20;
const SAMPLE_VALUES = 5;
const MIN_PRESENT = 3;
const MIN_MATCH_RATIO = 0.6;
const COMBINED_SHAPE = /^[a-zA-Z][a-zA-Z0-9_-]*[.:][a-zA-Z0-9_-]+$/;

function isEndpointHeader(header: string): boolean {
  const words = tokenizeHeader(header);
  return words.some((word) => (DIRECTION_WORDS.FROM as readonly string[]).includes(word) || (DIRECTION_WORDS.TO as readonly string[]).includes(word));
}

export function detectConcatenatedColumns(headers: readonly string[], rows: readonly RawRow[]): ConcatenatedColumn[] {
  const sample = rows.slice(0, Math.min(SAMPLE_ROWS, rows.length));
  const found: ConcatenatedColumn[] = [];
  for (const header of headers) {
    if (!isEndpointHeader(header)) continue;
    let present = 0;
    let delimiter: '.' | ':' = '.';
    const matches: string[] = [];
    for (const row of sample) {
      const text = cellText(cellValue(row, header));
      if (text === '') continue;
      present++;
      if (!COMBINED_SHAPE.test(text)) continue;
      matches.push(text);
      delimiter = text.includes('.') ? '.' : ':';
    }
    if (present < MIN_PRESENT || matches.length / present < MIN_MATCH_RATIO) continue;
    const prefixes = new Set(matches.map((text) => text.split(/[.:]/, 1)[0]));
    if (prefixes.size >= matches.length) continue;
    found.push({ column: header, sampleValues: matches.slice(0, SAMPLE_VALUES), delimiter });
  }
  return found;
}

export function splitConcatenatedColumns(
  columns: readonly ConcatenatedColumn[],
  headers: readonly string[],
  rows: readonly RawRow[],
): ColumnSplitResult {
  const newHeaders = [...headers];
  const placed = columns
    .map((column) => ({ column, position: newHeaders.indexOf(column.column) }))
    .filter((entry) => entry.position >= 0)
    .sort((a, b) => b.position - a.position);

  for (const { column, position } of placed) {
    newHeaders.splice(position, 1, `${column.column}_ID`, `${column.column}_Cavity`);
  }

  const newRows = rows.map((row) => {
    const copy: RawRow = { ...row };
    for (const { column } of placed) {
      const text = cellText(cellValue(row, column.column));
      // A no-connect such as N.C. names no connector: it stays whole, without a cavity.
      const at = isNoConnect(text) ? -1 : text.indexOf(column.delimiter);
      const idPart = at < 0 ? text : text.slice(0, at);
      const cavityPart = at < 0 ? '' : text.slice(at + column.delimiter.length);
      delete copy[column.column];
      copy[`${column.column}_ID`] = idPart;
      copy[`${column.column}_Cavity`] = cavityPart;
    }
    return copy;
  });
  return { newHeaders, newRows };
}
