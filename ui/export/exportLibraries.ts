// The libraries only the build PDF needs. The page does not carry them: the
// host serves this module beside the page, and the first export fetches it.
// Started as a worker, the same module makes the document beside the page.
import { jsPDF } from 'jspdf';
import { autoTable } from 'jspdf-autotable';
// The compressor the writer itself uses (no second copy in the module).
import { zlibSync } from 'fflate';
import { startDocument, type DocumentJob } from './documentJob';
import { serveDocuments } from './documentWorkerScope';
import type { DocumentWorkerScope } from './documentWorkerMessages';
import type { TableDocumentInput } from './pdfDocument';
import type { PdfFaces } from './pdfFont';

export { jsPDF, autoTable, zlibSync };
export { toCanvas } from 'html-to-image';

/** The build document, made here or in `worker`: the page carries none of the code that makes it. */
export function startBuildDocument(worker: Worker | null, input: TableDocumentInput, fonts: Promise<PdfFaces>): DocumentJob {
  return startDocument({ jsPDF, autoTable, zlibSync }, worker, input, fonts);
}

declare const WorkerGlobalScope: { new (): object } | undefined;
if (typeof WorkerGlobalScope !== 'undefined' && globalThis instanceof WorkerGlobalScope) {
  serveDocuments(globalThis as unknown as DocumentWorkerScope, { jsPDF, autoTable, zlibSync });
}
