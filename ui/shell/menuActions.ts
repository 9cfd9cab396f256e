// The one place where the menu bar meets the handlers of the project, export
// and update work: each handler gets the bar's setters and the stores' state
// as they are at the moment the action runs, never values from an earlier render.
import { loadViewerPayload } from '../export/viewerPayload';
import { exportWebViewer } from '../export/webViewerExport';
import { platform } from '../platform';
import { newProject, openProject, saveProject, saveProjectAs } from '../project/projectOperations';
import { reimportSourceData, type ReimportSummary } from '../project/reimport';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { runWorkspaceStartup } from '../workspace/workspace';
import type { ShortcutAction } from './shortcuts';
import { checkForUpdates } from './updateFlow';

export const FIND_FOCUS_DELAY_MS = 100;
export const NEW_PROJECT_TOAST = 'New project started';

/** What the menu bar lends the handlers: its setters (the stores give the rest). */
export interface MenuBarLends {
  setFileMenuOpen: (open: boolean) => void;
  setToolsMenuOpen: (open: boolean) => void;
  setExportMenuOpen: (open: boolean) => void;
  setShowSavedBadge: (shown: boolean) => void;
  setReimportSummary: (summary: PendingReimport | null) => void;
  setUpdateStatus: (status: string | null) => void;
}

/** A re-import waiting for its summary dialog. */
export type PendingReimport = ReimportSummary;

/** The handlers the menus and shortcuts run. */
export interface MenuHandlers {
  newProject: () => void | Promise<void>;
  openProject: () => Promise<void>;
  saveProject: () => Promise<void>;
  saveProjectAs: () => Promise<void>;
  reimportSourceData: () => Promise<void>;
  exportWebViewer: () => Promise<void>;
  checkForUpdates: () => Promise<void>;
}

export function menuHandlers(bar: MenuBarLends): MenuHandlers {
  const project = { platform, setFileMenuOpen: bar.setFileMenuOpen, setShowSavedBadge: bar.setShowSavedBadge };
  return {
    newProject: () => newProject(project),
    openProject: () => openProject(project),
    saveProject: () => saveProject(project),
    saveProjectAs: () => saveProjectAs(project),
    reimportSourceData: () =>
      reimportSourceData({ platform, setToolsMenuOpen: bar.setToolsMenuOpen, setReimportSummary: bar.setReimportSummary }),
    exportWebViewer: () => exportWebViewer(() => bar.setExportMenuOpen(false)),
    checkForUpdates: () => checkForUpdates(bar.setUpdateStatus),
  };
}

/** Runs a handler that may not exist; its failure is its own to report. */
export function runHandler(handler: (() => void | Promise<void>) | undefined): void {
  if (!handler) return;
  Promise.resolve()
    .then(handler)
    .catch((error: unknown) => console.error(error));
}

/** Tools > Find... and Ctrl+F: the side panel on, then its search box focused. */
export function findAction(): void {
  const app = useAppStore.getState();
  if (!app.isSidebarOpen) app.toggleUiState('isSidebarOpen');
  setTimeout(() => document.getElementById('search-input')?.focus(), FIND_FOCUS_DELAY_MS);
}

/** Escape: the search text and the selection cleared, the search box left. */
export function escapeAction(): void {
  const harness = useHarnessStore.getState();
  harness.setSearchQuery('');
  harness.clearSelection();
  document.getElementById('search-input')?.blur();
}

/** A shortcut, run as its menu item runs it, on the state of this moment. */
export function runShortcutAction(action: ShortcutAction, bar: MenuBarLends): void {
  const handlers = menuHandlers(bar);
  switch (action) {
    case 'new': {
      const { newProject } = handlers;
      runHandler(async () => {
        await newProject();
        bar.setFileMenuOpen(false);
        useAppStore.getState().triggerToast(NEW_PROJECT_TOAST);
      });
      return;
    }
    case 'open':
      runHandler(handlers.openProject);
      return;
    case 'save':
      runHandler(handlers.saveProject);
      return;
    case 'find':
      findAction();
      return;
    case 'esc':
      escapeAction();
      return;
  }
}

/** The root screen's start-up steps that belong to the viewer export and the workspace. */
export interface StartupHandlers {
  /** Reads an embedded viewer payload; calls setViewerReady once its layout is applied. Returns its clean-up. */
  loadViewerPayload?: (setViewerReady: (ready: boolean) => void) => () => void;
  /** Refreshes the example workspace and the default dialog folder. */
  runWorkspaceStartup?: () => void | Promise<void>;
}

export function startupHandlers(): StartupHandlers {
  return {
    loadViewerPayload: (setViewerReady) => {
      const { setViewerMode, setPhase } = useAppStore.getState();
      return loadViewerPayload({ setViewerMode, setPhase, ingestData: useHarnessStore.getState().ingestData, setViewerReady });
    },
    runWorkspaceStartup: () => runWorkspaceStartup(),
  };
}
