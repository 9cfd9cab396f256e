// File > New Project, Open, Save, Save As and the bookkeeping after a save.
// The menu bar lends the handlers its setters; the platform reaches the disk.
import type { Platform } from '../platform';
import { markStep } from '../export/exportTiming';
import { errorText } from '../import/errorText';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { initializeWorkspace } from '../workspace/workspace';
import { isPathOwned, loadProjectText, markPathOwned, showLoadFailed } from './loadProjectText';
import { PROJECT_FILTER, compactProjectText } from './projectFile';

export const SAVE_FAILED_PREFIX = 'Failed to save file: ';
export const DEFAULT_PROJECT_NAME = 'Untitled_Harness.qnl';
export const SAVED_BADGE_MS = 2000;

export interface ProjectHandlerContext {
  platform: Platform;
  setFileMenuOpen: (open: boolean) => void;
  setShowSavedBadge: (show: boolean) => void;
}

async function existingFolder(platform: Platform, folder: string | null): Promise<boolean> {
  if (!folder) return false;
  try {
    return await platform.fs.exists(folder);
  } catch {
    return false;
  }
}

async function documentsOrNothing(platform: Platform): Promise<string | undefined> {
  try {
    return await platform.path.documentDir();
  } catch {
    return undefined;
  }
}

/** Open's start: the remembered folder, else the example workspace, else Documents, else the dialog's own. */
export async function openStartFolder(platform: Platform, lastOpenedFolder: string | null): Promise<string | undefined> {
  if (await existingFolder(platform, lastOpenedFolder)) return lastOpenedFolder ?? undefined;
  try {
    const workspace = await initializeWorkspace(platform);
    if (workspace && (await platform.fs.exists(workspace))) return workspace;
    return await platform.path.documentDir();
  } catch {
    return documentsOrNothing(platform);
  }
}

async function rememberFolderOf(platform: Platform, path: string): Promise<void> {
  try {
    useAppStore.getState().setLastOpenedFolder(await platform.path.dirname(path));
  } catch (error) {
    console.warn('Could not remember the folder:', error);
  }
}

/**
 * The project text goes to the host as a payload: the bridge carries it far faster than a text argument.
 * It goes compact and the host indents it: the file is serializeProject's text.
 */
export async function writeProject(platform: Platform, path: string): Promise<void> {
  const start = performance.now();
  const text = compactProjectText();
  markStep('project', 'save-serialize', start);
  const written = performance.now();
  await platform.fs.writeTextFile(path, text, { json: true });
  markStep('project', 'save-write', written);
  markStep('project', 'save', start);
}

function showSaveFailed(error: unknown): void {
  globalThis.alert(SAVE_FAILED_PREFIX + errorText(error));
}

export function newProject(context: ProjectHandlerContext): void {
  useAppStore.getState().resetApp();
  // The undo history belongs to the harness being emptied.
  useHarnessStore.setState({ nodes: [], edges: [], rawRows: [], pastLayouts: [], futureLayouts: [] });
  markPathOwned(null);
  context.setFileMenuOpen(false);
}

export async function openProject(context: ProjectHandlerContext): Promise<void> {
  const { platform } = context;
  context.setFileMenuOpen(false);
  let path: string | undefined;
  try {
    const defaultPath = await openStartFolder(platform, useAppStore.getState().lastOpenedFolder);
    const picked = await platform.dialog.open({ multiple: false, defaultPath, filters: [PROJECT_FILTER] });
    path = (Array.isArray(picked) ? picked[0] : picked) ?? undefined;
  } catch (error) {
    console.error(error);
    return;
  }
  if (!path) return;
  await rememberFolderOf(platform, path);
  const start = performance.now();
  let text: string;
  try {
    text = await platform.fs.readTextFile(path, { json: true });
    markStep('project', 'open-read', start);
  } catch (error) {
    showLoadFailed(error);
    return;
  }
  loadProjectText(text, path);
  markStep('project', 'open', start);
}

export function markSaved(context: Pick<ProjectHandlerContext, 'setShowSavedBadge'>): void {
  useAppStore.getState().setLastSavedTime(new Date().toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' }));
  context.setShowSavedBadge(true);
  setTimeout(() => context.setShowSavedBadge(false), SAVED_BADGE_MS);
}

async function defaultProjectPath(platform: Platform): Promise<string> {
  const folder = useAppStore.getState().lastOpenedFolder;
  if (!folder) return DEFAULT_PROJECT_NAME;
  try {
    return await platform.path.join(folder, DEFAULT_PROJECT_NAME);
  } catch {
    return DEFAULT_PROJECT_NAME;
  }
}

export async function saveProjectAs(context: ProjectHandlerContext): Promise<void> {
  const { platform } = context;
  context.setFileMenuOpen(false);
  useHarnessStore.getState().triggerFitView();
  try {
    const defaultPath = await defaultProjectPath(platform);
    const path = await platform.dialog.save({ filters: [PROJECT_FILTER], defaultPath });
    if (!path) return;
    await writeProject(platform, path);
    useAppStore.getState().setCurrentProjectPath(path);
    markPathOwned(path);
    await rememberFolderOf(platform, path);
    markSaved(context);
  } catch (error) {
    console.error(error);
    showSaveFailed(error);
  }
}

export async function saveProject(context: ProjectHandlerContext): Promise<void> {
  const { platform } = context;
  context.setFileMenuOpen(false);
  useHarnessStore.getState().triggerFitView();
  const path = useAppStore.getState().currentProjectPath;
  // A path remembered from an earlier run is not this page's project: writing
  // the empty stores over it would destroy that file.
  if (!path || !isPathOwned(path)) {
    await saveProjectAs(context);
    return;
  }
  try {
    await writeProject(platform, path);
  } catch (error) {
    console.error('Failed to save:', error);
    showSaveFailed(error);
    return;
  }
  await rememberFolderOf(platform, path);
  markSaved(context);
}
