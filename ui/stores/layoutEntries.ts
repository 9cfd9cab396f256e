// Layout entries (id, position, expanded) taken from nodes and put back on
// them. Entries from outside (project files, local storage, the history) are
// checked one by one: a malformed entry is skipped, the rest still apply.
import { readLocal, NODE_POSITIONS_KEY } from './localStore';
import type { HarnessNode, LayoutEntry, LayoutSnapshot } from '../records/types';
import { valueText } from '../records/values';

export function snapshotOf(nodes: readonly HarnessNode[]): LayoutSnapshot {
  return nodes.map((node) => ({
    id: node.id,
    position: { x: node.position.x, y: node.position.y },
    expanded: node.data.expanded ?? false,
  }));
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** An entry with a text or number id and finite x and y, as a clean entry; otherwise null. */
export function readLayoutEntry(value: unknown): LayoutEntry | null {
  if (!isRecord(value)) return null;
  const { id, position } = value;
  if (typeof id !== 'string' && typeof id !== 'number') return null;
  if (!isRecord(position)) return null;
  const { x, y } = position;
  if (typeof x !== 'number' || typeof y !== 'number' || !Number.isFinite(x) || !Number.isFinite(y)) return null;
  return { id: valueText(id), position: { x, y }, expanded: value.expanded === true };
}

/** Well-formed entries by id text; of two entries with one id the later counts. */
export function indexLayoutEntries(list: unknown): Map<string, LayoutEntry> {
  const index = new Map<string, LayoutEntry>();
  if (!Array.isArray(list)) return index;
  for (const item of list) {
    const entry = readLayoutEntry(item);
    if (entry) index.set(entry.id, entry);
  }
  return index;
}

/** Nodes with an entry take its position and expansion; the others stay as they are. */
export function applyLayoutEntries(nodes: readonly HarnessNode[], index: ReadonlyMap<string, LayoutEntry>): HarnessNode[] {
  if (index.size === 0) return nodes.slice();
  return nodes.map((node) => {
    const entry = index.get(node.id);
    if (!entry) return node;
    return {
      ...node,
      position: { x: entry.position.x, y: entry.position.y },
      data: { ...node.data, expanded: entry.expanded },
    };
  });
}

/** The remembered node positions; missing or unreadable storage gives none. */
export function readRememberedPositions(): Map<string, LayoutEntry> {
  const text = readLocal(NODE_POSITIONS_KEY);
  if (text === null) return new Map();
  try {
    return indexLayoutEntries(JSON.parse(text));
  } catch {
    return new Map();
  }
}
