// A door for the real-window tests and benchmarks to reach the exports before
// the menu bar does. It exists only in a window driven by WebDriver
// (navigator.webdriver); in normal use nothing is added.
import { useAppStore } from '../stores/appStore';
import { pdfWriteSettings } from './buildPdf';
import { exportWebViewer } from './webViewerExport';

export interface ExportTestDoor {
  /** What Export > Export Build PDF does: opens the dialog. */
  openBuildPdf(): void;
  exportWebViewer(): Promise<void>;
  pdfWriteSettings: typeof pdfWriteSettings;
}

declare global {
  interface Window {
    __quarnelExportDoor?: ExportTestDoor;
  }
}

export function installExportTestDoor(): void {
  if (typeof navigator === 'undefined' || navigator.webdriver !== true) return;
  window.__quarnelExportDoor = {
    openBuildPdf: () => useAppStore.getState().setShowExportPdfModal(true),
    exportWebViewer: () => exportWebViewer(),
    pdfWriteSettings,
  };
}
