// Scores how likely each sheet header holds a canonical field: a fuzzy
// comparison with the field's key and aliases, corrected by what the header's
// words say about the endpoint side and the kind of value.

/** One scored header; `score` is an integer from 0 to 100. */
export interface HeaderMatch {
  header: string;
  score: number;
}

export const DIRECTION_WORDS = {
  FROM: ['from', 'source', 'conn1', 'origin', 'start', 'src', 'sidea', 'p1'],
  TO: ['to', 'target', 'conn2', 'destination', 'end', 'dst', 'sideb', 'p2'],
} as const;

export const FIELD_KIND_WORDS = {
  ID: ['id', 'name', 'identifier', 'refdes', 'reference', 'designator'],
  PN: ['pn', 'part', 'partnumber', 'number', 'mfgpn'],
  CAVITY: ['cavity', 'pin', 'contact', 'term', 'terminal', 'pos', 'position'],
} as const;

/** Edit distance over UTF-16 code units: insert, delete and substitute cost 1. */
export function levenshteinDistance(a: string, b: string): number {
  if (a.length === 0) return b.length;
  if (b.length === 0) return a.length;
  // Two rows of the full table are enough to reach its last cell.
  let previous = new Array<number>(b.length + 1);
  let current = new Array<number>(b.length + 1);
  for (let j = 0; j <= b.length; j++) previous[j] = j;
  for (let i = 1; i <= a.length; i++) {
    current[0] = i;
    const ca = a.charCodeAt(i - 1);
    for (let j = 1; j <= b.length; j++) {
      current[j] =
        ca === b.charCodeAt(j - 1)
          ? previous[j - 1]
          : 1 + Math.min(previous[j - 1], current[j - 1], previous[j]);
    }
    [previous, current] = [current, previous];
  }
  return previous[b.length];
}

export function similarityRatio(a: string, b: string): number {
  const longest = Math.max(a.length, b.length);
  if (longest === 0) return 1;
  return (longest - levenshteinDistance(a, b)) / longest;
}

/** Lower-case words of a header: camel-case humps and non-alphanumerics split it. */
export function tokenizeHeader(text: string): string[] {
  return text
    .replace(/([a-z])([A-Z])/g, '$1 $2')
    .replace(/[^A-Za-z0-9]/g, ' ')
    .toLowerCase()
    .split(/\s+/)
    .filter((word) => word.length > 0);
}

// White space here is Unicode's (U+0085 included) plus the byte-order mark.
const NORMALISE_DROPPED = /[\s\u0085_-]/g;

function normaliseHeader(text: string): string {
  return text.toLowerCase().replace(NORMALISE_DROPPED, '');
}

function hasWordOf(words: readonly string[], list: readonly string[]): boolean {
  return words.some((word) => list.includes(word));
}

function scoreOne(key: string, lowerKey: string, normalisedKey: string, aliases: readonly string[], header: string): number {
  const h = normaliseHeader(header);

  let base = similarityRatio(h, normalisedKey) * 100;
  for (const alias of aliases) {
    base = Math.max(base, similarityRatio(h, alias) * 100);
    if (h.includes(alias) && alias.length > 3) {
      base = Math.max(base, 75 + (alias.length / h.length) * 10);
    } else if (alias.includes(h) && h.length > 3) {
      base = Math.max(base, 70 + (h.length / alias.length) * 10);
    }
  }

  const lowerHeader = header.toLowerCase();
  const isAlias = aliases.includes(h);
  if (header === key) base = 100;
  else if (lowerHeader === lowerKey) base = 98;
  else if (isAlias) base = 95;

  const words = tokenizeHeader(header);
  const hasFrom = hasWordOf(words, DIRECTION_WORDS.FROM);
  const hasTo = hasWordOf(words, DIRECTION_WORDS.TO);
  let direction = 1;
  if (lowerKey.startsWith('from')) {
    if (hasFrom) direction = 1.2;
    if (hasTo) direction = 0.1;
  } else if (lowerKey.startsWith('to')) {
    if (hasTo) direction = 1.2;
    if (hasFrom) direction = 0.1;
  }

  const hasId = hasWordOf(words, FIELD_KIND_WORDS.ID);
  const hasPn = hasWordOf(words, FIELD_KIND_WORDS.PN);
  const hasCavity = hasWordOf(words, FIELD_KIND_WORDS.CAVITY);
  let bonus = 0;
  let kindFactor = 1;
  if (lowerKey.includes('pn') || lowerKey.includes('part')) {
    if (hasPn) bonus += 15;
    if (hasCavity || hasId) kindFactor = 0.5;
  }
  if (lowerKey.includes('cavity') || lowerKey.includes('pin')) {
    if (hasCavity) bonus += 15;
    if (hasPn || hasId) kindFactor = 0.5;
  }
  if (key === 'ID' || lowerKey.includes('_id') || lowerKey.includes('name') || lowerKey.includes('desc')) {
    if (hasId) bonus += 15;
    if (hasPn || hasCavity) kindFactor = 0.5;
  }

  let score = Math.min(100, (base + bonus) * direction * kindFactor);
  if (key === 'ID' && (hasFrom || hasTo)) score *= 0.3;

  if (isAlias) score = Math.max(score, 95);
  if (lowerHeader === lowerKey) score = Math.max(score, 98);
  if (header === key) score = 100;

  return Math.round(score);
}

/** Every header scored against one field, best first; ties keep header order. */
export function scoreHeaderMatches(key: string, aliases: readonly string[], headers: readonly string[]): HeaderMatch[] {
  const lowerKey = key.toLowerCase();
  const normalisedKey = normaliseHeader(key);
  return headers
    .map((header) => ({ header, score: scoreOne(key, lowerKey, normalisedKey, aliases, header) }))
    .sort((a, b) => b.score - a.score);
}
