// "Export CSV": save dialog, write, toast, and the offer to open the file.
import type { Platform } from '../platform';
import { errorText } from '../import/errorText';
import { useAppStore } from '../stores/appStore';
import { bomCsvText } from './bomCsv';
import type { BomItem } from './bomItems';
import { exportBaseName, exportTimeStamp } from './exportNaming';

export const BOM_EXPORT_FAILED_PREFIX = 'Failed to export BOM: ';
export const BOM_OPEN_QUESTION = 'BOM Exported Successfully. Would you like to open it now?';
export const EXPORT_COMPLETE_TITLE = 'Export Complete';

export function bomFileName(now: Date = new Date()): string {
  const { date, time } = exportTimeStamp(now);
  return `${exportBaseName()}_BOM_${date}_${time}.csv`;
}

/** Writes the lines chosen for export; true when the dialog should close. */
export async function exportBomCsv(platform: Platform, lines: readonly BomItem[]): Promise<boolean> {
  const text = bomCsvText(lines);
  try {
    const path = await platform.dialog.save({ filters: [{ name: 'CSV File', extensions: ['csv'] }], defaultPath: bomFileName() });
    if (!path) return false;
    await platform.fs.writeTextFile(path, text);
    useAppStore.getState().triggerToast(`Saved to ${path}`);
    const open = await platform.dialog.message(BOM_OPEN_QUESTION, { title: EXPORT_COMPLETE_TITLE, kind: 'info', buttons: 'OkCancel' });
    if (open) await platform.invoke('open_file_system', { path });
    return true;
  } catch (error) {
    console.error(error);
    globalThis.alert(BOM_EXPORT_FAILED_PREFIX + errorText(error));
    return false;
  }
}
