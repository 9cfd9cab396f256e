// Horizontal offsets of the wires' vertical runs: wires between the same two
// connectors stand side by side; a lone wire is spread by a hash of its id.
import type { WireEdge, WireEdgeData } from '../records/types';

const PARALLEL_SPACING = 20;
const LONE_SPREAD = 160;
const LONE_SHIFT = 80;

/** Group key: both ends sorted by code units, joined by "-" (not escaped). */
export function wireGroupKey(source: string, target: string): string {
  return source < target ? `${source}-${target}` : `${target}-${source}`;
}

/**
 * h ← c + (int32(32·h) − h) over the id's code units. Only the product is
 * brought into 32 bits; h itself is a whole number that may leave that range
 * (doubles are exact here for any id shorter than about 10^5 units).
 */
export function loneWireHash(id: string): number {
  let h = 0;
  for (let i = 0; i < id.length; i++) h = id.charCodeAt(i) + (((32 * h) | 0) - h);
  return h;
}

export function loneWireOffset(id: string): number {
  return (Math.abs(loneWireHash(id)) % LONE_SPREAD) - LONE_SHIFT;
}

export function assignParallelOffsets(wires: readonly WireEdge[]): WireEdge[] {
  const groups = new Map<string, string[]>();
  const keys = wires.map((w) => {
    const key = wireGroupKey(w.source, w.target);
    const ids = groups.get(key);
    if (ids) ids.push(w.id);
    else groups.set(key, [w.id]);
    return key;
  });
  // Position of each id's first entry in its sorted group.
  const firstPlace = new Map<string, Map<string, number>>();
  for (const [key, ids] of groups) {
    ids.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    const places = new Map<string, number>();
    ids.forEach((id, i) => {
      if (!places.has(id)) places.set(id, i);
    });
    firstPlace.set(key, places);
  }
  return wires.map((w, k) => {
    const n = groups.get(keys[k])!.length;
    const parallelOffset =
      n > 1 ? (firstPlace.get(keys[k])!.get(w.id)! - (n - 1) / 2) * PARALLEL_SPACING : loneWireOffset(w.id);
    const data: WireEdgeData = { ...(w.data ?? { signal: {} }), parallelOffset };
    return {
      id: w.id,
      source: w.source,
      target: w.target,
      sourceHandle: w.sourceHandle,
      targetHandle: w.targetHandle,
      type: 'manhattan',
      data,
    };
  });
}
