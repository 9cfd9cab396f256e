// The build document made in a worker: the table's pages first, while the page
// still takes the picture, then the picture on page 1 and the file's bytes.
// export-libraries.js runs this when it is started as a worker.
import type { jsPDF } from 'jspdf';
import { errorText } from '../import/errorText';
import type { DocumentWorkerScope, FromDocumentWorker, ToDocumentWorker } from './documentWorkerMessages';
import type { ExportLibraries } from './loadExportLibraries';
import { deflatePages, documentFile, type DeflatedPages } from './pageStreams';
import { createTableDocument, placePicture } from './pdfDocument';

export const NO_TABLE_TEXT = 'The picture came before the table was asked for.';

interface Table {
  doc: jsPDF;
  deflated: DeflatedPages;
}

export function serveDocuments(scope: DocumentWorkerScope, libs: Pick<ExportLibraries, 'jsPDF' | 'autoTable' | 'zlibSync'>): void {
  let table: Promise<Table> | undefined;
  const post = (message: FromDocumentWorker, transfer: Transferable[] = []) => scope.postMessage(message, transfer);
  const fail = (error: unknown) => post({ kind: 'failed', message: errorText(error) });

  const makeTable = async (input: Extract<ToDocumentWorker, { kind: 'table' }>['input']): Promise<Table> => {
    const start = performance.now();
    const doc = await createTableDocument(libs, input);
    const deflated = deflatePages(libs, doc);
    post({ kind: 'table', ms: performance.now() - start });
    return { doc, deflated };
  };

  const makeFile = async (picture: Extract<ToDocumentWorker, { kind: 'picture' }>['picture']): Promise<void> => {
    if (!table) throw new Error(NO_TABLE_TEXT);
    const { doc, deflated } = await table;
    const start = performance.now();
    placePicture(doc, picture);
    const bytes = documentFile(libs, doc, deflated);
    post({ kind: 'file', bytes, ms: performance.now() - start }, [bytes.buffer]);
  };

  scope.onmessage = ({ data }) => {
    if (data.kind === 'table') {
      table = makeTable(data.input);
      table.catch(fail);
    } else {
      // A table that failed is told again here; the page takes the first failure only.
      makeFile(data.picture).catch(fail);
    }
  };
  post({ kind: 'started' });
}
