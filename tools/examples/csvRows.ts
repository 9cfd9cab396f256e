// A CSV text read into rows the way the host's reader answers parse_spreadsheet:
// byte-order mark skipped, lines without characters and all-blank records
// dropped, no trimming, members in UTF-8 byte order of their names.
import Papa from 'papaparse';
import type { RawRow } from '../../ui/records/types';

const ALL_BLANK = /^[\s\u0085]*$/;

function byteOrder(a: string, b: string): number {
  return Buffer.compare(Buffer.from(a, 'utf8'), Buffer.from(b, 'utf8'));
}

export function readCsvRows(text: string): RawRow[] {
  const body = text.startsWith('\uFEFF') ? text.slice(1) : text;
  const records = Papa.parse<string[]>(body, { delimiter: ',', quoteChar: '"', escapeChar: '"', header: false, skipEmptyLines: false }).data;
  const nonEmpty = records.filter((record) => !(record.length === 1 && record[0] === ''));
  if (nonEmpty.length === 0) return [];
  const [headers, ...data] = nonEmpty;
  const rows: RawRow[] = [];
  for (const record of data) {
    if (record.every((field) => ALL_BLANK.test(field))) continue;
    const values = new Map<string, string>();
    record.slice(0, headers.length).forEach((field, i) => values.set(headers[i], field));
    const row: RawRow = {};
    for (const name of [...values.keys()].sort(byteOrder)) row[name] = values.get(name) ?? '';
    rows.push(row);
  }
  return rows;
}
