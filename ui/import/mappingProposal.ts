// The mapping screen's automatic proposal: each field gets its best-scoring
// header above 50, best scores first, each header at most once.
import { scoreHeaderMatches, type HeaderMatch } from './headerMatching';
import { SCORED_FIELDS, STRICTLY_REQUIRED_KEYS, type ColumnMapping } from './mappingFields';

/** A header matches a field only above this score. */
export const MATCH_THRESHOLD = 50;

export type MatchLists = Record<string, HeaderMatch[]>;

export interface MappingProposal {
  matchLists: MatchLists;
  /** Keys in the order in which they were given. */
  mapping: ColumnMapping;
  /** None of the required fields found a header. */
  missingRequired: boolean;
}

export function computeMatchLists(headers: readonly string[]): MatchLists {
  const lists: MatchLists = {};
  for (const field of SCORED_FIELDS) lists[field.key] = scoreHeaderMatches(field.key, field.aliases, headers);
  return lists;
}

export function proposeMapping(headers: readonly string[]): MappingProposal {
  const matchLists = computeMatchLists(headers);
  const candidates: { key: string; match: HeaderMatch }[] = [];
  for (const field of SCORED_FIELDS) {
    for (const match of matchLists[field.key]) {
      if (match.score > MATCH_THRESHOLD) candidates.push({ key: field.key, match });
    }
  }
  candidates.sort((a, b) => b.match.score - a.match.score);

  const mapping: ColumnMapping = {};
  const usedHeaders = new Set<string>();
  for (const { key, match } of candidates) {
    if (Object.hasOwn(mapping, key) || usedHeaders.has(match.header)) continue;
    mapping[key] = match.header;
    usedHeaders.add(match.header);
  }
  const missingRequired = STRICTLY_REQUIRED_KEYS.every((field) => !Object.hasOwn(mapping, field.key));
  return { matchLists, mapping, missingRequired };
}

/** Headers that are no non-empty value of the mapping, in header order. */
export function unmappedHeaders(headers: readonly string[], mapping: ColumnMapping): string[] {
  const used = new Set(Object.values(mapping).filter((header) => header !== ''));
  return headers.filter((header) => !used.has(header));
}

/** A header mapped to more than one key (every key counts, Wire_length too). */
export function isDuplicateMapping(mapping: ColumnMapping, header: string): boolean {
  if (header === '') return false;
  return Object.values(mapping).filter((value) => value === header).length > 1;
}
