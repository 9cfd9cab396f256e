// Application-wide state that is not the harness graph: phase, raw sheet,
// mapping, remembered paths, interface flags, theme and the toast.
import { create } from 'zustand';
import { platform } from '../platform';
import { useHarnessStore } from './harnessStore';
import type { ColumnMapping, Phase, RawRow } from '../records/types';
import {
  CURRENT_PROJECT_PATH_KEY,
  LAST_OPENED_FOLDER_KEY,
  NODE_POSITIONS_KEY,
  readLocal,
  removeLocal,
  writeLocal,
} from './localStore';

export type Theme = 'light' | 'dark';

export type UiToggleField = 'isSidebarOpen' | 'isDataPanelOpen' | 'isMinimapOpen' | 'isGridSnapping';

export const TOAST_DURATION_MS = 3000;

export interface AppState {
  phase: Phase;
  viewerMode: boolean;
  rawHeaders: string[];
  rawRows: RawRow[];
  columnMapping: ColumnMapping;
  currentProjectPath: string | null;
  lastOpenedFolder: string | null;
  lastSavedTime: string | null;
  isDataPanelOpen: boolean;
  isSidebarOpen: boolean;
  isGridSnapping: boolean;
  isMinimapOpen: boolean;
  theme: Theme;
  showExportPdfModal: boolean;
  toastMessage: string | null;

  setPhase: (phase: Phase) => void;
  setRawData: (headers: string[], rows: RawRow[]) => void;
  setColumnMapping: (key: string, header: string) => void;
  setColumnMappings: (entries: ColumnMapping) => void;
  setCurrentProjectPath: (path: string | null) => void;
  setLastOpenedFolder: (path: string | null) => void;
  setLastSavedTime: (time: string | null) => void;
  toggleUiState: (field: UiToggleField) => void;
  setTheme: (theme: Theme) => void;
  setViewerMode: (viewerMode: boolean) => void;
  setShowExportPdfModal: (show: boolean) => void;
  triggerToast: (message: string) => void;
  resetApp: () => void;
  /** Re-reads the current project file's node list and applies its positions. */
  revertLastSavedLayout: () => Promise<void>;
}

function rememberPath(key: string, path: string | null): void {
  if (typeof path === 'string' && path !== '') writeLocal(key, path);
  else removeLocal(key);
}

// One timer for all toasts for the life of the page.
let toastTimer: ReturnType<typeof setTimeout> | undefined;

function savedNodeList(text: string): unknown[] | null {
  const project: unknown = JSON.parse(text);
  if (typeof project !== 'object' || project === null) return null;
  const { version, harnessState } = project as { version?: unknown; harnessState?: { nodes?: unknown } };
  if (version !== 1 || typeof harnessState !== 'object' || harnessState === null) return null;
  return Array.isArray(harnessState.nodes) ? harnessState.nodes : null;
}

export const useAppStore = create<AppState>()((set, get) => ({
  phase: 'UPLOAD',
  viewerMode: false,
  rawHeaders: [],
  rawRows: [],
  columnMapping: {},
  currentProjectPath: readLocal(CURRENT_PROJECT_PATH_KEY),
  lastOpenedFolder: readLocal(LAST_OPENED_FOLDER_KEY),
  lastSavedTime: null,
  isDataPanelOpen: true,
  isSidebarOpen: true,
  isGridSnapping: true,
  isMinimapOpen: true,
  theme: 'light',
  showExportPdfModal: false,
  toastMessage: null,

  setPhase: (phase) => set({ phase }),
  setRawData: (headers, rows) => set({ rawHeaders: headers, rawRows: rows, phase: 'SANITIZE' }),
  setColumnMapping: (key, header) => set((s) => ({ columnMapping: { ...s.columnMapping, [key]: header } })),
  setColumnMappings: (entries) => set((s) => ({ columnMapping: { ...s.columnMapping, ...entries } })),
  setCurrentProjectPath: (path) => {
    rememberPath(CURRENT_PROJECT_PATH_KEY, path);
    set({ currentProjectPath: path });
  },
  setLastOpenedFolder: (path) => {
    rememberPath(LAST_OPENED_FOLDER_KEY, path);
    set({ lastOpenedFolder: path });
  },
  setLastSavedTime: (time) => set({ lastSavedTime: time }),
  toggleUiState: (field) => set((s) => ({ [field]: !s[field] })),
  setTheme: (theme) => set({ theme }),
  setViewerMode: (viewerMode) => set({ viewerMode }),
  setShowExportPdfModal: (show) => set({ showExportPdfModal: show }),
  triggerToast: (message) => {
    set({ toastMessage: message });
    if (toastTimer !== undefined) clearTimeout(toastTimer);
    toastTimer = setTimeout(() => {
      toastTimer = undefined;
      set({ toastMessage: null });
    }, TOAST_DURATION_MS);
  },
  resetApp: () => {
    removeLocal(NODE_POSITIONS_KEY);
    removeLocal(CURRENT_PROJECT_PATH_KEY);
    set({
      phase: 'UPLOAD',
      rawHeaders: [],
      rawRows: [],
      columnMapping: {},
      currentProjectPath: null,
      lastSavedTime: null,
      toastMessage: null,
      showExportPdfModal: false,
    });
  },
  revertLastSavedLayout: async () => {
    const path = get().currentProjectPath;
    if (!path) {
      get().triggerToast('No project currently saved.');
      return;
    }
    try {
      const nodes = savedNodeList(await platform.fs.readTextFile(path, { json: true }));
      if (nodes === null) return;
      useHarnessStore.getState().importLayout(nodes);
      get().triggerToast('Reverted to last saved layout.');
    } catch (error) {
      console.error(error);
      get().triggerToast('Failed to revert layout.');
    }
  },
}));
