import type { RawValue } from '../records/types';
import { isBlankValue, valueText } from '../records/values';

/** A Data Panel cell: the value's text, "-" for a blank value. */
export function cellText(value: RawValue | undefined): string {
  return isBlankValue(value) ? '-' : valueText(value);
}
