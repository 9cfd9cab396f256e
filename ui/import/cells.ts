// Reading one cell of a sheet row: by own key only (a header such as
// "__proto__" must not reach the prototype), and its trimmed text form.
import type { RawRow, RawValue } from '../records/types';
import { trimWhiteSpace, valueText } from '../records/values';

export function cellValue(row: RawRow, header: string): RawValue | undefined {
  return Object.hasOwn(row, header) ? row[header] : undefined;
}

/** The trimmed text form of a value; absent and null give "". */
export function cellText(value: RawValue | undefined): string {
  return trimWhiteSpace(valueText(value));
}

/** Missing: absent, null, or a text form that is empty once trimmed. */
export function isMissingValue(value: RawValue | undefined): boolean {
  return cellText(value) === '';
}
