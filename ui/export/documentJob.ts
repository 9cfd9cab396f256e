// The build document while the picture is taken. In a worker beside the page
// the table's pages are made while the page still copies the canvas; the
// picture follows when it is encoded. Without a worker, or when it fails to
// load, run or start in time, the page makes the whole document itself once
// the picture is there, as it did before.
import type { FromDocumentWorker, ToDocumentWorker } from './documentWorkerMessages';
import { markSpanEndingNow, markStep } from './exportTiming';
import type { ExportLibraries } from './loadExportLibraries';
import { documentFile } from './pageStreams';
import { createBuildDocument, type TableDocumentInput } from './pdfDocument';
import type { PdfFaces } from './pdfFont';
import type { PictureStream } from './pictureStream';

export interface DocumentJob {
  /** The file's bytes, the picture placed on page 1; call it once. */
  file(picture: PictureStream): Promise<Uint8Array>;
  /** Ends the work at once: nothing more is made, nothing resolves. */
  cancel(): void;
}

/** A worker that has not run its module by then is given up (a busy machine loads it in well under a second). */
export const WORKER_START_LIMIT_MS = 20000;
/** Marked with the reason when the page makes the document itself after all. */
export const WORKER_FALLBACK_MARK = 'quarnel-pdf-worker-fallback';

type Libraries = Pick<ExportLibraries, 'jsPDF' | 'autoTable' | 'zlibSync'>;

/** The whole document on the page, once the picture is there; a step after a cancel is not taken. */
function onPage(libs: Libraries, input: TableDocumentInput, fonts: Promise<PdfFaces>): DocumentJob {
  const cancel = new AbortController();
  return {
    async file(picture) {
      let start = performance.now();
      const doc = await createBuildDocument(libs, { ...input, fonts: await fonts, picture });
      markStep('pdf', 'document', start);
      cancel.signal.throwIfAborted();
      start = performance.now();
      const bytes = documentFile(libs, doc);
      markStep('pdf', 'output', start);
      return bytes;
    },
    cancel: () => cancel.abort(),
  };
}

function inWorker(libs: Libraries, worker: Worker, input: TableDocumentInput, fonts: Promise<PdfFaces>): DocumentJob {
  let resolveFile: (bytes: Uint8Array) => void = () => undefined;
  let rejectFile: (error: unknown) => void = () => undefined;
  const made = new Promise<Uint8Array>((resolve, reject) => {
    resolveFile = resolve;
    rejectFile = reject;
  });
  // Its failure counts only when the file is asked for.
  made.catch(() => undefined);
  /** The worker has answered for good, or the job was cancelled. */
  let settled = false;
  let picture: PictureStream | undefined;
  let fallback: DocumentJob | undefined;
  let startLimit: ReturnType<typeof setTimeout> | undefined;

  const stopWorker = () => {
    clearTimeout(startLimit);
    worker.terminate();
  };
  const settle = (answer: () => void) => {
    settled = true;
    stopWorker();
    answer();
  };
  const giveUp = (reason: string) => {
    if (settled || fallback) return;
    stopWorker();
    console.warn(`Build PDF: the document's worker failed (${reason}); the page makes the document itself.`);
    performance.mark(WORKER_FALLBACK_MARK, { detail: reason });
    fallback = onPage(libs, input, fonts);
    if (picture) fallback.file(picture).then(resolveFile, rejectFile);
  };
  const send = (message: ToDocumentWorker) => worker.postMessage(message);

  worker.onmessage = ({ data }: MessageEvent<FromDocumentWorker>) => {
    if (settled || fallback) return;
    if (data.kind === 'started') clearTimeout(startLimit);
    else if (data.kind === 'table') markSpanEndingNow('pdf', 'table', data.ms);
    else if (data.kind === 'file') {
      markSpanEndingNow('pdf', 'output', data.ms);
      settle(() => resolveFile(data.bytes));
    } else settle(() => rejectFile(new Error(data.message)));
  };
  worker.onerror = (event) => giveUp(event.message || 'its script could not be loaded or run');
  worker.onmessageerror = () => giveUp('a message from it could not be read');
  startLimit = setTimeout(() => giveUp(`it did not start within ${WORKER_START_LIMIT_MS / 1000} s`), WORKER_START_LIMIT_MS);

  // The table first: the worker takes the picture only after it.
  const tableSent = fonts.then((faces) => {
    if (!settled && !fallback) send({ kind: 'table', input: { ...input, fonts: faces } });
  });
  tableSent.catch((error: unknown) => {
    if (!settled && !fallback) settle(() => rejectFile(error));
  });

  return {
    file(stream) {
      picture = stream;
      if (fallback) return fallback.file(stream);
      tableSent.then(() => {
        if (!settled && !fallback) send({ kind: 'picture', picture: stream });
      }, () => undefined);
      return made;
    },
    cancel() {
      settled = true;
      stopWorker();
      fallback?.cancel();
    },
  };
}

/** Starts the document of `input` with the page's `fonts`; `worker` (or none) is the one it is made in. */
export function startDocument(libs: Libraries, worker: Worker | null, input: TableDocumentInput, fonts: Promise<PdfFaces>): DocumentJob {
  // A failure of the fonts counts only when the file is asked for.
  fonts.catch(() => undefined);
  return worker ? inWorker(libs, worker, input, fonts) : onPage(libs, input, fonts);
}
