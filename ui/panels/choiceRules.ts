import type { EdgeLabelToggles } from '../stores/records';

// What "All" sets in the wire annotations ("Clear" sets the store's NO_EDGE_LABELS).

export function allEdgeLabels(): EdgeLabelToggles {
  return { gauge: true, color: true, length: true, twisted: true };
}
