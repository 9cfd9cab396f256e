// Wire edges from rows: one edge per row whose two ends are connected, ids
// made unique in list order, and the signal types the wires carry.
import type { MappedRow, RawValue, WireEdge } from './types';
import { isEmptyValue, isSetValue, valueText } from './values';

const BLANK_ID_BASE = 'wire';

function optionalText(value: RawValue | undefined): string | undefined {
  return isEmptyValue(value) ? undefined : valueText(value);
}

/**
 * Ids made unique in list order. The first wire with an id keeps it; a repeat
 * takes `<base>_<k>` with the next k for its base that no wire of the list
 * holds (the base of the empty id is "wire").
 */
export function makeWireIdsUnique(ids: readonly string[]): string[] {
  const taken = new Set(ids);
  const kept = new Set<string>();
  const nextSuffix = new Map<string, number>();
  return ids.map((id) => {
    if (!kept.has(id)) {
      kept.add(id);
      return id;
    }
    const base = id === '' ? BLANK_ID_BASE : id;
    let k = nextSuffix.get(base) ?? 1;
    while (taken.has(`${base}_${k}`)) k++;
    const unique = `${base}_${k}`;
    taken.add(unique);
    nextSuffix.set(base, k + 1);
    return unique;
  });
}

/** The wires with their ids made unique by that rule; a wire whose id stays is the same object. */
export function withUniqueWireIds(wires: readonly WireEdge[]): WireEdge[] {
  const ids = makeWireIdsUnique(wires.map((w) => w.id));
  return wires.map((w, i) => (w.id === ids[i] ? w : { ...w, id: ids[i] }));
}

export function wireFromRow(row: MappedRow): WireEdge {
  return {
    id: isEmptyValue(row.ID) ? '' : valueText(row.ID),
    source: valueText(row.From_ID),
    target: valueText(row.To_ID),
    sourceHandle: optionalText(row.From_Cavity),
    targetHandle: optionalText(row.To_Cavity),
    type: 'manhattan',
    data: {
      gauge: row.Wire_gauge,
      color: row.Wire_color,
      twistedWith: optionalText(row.Twisted_With),
      wireLength: optionalText(row.Wire_length),
      signal: { type: row.Signal_Type, name: row.Signal_Name },
      sourceTerminalPn: row.From_Terminal_PN,
      targetTerminalPn: row.To_Terminal_PN,
    },
  };
}

/** Distinct set signal types in the order of their first wire (5 and "5" are two). */
export function collectSignalTypes(edges: readonly WireEdge[]): RawValue[] {
  const seen = new Set<RawValue>();
  for (const edge of edges) {
    const type = edge.data?.signal.type;
    if (type !== undefined && isSetValue(type)) seen.add(type);
  }
  return [...seen];
}
