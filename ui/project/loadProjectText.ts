// A project text read from a file goes into both stores: checked whole first,
// so a refused file changes nothing.
import { useAppStore } from '../stores/appStore';
import { withUniqueWireIds } from '../records/wireEdges';
import { useHarnessStore } from '../stores/harnessStore';
import { buildConnectorNodes } from '../records/connectorNodes';
import type { HarnessNode, WireEdge } from '../records/types';
import { markStep } from '../export/exportTiming';
import { checkProject, type CheckedProject } from './projectCheck';
import type { ProjectHarnessState, ProjectNodeEntry } from './projectFile';

export const LOAD_FAILED_TEXT = 'Failed to load project file. It may be corrupted or from an older version.';
export const FIT_AFTER_LOAD_MS = 100;

// The path this page last loaded or saved: Save may write over that file only.
let ownedPath: string | null = null;

export function markPathOwned(path: string | null): void {
  ownedPath = path;
}

export function isPathOwned(path: string): boolean {
  return ownedPath === path;
}

/** The load's one message to the user. */
export function showLoadFailed(error: unknown): void {
  console.error('Failed to load project:', error);
  globalThis.alert(LOAD_FAILED_TEXT);
}

/** Nodes rebuilt from the rows, with the saved entries laid over them. */
function loadedNodes(state: ProjectHarnessState): HarnessNode[] {
  const entries = new Map<string, ProjectNodeEntry>();
  for (const entry of state.nodes) entries.set(entry.id, entry);
  // The rebuilt nodes are new objects of this load alone: they take the entries as they are.
  const nodes = buildConnectorNodes(state.rawRows);
  for (const node of nodes) {
    const entry = entries.get(node.id);
    if (entry) node.position = entry.position;
    node.selected = entry?.selected ?? false;
    node.data.expanded = entry?.expanded ?? false;
  }
  return nodes;
}

/**
 * Saved wires as they were, except those whose ends name no loaded connector;
 * a repeated id is made unique as the import does, so no two wires share one.
 */
function loadedEdges(edges: readonly WireEdge[], nodes: readonly HarnessNode[]): WireEdge[] {
  const ids = new Set(nodes.map((n) => n.id));
  const kept = edges.filter((e) => ids.has(e.source) && ids.has(e.target));
  if (kept.length < edges.length) console.warn(`Project: ${edges.length - kept.length} wires name no connector and were left out`);
  return withUniqueWireIds(kept);
}

export function loadProjectText(text: string, path: string): void {
  let project: CheckedProject;
  let start = performance.now();
  try {
    const parsed: unknown = JSON.parse(text);
    markStep('project', 'open-parse', start);
    start = performance.now();
    project = checkProject(parsed);
    markStep('project', 'open-check', start);
  } catch (error) {
    showLoadFailed(error);
    return;
  }
  const { harness } = project;
  start = performance.now();
  const nodes = harness ? loadedNodes(harness) : [];
  const edges = harness ? loadedEdges(harness.edges, nodes) : [];
  markStep('project', 'open-rebuild', start);

  start = performance.now();
  useAppStore.setState({
    phase: project.phase,
    rawHeaders: project.rawHeaders,
    rawRows: project.rawRows,
    columnMapping: project.columnMapping,
  });
  useAppStore.getState().setCurrentProjectPath(path);
  markPathOwned(path);
  // The undo history belongs to the harness before the load.
  useHarnessStore.setState(harness ? { ...harness, nodes, edges, pastLayouts: [], futureLayouts: [] } : { pastLayouts: [], futureLayouts: [] });
  markStep('project', 'open-stores', start);
  if (harness) setTimeout(() => useHarnessStore.getState().triggerFitView(), FIT_AFTER_LOAD_MS);
}
