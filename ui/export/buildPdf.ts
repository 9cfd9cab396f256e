// Export Build PDF: the picture of the diagram and the table of its rows in one
// document. The canvas is altered only while it is captured and is always put
// back, on success and on failure.
import type { ReactFlowInstance, Viewport } from '@xyflow/react';
import { platform } from '../platform';
import type { AppState } from '../stores/appStore';
import type { HarnessState } from '../stores/harnessStore';
import type { HarnessNode, MappedRow, WireEdge } from '../records/types';
import { EXPORT_HIDDEN_CLASSES, captureCanvas } from './canvasCapture';
import { exportBaseName } from './exportNaming';
import { afterNextPaint, markStep } from './exportTiming';
import type { DocumentJob } from './documentJob';
import { loadExportLibraries, startExportWorker } from './loadExportLibraries';
import { loadPdfFonts } from './pdfFont';
import { rowsInView, tableBody } from './pdfTable';
import { encodeCanvas } from './pictureStream';

export type PdfMode = 'all' | 'active';

export interface BuildPdfArgs {
  mode: PdfMode;
  reactFlowInstance: Pick<
    ReactFlowInstance<HarnessNode, WireEdge>,
    'getViewport' | 'setViewport' | 'fitView' | 'screenToFlowPosition' | 'getNodes'
  >;
  harnessStore: Pick<
    HarnessState,
    'activeFilters' | 'allSignalTypes' | 'searchQuery' | 'rawRows' | 'visibleColumns' | 'setActiveFilters' | 'setSearchQuery'
  >;
  appStore: Pick<AppState, 'theme' | 'currentProjectPath' | 'triggerToast'>;
}

export const NO_CANVAS_TEXT = 'Could not find React Flow canvas.';
export const PDF_DONE_QUESTION = 'PDF Exported Successfully. Would you like to open it now?';

function measure(name: string, start: number): void {
  markStep('pdf', name, start);
}

interface HiddenElement {
  element: HTMLElement;
  display: string;
}

function hideExportHidden(): HiddenElement[] {
  const selector = EXPORT_HIDDEN_CLASSES.map((c) => `.${c}`).join(',');
  return [...document.querySelectorAll<HTMLElement>(selector)].map((element) => {
    const display = element.style.display;
    element.style.display = 'none';
    return { element, display };
  });
}

function showHidden(hidden: readonly HiddenElement[]): void {
  for (const { element, display } of hidden) element.style.display = display;
}

function activeRows(args: BuildPdfArgs, canvas: HTMLElement): MappedRow[] {
  const box = canvas.getBoundingClientRect();
  const flow = args.reactFlowInstance;
  const topLeft = flow.screenToFlowPosition({ x: box.left, y: box.top }, { snapToGrid: false });
  const bottomRight = flow.screenToFlowPosition({ x: box.right, y: box.bottom }, { snapToGrid: false });
  const view = { left: topLeft.x, top: topLeft.y, right: bottomRight.x, bottom: bottomRight.y };
  return rowsInView(args.harnessStore.rawRows, flow.getNodes(), view);
}

export async function exportBuildPdf(args: BuildPdfArgs): Promise<void> {
  const { mode, reactFlowInstance: flow, harnessStore: harness, appStore: app } = args;
  const began = performance.now();
  const canvas = document.querySelector<HTMLElement>('.react-flow');
  if (!canvas) throw new Error(NO_CANVAS_TEXT);
  // The fonts come while the picture is taken; a failure here shows when the document needs them.
  loadPdfFonts().catch(() => undefined);
  const libs = await loadExportLibraries();

  let viewport: Viewport | undefined;
  const filters = harness.activeFilters;
  const search = harness.searchQuery;
  let hidden: HiddenElement[] = [];
  let viewRestored = false;
  const restoreView = (always: boolean) => {
    if (viewRestored) return;
    viewRestored = true;
    if (viewport && (always || mode === 'all')) flow.setViewport(viewport, { duration: 0 });
    if (mode === 'all') {
      harness.setActiveFilters(filters);
      harness.setSearchQuery(search);
    }
    showHidden(hidden);
  };

  let job: DocumentJob | undefined;
  try {
    viewport = flow.getViewport();
    if (mode === 'all') {
      harness.setActiveFilters([...harness.allSignalTypes]);
      harness.setSearchQuery('');
    }
    hidden = hideExportHidden();
    // The rows do not depend on the picture (the view is not moved in "active" mode):
    // the table is made beside the page while the picture is taken.
    const rows = mode === 'all' ? harness.rawRows : activeRows(args, canvas);
    const columns = [...harness.visibleColumns];
    const base = exportBaseName();
    const input = { dark: app.theme === 'dark', columns, body: tableBody(rows, columns), base };
    job = libs.startBuildDocument(startExportWorker(), input, loadPdfFonts());
    let start = performance.now();
    if (mode === 'all') {
      await flow.fitView({ padding: 0.1, duration: 0 });
      // The capture copies what the page lays out: the fitted view once drawn.
      await afterNextPaint();
    }
    measure('fit', start);
    const picture = await captureCanvas(canvas, app.theme, libs);
    restoreView(false);

    measure('to-dialog', began);
    start = performance.now();
    const answer = platform.dialog.save({
      defaultPath: `${base}_Build_Export.pdf`,
      filters: [{ name: 'PDF Document', extensions: ['pdf'] }],
    });
    // The document does not depend on the path: it is finished while the dialog stands open.
    const cancel = new AbortController();
    const documentJob = job;
    const made = (async () => {
      const encodeStart = performance.now();
      const stream = await encodeCanvas(picture, cancel.signal);
      measure('encode', encodeStart);
      cancel.signal.throwIfAborted();
      return documentJob.file(stream);
    })();
    // Its failure counts only once a path is chosen: a cancelled dialog ends the export as before.
    made.catch(() => undefined);
    const stop = () => {
      cancel.abort();
      documentJob.cancel();
    };
    const path = await answer.catch((error: unknown) => {
      stop();
      throw error;
    });
    measure('dialog', start);
    if (path === null) {
      stop();
      return;
    }
    const bytes = await made;
    start = performance.now();
    await platform.fs.writeFile(path, bytes);
    measure('write', start);
    measure('total', began);
    app.triggerToast(`Saved to ${path}`);

    const open = await platform.dialog.message(PDF_DONE_QUESTION, { title: 'Export Complete', kind: 'info', buttons: 'OkCancel' });
    if (open) await platform.invoke('open_file_system', { path });
  } catch (error) {
    job?.cancel();
    restoreView(true);
    throw error;
  }
}
