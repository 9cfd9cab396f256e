// The words for row values: empty, blank, set, a value's text, and the
// no-connect test every end of a wire goes through.

/** Absent, null or the empty text. */
export function isEmptyValue(value: unknown): boolean {
  return value === undefined || value === null || value === '';
}

/** Empty, the number 0, not-a-number or false. */
export function isBlankValue(value: unknown): boolean {
  return isEmptyValue(value) || value === 0 || value === false || (typeof value === 'number' && Number.isNaN(value));
}

export function isSetValue(value: unknown): boolean {
  return !isBlankValue(value);
}

/**
 * A text unchanged, a number in its shortest round-trip form (JavaScript's own
 * number-to-text gives exactly that), true/false as words; nothing else has a text.
 */
export function valueText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return '';
}

// Unicode white space: `\s` covers all of it except U+0085 (NEXT LINE); it
// also covers the byte-order mark, which the no-connect test must drop.
const EDGE_WHITE_SPACE = /^[\s\u0085]+|[\s\u0085]+$/g;

/** Trims Unicode white space (line breaks, U+0085 and the byte-order mark included). */
export function trimWhiteSpace(text: string): string {
  return text.replace(EDGE_WHITE_SPACE, '');
}

const NO_CONNECT_WORDS = new Set(['', 'N/A', 'N.C.', 'N/C', 'NC', 'NONE']);

export function isNoConnect(value: unknown): boolean {
  if (value === null || value === undefined) return true;
  return NO_CONNECT_WORDS.has(trimWhiteSpace(valueText(value)).toUpperCase());
}

/** A set designator that names a connector, not a no-connect. */
export function isConnectedDesignator(value: unknown): boolean {
  return isSetValue(value) && !isNoConnect(value);
}
