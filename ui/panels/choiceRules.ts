import { CANONICAL_FIELD_ORDER, type ColumnMapping, type EdgeLabelToggles } from '../stores/records';

// What the "All" and "Default" buttons of the side panel's sections set ("Clear"
// sets empty lists and the store's NO_EDGE_LABELS).

export function allEdgeLabels(): EdgeLabelToggles {
  return { gauge: true, color: true, length: true, twisted: true };
}

/** The headers the mapping gives the canonical keys, in canonical order, unmapped keys left out. */
export function defaultColumns(columnMapping: Readonly<Partial<ColumnMapping>>): string[] {
  const columns: string[] = [];
  for (const key of CANONICAL_FIELD_ORDER) {
    const header = columnMapping[key];
    if (typeof header === 'string' && header !== '') columns.push(header);
  }
  return columns;
}
