// A text taken from a file (a column name, a sheet name) shown inside a
// message: a long one would swamp the message and the box that shows it.

export const MESSAGE_NAME_CHARS = 200;

/** At most `maxChars` characters: a longer text is cut between characters and ends in "…". */
export function shortenForMessage(text: string, maxChars: number = MESSAGE_NAME_CHARS): string {
  if (maxChars <= 0) return '';
  let characters = 0;
  let cut = 0; // where the last character that fits beside "…" ends
  for (let i = 0; i < text.length; i += (text.codePointAt(i) ?? 0) > 0xffff ? 2 : 1) {
    if (characters === maxChars - 1) cut = i;
    if (++characters > maxChars) return `${text.slice(0, cut)}…`;
  }
  return text;
}
