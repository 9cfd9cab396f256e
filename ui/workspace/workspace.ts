// The example workspace under Documents: its folders, the example files
// written where they are missing, and the start-up that points the dialogs at
// its Input folder.
import { platform as defaultPlatform, type Platform } from '../platform';
import { useAppStore } from '../stores/appStore';
import { EXAMPLE_FILES, EXPORTS_FOLDER, INPUT_FOLDER, WORKSPACE_FOLDER, exampleText } from './exampleFiles';

const DOCUMENTS_ENDINGS = ['Documents', 'Documents\\', 'Documents/'];

/** The workspace folder's path, or "" when it cannot be made; never fails. */
export async function initializeWorkspace(platform: Platform = defaultPlatform): Promise<string> {
  let documents: string;
  try {
    documents = await platform.path.documentDir();
  } catch (error) {
    console.warn('Failed to get Documents directory:', error);
    return '';
  }
  if (!documents) return '';
  try {
    const workspace = await platform.path.join(documents, WORKSPACE_FOLDER);
    const input = await platform.path.join(workspace, INPUT_FOLDER);
    const exports = await platform.path.join(workspace, EXPORTS_FOLDER);
    for (const folder of [workspace, input, exports]) await platform.fs.mkdir(folder, { recursive: true });
    if (!(await platform.fs.exists(workspace)) || !(await platform.fs.exists(input))) return '';
    for (const file of EXAMPLE_FILES) {
      const path = await platform.path.join(file.folder === '' ? workspace : await platform.path.join(workspace, file.folder), file.name);
      // A file the user changed is theirs: only a missing one is written.
      if (await platform.fs.exists(path)) continue;
      await platform.fs.writeTextFile(path, await exampleText(file));
      console.log(`Successfully wrote ${file.name}`);
    }
    console.log('Workspace layout created successfully at Documents:', workspace);
    return workspace;
  } catch (error) {
    console.warn('Failed to init workspace in Documents:', error);
    return '';
  }
}

/** True for a remembered folder that the next start points at the workspace instead. */
export function isDocumentsFolder(folder: string | null): boolean {
  return folder === null || folder === '' || DOCUMENTS_ENDINGS.some((ending) => folder.endsWith(ending));
}

async function pointDialogsAtWorkspace(platform: Platform, workspace: string): Promise<void> {
  if (!workspace) return;
  const app = useAppStore.getState();
  if (!isDocumentsFolder(app.lastOpenedFolder)) return;
  let folder = workspace;
  try {
    folder = await platform.path.join(workspace, INPUT_FOLDER);
  } catch {
    // the workspace itself then
  }
  app.setLastOpenedFolder(folder);
}

/** The root screen's start-up step; a web viewer never touches Documents. */
export function runWorkspaceStartup(platform: Platform = defaultPlatform): Promise<void> {
  if (useAppStore.getState().viewerMode) return Promise.resolve();
  return initializeWorkspace(platform).then((workspace) => pointDialogsAtWorkspace(platform, workspace));
}
