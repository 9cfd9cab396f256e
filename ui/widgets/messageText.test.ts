import { describe, expect, it } from 'vitest';
import { MESSAGE_NAME_CHARS, shortenForMessage } from './messageText';

describe('shortenForMessage', () => {
  it.each([
    ['', 5, ''],
    ['abcde', 5, 'abcde'],
    ['abcdef', 5, 'abcd…'],
    ['ab', 1, '…'],
    // A character outside the basic plane is two code units and one character: never split.
    ['😀😀😀😀😀', 5, '😀😀😀😀😀'],
    ['😀😀😀😀😀😀', 5, '😀😀😀😀…'],
    ['abc😀x', 4, 'abc…'],
  ])('%j in %i characters is %j', (text, max, shown) => {
    expect(shortenForMessage(text, max)).toBe(shown);
  });

  it('cuts a 1.6 MB column name to the bound', () => {
    const shown = shortenForMessage('x'.repeat(1_600_000));
    expect(Array.from(shown)).toHaveLength(MESSAGE_NAME_CHARS);
    expect(shown.endsWith('x…')).toBe(true);
  });
});
