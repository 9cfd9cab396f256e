// The one place where the menu bar meets the handlers of the project, export
// and update work: each handler gets the bar's setters and the stores' state
// as they are at the moment the action runs, never values from an earlier render.
import { loadViewerPayload } from '../export/viewerPayload';
import { platform } from '../platform';
import type { ReimportSummary } from '../project/reimport';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { runWorkspaceStartup } from '../workspace/workspace';
import { laterScreensNow, loadLaterScreens, type LaterScreens } from './loadLaterScreens';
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

/** Runs `action` with the later screens' work: at once when the page has it, else once fetched. */
function withLater(action: (later: LaterScreens) => Promise<void>): Promise<void>;
function withLater(action: (later: LaterScreens) => void): void | Promise<void>;
function withLater(action: (later: LaterScreens) => void | Promise<void>): void | Promise<void> {
  const now = laterScreensNow();
  return now ? action(now) : loadLaterScreens().then(action);
}

export function menuHandlers(bar: MenuBarLends): MenuHandlers {
  const project = { platform, setFileMenuOpen: bar.setFileMenuOpen, setShowSavedBadge: bar.setShowSavedBadge };
  return {
    newProject: () => withLater((later) => later.newProject(project)),
    openProject: () => withLater((later) => later.openProject(project)),
    saveProject: () => withLater((later) => later.saveProject(project)),
    saveProjectAs: () => withLater((later) => later.saveProjectAs(project)),
    reimportSourceData: () =>
      withLater((later) =>
        later.reimportSourceData({ platform, setToolsMenuOpen: bar.setToolsMenuOpen, setReimportSummary: bar.setReimportSummary }),
      ),
    exportWebViewer: () => withLater((later) => later.exportWebViewer(() => bar.setExportMenuOpen(false))),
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
