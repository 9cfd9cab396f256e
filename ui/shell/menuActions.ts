// The one place where the menu bar meets the handlers of the project, export
// and update work: each handler gets the bar's setters and the stores' state
// as they are at the moment the action runs, never values from an earlier render.
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { ShortcutAction } from './shortcuts';

export const FIND_FOCUS_DELAY_MS = 100;
export const NEW_PROJECT_TOAST = 'New project started';

/** What the menu bar lends the handlers: its setters and its current state. */
export interface MenuBarLends {
  setFileMenuOpen: (open: boolean) => void;
  setToolsMenuOpen: (open: boolean) => void;
  setExportMenuOpen: (open: boolean) => void;
  setShowSavedBadge: (shown: boolean) => void;
  setReimportSummary: (summary: PendingReimport | null) => void;
  setUpdateStatus: (status: string | null) => void;
  /** The bar's state now (a re-import waiting, the update status). */
  current: () => { reimportSummary: PendingReimport | null; updateStatus: string | null };
}

/** A re-import waiting for its summary dialog; its shape belongs to the re-import. */
export type PendingReimport = NonNullable<unknown>;

/** The handlers the menus and shortcuts run; one that has not been built yet is absent. */
export interface MenuHandlers {
  newProject?: () => void | Promise<void>;
  openProject?: () => Promise<void>;
  saveProject?: () => Promise<void>;
  saveProjectAs?: () => Promise<void>;
  reimportSourceData?: () => Promise<void>;
  exportWebViewer?: () => Promise<void>;
  checkForUpdates?: () => Promise<void>;
}

export function menuHandlers(bar: MenuBarLends): MenuHandlers {
  void bar;
  return {};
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
      if (!newProject) return;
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
  /** Reads an embedded viewer payload; calls setViewerReady once its layout is applied. */
  loadViewerPayload?: (setViewerReady: (ready: boolean) => void) => void;
  /** Refreshes the example workspace and the default dialog folder. */
  runWorkspaceStartup?: () => void | Promise<void>;
}

export function startupHandlers(): StartupHandlers {
  return {};
}
