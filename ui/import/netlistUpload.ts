// "Browse Files": find the dialog's start folder, let the user pick a netlist,
// remember its folder and have the host read it.
import type { Platform } from '../platform';
import type { RawRow } from '../records/types';
import { errorText } from './errorText';
import { sheetHeaders } from './sheetHeaders';

export const SPREADSHEET_FILTER = { name: 'Spreadsheet', extensions: ['csv', 'xlsx'] };
export const NO_DATA_TEXT = 'No data found in the spreadsheet.';
export const PARSE_FAILED_PREFIX = 'Failed to parse file. ';

/** Answers the example workspace folder, or "" when it cannot be made. */
export type WorkspaceInitializer = () => Promise<string>;

export type NetlistPick =
  | { kind: 'cancelled' }
  | { kind: 'error'; text: string }
  | { kind: 'rows'; headers: string[]; rows: RawRow[] };

async function documentsFolder(platform: Platform): Promise<string | undefined> {
  try {
    return await platform.path.documentDir();
  } catch {
    return undefined;
  }
}

/**
 * The remembered folder while it still exists; else the workspace's Input
 * folder (or the workspace itself); without a workspace module, Documents.
 */
export async function resolveDialogFolder(
  platform: Platform,
  lastOpenedFolder: string | null,
  initializeWorkspace?: WorkspaceInitializer,
): Promise<string | undefined> {
  if (lastOpenedFolder) {
    try {
      if (await platform.fs.exists(lastOpenedFolder)) return lastOpenedFolder;
    } catch {
      // An unreadable folder counts as gone.
    }
  }
  if (!initializeWorkspace) return documentsFolder(platform);
  try {
    const workspace = await initializeWorkspace();
    if (!workspace) return undefined;
    const input = await platform.path.join(workspace, 'Input');
    return (await platform.fs.exists(input)) ? input : workspace;
  } catch (error) {
    console.warn('Could not dynamically resolve workspace path:', error);
    return documentsFolder(platform);
  }
}

export async function pickNetlist(
  platform: Platform,
  lastOpenedFolder: string | null,
  rememberFolder: (folder: string) => void,
  initializeWorkspace?: WorkspaceInitializer,
): Promise<NetlistPick> {
  const defaultPath = await resolveDialogFolder(platform, lastOpenedFolder, initializeWorkspace);
  try {
    const picked = await platform.dialog.open({ multiple: false, defaultPath, filters: [SPREADSHEET_FILTER] });
    const path = Array.isArray(picked) ? picked[0] : picked;
    if (!path) return { kind: 'cancelled' };

    // Remembered before reading, so a file that fails still sets the folder.
    try {
      rememberFolder(await platform.path.dirname(path));
    } catch (error) {
      console.warn('Could not get dirname:', error);
    }

    const rows = await platform.invoke<RawRow[]>('parse_spreadsheet', { path });
    if (rows.length === 0) return { kind: 'error', text: NO_DATA_TEXT };
    return { kind: 'rows', headers: sheetHeaders(rows), rows };
  } catch (error) {
    console.error(error);
    return { kind: 'error', text: PARSE_FAILED_PREFIX + errorText(error) };
  }
}
