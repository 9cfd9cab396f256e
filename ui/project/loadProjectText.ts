// A project text read from a file goes into both stores: checked whole first,
// so a refused file changes nothing.
import { useAppStore } from '../stores/appStore';
import { withUniqueWireIds } from '../records/wireEdges';
import { useHarnessStore } from '../stores/harnessStore';
import { buildConnectorNodes } from '../records/connectorNodes';
import type { HarnessNode, WireEdge } from '../records/types';
import { checkProject } from './projectCheck';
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
  return buildConnectorNodes(state.rawRows).map((node) => {
    const entry = entries.get(node.id);
    return {
      ...node,
      position: entry ? entry.position : { x: 0, y: 0 },
      selected: entry?.selected ?? false,
      data: { ...node.data, expanded: entry?.expanded ?? false },
    };
  });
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
  let project;
  try {
    project = checkProject(JSON.parse(text));
  } catch (error) {
    showLoadFailed(error);
    return;
  }
  const { harness } = project;
  useAppStore.setState({
    phase: project.phase,
    rawHeaders: project.rawHeaders,
    rawRows: project.rawRows,
    columnMapping: project.columnMapping,
  });
  useAppStore.getState().setCurrentProjectPath(path);
  markPathOwned(path);

  // The undo history belongs to the harness before the load.
  if (!harness) {
    useHarnessStore.setState({ pastLayouts: [], futureLayouts: [] });
    return;
  }
  const nodes = loadedNodes(harness);
  useHarnessStore.setState({ ...harness, nodes, edges: loadedEdges(harness.edges, nodes), pastLayouts: [], futureLayouts: [] });
  setTimeout(() => useHarnessStore.getState().triggerFitView(), FIT_AFTER_LOAD_MS);
}
