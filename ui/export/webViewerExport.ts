// Export Web Viewer: the interface page built as the viewer template, with the
// harness carried inside it, written as one file that needs nothing else.
import { errorText } from '../import/errorText';
import { platform } from '../platform';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { exportBaseName, exportTimeStamp } from './exportNaming';
import { markStep } from './exportTiming';
import { buildViewerData, insertViewerPayload, viewerPayloadElement } from './viewerPayload';

export const VIEWER_TEMPLATE_PATH = '/viewer.html';
export const TEMPLATE_MISSING_TEXT =
  'Viewer template not found. Run the build-viewer script (npm run build:viewer) to generate viewer.html.';
export const VIEWER_DONE_QUESTION = 'Web Viewer Exported Successfully. Would you like to open it now?';

/** The proposed file name: base, "_viewer_", date, "_", time, ".html". */
export function viewerFileName(now: Date = new Date()): string {
  const { date, time } = exportTimeStamp(now);
  return `${exportBaseName()}_viewer_${date}_${time}.html`;
}

async function fetchTemplate(): Promise<string> {
  const answer = await fetch(VIEWER_TEMPLATE_PATH);
  if (!answer.ok) throw new Error(TEMPLATE_MISSING_TEXT);
  return answer.text();
}

/**
 * Writes the viewer file. `closeExportMenu` is the menu bar's, called first;
 * a cancelled save dialog ends the export silently and every failure ends in
 * the "Export failed: " alert.
 */
export async function exportWebViewer(closeExportMenu: () => void = () => undefined): Promise<void> {
  closeExportMenu();
  try {
    let start = performance.now();
    const template = await fetchTemplate();
    const page = insertViewerPayload(template, viewerPayloadElement(buildViewerData(useHarnessStore.getState())));
    markStep('viewer', 'page', start);
    const path = await platform.dialog.save({
      defaultPath: viewerFileName(),
      filters: [{ name: 'HTML Document', extensions: ['html'] }],
    });
    if (path === null) return;
    start = performance.now();
    await platform.fs.writeTextFile(path, page);
    markStep('viewer', 'write', start);
    useAppStore.getState().triggerToast(`Saved to ${path}`);
    const open = await platform.dialog.message(VIEWER_DONE_QUESTION, { title: 'Export Complete', kind: 'info', buttons: 'OkCancel' });
    if (open) await platform.invoke('open_file_system', { path });
  } catch (error) {
    window.alert(`Export failed: ${errorText(error)}`);
  }
}
