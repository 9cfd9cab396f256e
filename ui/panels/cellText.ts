import type { RawValue } from '../stores/records';
import { isBlankValue, valueText } from '../stores/records';

/** A Data Panel cell: the value's text, "-" for a blank value. */
export function cellText(value: RawValue | undefined): string {
  return isBlankValue(value) ? '-' : valueText(value);
}
