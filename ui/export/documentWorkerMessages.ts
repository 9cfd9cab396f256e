// What the page and the document's worker say to each other.
import type { TableDocumentInput } from './pdfDocument';
import type { PdfFaces } from './pdfFont';
import type { PictureStream } from './pictureStream';

export type ToDocumentWorker =
  /** Make the table's pages now; the picture comes later. */
  | { kind: 'table'; input: TableDocumentInput & { fonts: PdfFaces } }
  /** Place the picture on page 1 and write the file. */
  | { kind: 'picture'; picture: PictureStream };

export type FromDocumentWorker =
  /** The worker's module has run and it takes messages. */
  | { kind: 'started' }
  /** The table's pages are made and deflated, in `ms`. */
  | { kind: 'table'; ms: number }
  /** The file, the picture placed and the document written in `ms`. */
  | { kind: 'file'; bytes: Uint8Array; ms: number }
  /** The document could not be made: the failure's own text. */
  | { kind: 'failed'; message: string };

/** The part of a dedicated worker's global scope the worker uses. */
export interface DocumentWorkerScope {
  onmessage: ((event: MessageEvent<ToDocumentWorker>) => void) | null;
  postMessage(message: FromDocumentWorker, transfer?: Transferable[]): void;
}
