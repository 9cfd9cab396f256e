// The project file: both stores' saved members as indented JSON, members in
// a fixed order. Reading it back is loadProjectText's.
import { useAppStore } from '../stores/appStore';
import { useHarnessStore, type HarnessState } from '../stores/harnessStore';
import type { AppState } from '../stores/appStore';
import type { HarnessNode } from '../records/types';

export const PROJECT_VERSION = 1;
export const PROJECT_EXTENSION = 'qnl';
export const PROJECT_FILTER = { name: 'Quarnel Project', extensions: [PROJECT_EXTENSION] };

export interface ProjectNodeEntry {
  id: string;
  position: { x: number; y: number };
  expanded: boolean;
  selected: boolean;
}

export type ProjectAppState = Pick<AppState, 'phase' | 'rawHeaders' | 'rawRows' | 'columnMapping'>;

/** The saved view of the harness: the store's members, nodes as layout entries. */
export type ProjectHarnessState = { nodes: ProjectNodeEntry[] } & Pick<
  HarnessState,
  | 'edges'
  | 'rawRows'
  | 'activeFilters'
  | 'allSignalTypes'
  | 'allColumns'
  | 'visibleColumns'
  | 'edgeLabelToggles'
  | 'searchQuery'
  | 'singleLineMode'
  | 'isNodesLocked'
  | 'selectedRowId'
>;

export interface ProjectFile {
  version: typeof PROJECT_VERSION;
  appState: ProjectAppState;
  harnessState: ProjectHarnessState;
}

export function nodeEntry(node: HarnessNode): ProjectNodeEntry {
  return {
    id: node.id,
    position: node.position,
    expanded: node.data.expanded ?? false,
    selected: node.selected ?? false,
  };
}

/** Both stores as they are now, in the file's member order. */
export function projectDocument(): ProjectFile {
  const app = useAppStore.getState();
  const harness = useHarnessStore.getState();
  return {
    version: PROJECT_VERSION,
    appState: {
      phase: app.phase,
      rawHeaders: app.rawHeaders,
      rawRows: app.rawRows,
      columnMapping: app.columnMapping,
    },
    harnessState: {
      nodes: harness.nodes.map(nodeEntry),
      edges: harness.edges,
      rawRows: harness.rawRows,
      activeFilters: harness.activeFilters,
      allSignalTypes: harness.allSignalTypes,
      allColumns: harness.allColumns,
      visibleColumns: harness.visibleColumns,
      edgeLabelToggles: harness.edgeLabelToggles,
      searchQuery: harness.searchQuery,
      singleLineMode: harness.singleLineMode,
      isNodesLocked: harness.isNodesLocked,
      selectedRowId: harness.selectedRowId,
    },
  };
}

/** The project text of both stores: two-space indented JSON, LF line ends, no final line end. */
export function serializeProject(): string {
  return JSON.stringify(projectDocument(), null, 2);
}

/**
 * The same document without white space, as Save sends it: the host writes it
 * indented, byte for byte serializeProject's text (writeTextFile's `json`).
 * The page's indenting stringify takes twice as long, and the bridge carries a third less.
 */
export function compactProjectText(): string {
  return JSON.stringify(projectDocument());
}
