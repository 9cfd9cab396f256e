// The writer deflates each page's contents as it writes the file, then builds
// the deflated text one character at a time: for a table of thousands of rows
// that second step costs more than the compression. The pages are deflated
// beforehand with the same compressor at the same level, their bytes read
// into text natively, and while the file is written the writer takes that
// text for exactly the contents it was made from: the file is the one the
// writer makes itself. Any other stream it deflates as before.
import type { jsPDF } from 'jspdf';
import type { ExportLibraries } from './loadExportLibraries';
import { binaryStringOf } from './pdfFont';

interface Filtered {
  data: string;
  reverseChain: string;
}
type FilterChain = (data: string, filters: unknown) => Filtered;
interface WriterApi {
  processDataByFilters: FilterChain;
}
interface WriterInternals {
  pages: (string[] | undefined)[];
  getFilters(): string[];
}

/** The deflated form of each page's contents, while one document is written. */
let deflatedNow: Map<string, string> | undefined;
const taught = new WeakSet<object>();

function takeDeflatedPages(api: WriterApi): void {
  if (taught.has(api)) return;
  taught.add(api);
  const own = api.processDataByFilters;
  api.processDataByFilters = (data, filters) => {
    const deflated = Array.isArray(filters) && filters.length === 1 && filters[0] === 'FlateEncode' ? deflatedNow?.get(data) : undefined;
    return deflated === undefined ? own(data, filters) : { data: deflated, reverseChain: '/FlateDecode' };
  };
}

/** Bytes of a text whose characters are single bytes, as the writer's are. */
function bytesOf(text: string): Uint8Array {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

/** Each page's contents as the writer joins them, deflated as the writer would. */
export type DeflatedPages = Map<string, string>;

function pageContents(doc: jsPDF): string[] {
  const internals = doc.internal as unknown as WriterInternals;
  return internals.pages.filter((page): page is string[] => page !== undefined).map((page) => page.join('\n'));
}

/**
 * Deflates the contents of the pages not in `known` yet and adds them: the
 * table's pages can be deflated while the picture is still to come, and only
 * the picture's page is deflated once it is placed.
 */
export function deflatePages(libs: Pick<ExportLibraries, 'zlibSync'>, doc: jsPDF, known: DeflatedPages = new Map()): DeflatedPages {
  for (const text of pageContents(doc)) {
    if (!known.has(text)) known.set(text, binaryStringOf(libs.zlibSync(bytesOf(text))));
  }
  return known;
}

/** The document's file, its pages deflated beforehand (those in `known` already) when the document is compressed. */
export function documentFile(libs: Pick<ExportLibraries, 'jsPDF' | 'zlibSync'>, doc: jsPDF, known?: DeflatedPages): Uint8Array {
  const internals = doc.internal as unknown as WriterInternals;
  if (!internals.getFilters().includes('FlateEncode')) return new Uint8Array(doc.output('arraybuffer'));
  takeDeflatedPages(libs.jsPDF.API as unknown as WriterApi);
  deflatedNow = deflatePages(libs, doc, known);
  try {
    return new Uint8Array(doc.output('arraybuffer'));
  } finally {
    deflatedNow = undefined;
  }
}
