// Reading one cell of a sheet row: by own key only (a header such as
// "__proto__" must not reach the prototype), and its trimmed text form.
import { valueText, type RawRow, type RawValue } from '../stores/records';

export function cellValue(row: RawRow, header: string): RawValue | undefined {
  return Object.hasOwn(row, header) ? row[header] : undefined;
}

// Unicode white space (U+0085 included, which String.prototype.trim keeps)
// and the byte-order mark.
const EDGE_WHITE_SPACE = /^[\s\u0085]+|[\s\u0085]+$/g;

export function trimWhiteSpace(text: string): string {
  return text.replace(EDGE_WHITE_SPACE, '');
}

/** The trimmed text form of a value; absent and null give "". */
export function cellText(value: RawValue | undefined): string {
  if (value === undefined || value === null) return '';
  return trimWhiteSpace(valueText(value));
}

/** Missing: absent, null, or a text form that is empty once trimmed. */
export function isMissingValue(value: RawValue | undefined): boolean {
  return cellText(value) === '';
}
