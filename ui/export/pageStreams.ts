// The writer deflates each page's contents in JavaScript while it writes the
// file: a second or more for a table of thousands of rows. The browser's own
// compressor does the same natively, so the pages are deflated beforehand and,
// while the file is written, the writer takes those bytes for exactly the
// contents they were made from; any other stream it deflates itself.
import type { jsPDF } from 'jspdf';
import { binaryStringOf } from './pdfFont';
import { deflate } from './pictureStream';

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
function bytesOf(text: string): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

/** The document's file, its pages deflated by the browser when the document is compressed. */
export async function documentFile(writer: typeof jsPDF, doc: jsPDF): Promise<Uint8Array> {
  const internals = doc.internal as unknown as WriterInternals;
  if (!internals.getFilters().includes('FlateEncode')) return new Uint8Array(doc.output('arraybuffer'));
  takeDeflatedPages(writer.API as unknown as WriterApi);
  // The contents as the writer joins them for each page.
  const contents = internals.pages.filter((page): page is string[] => page !== undefined).map((page) => page.join('\n'));
  const deflated = await Promise.all(contents.map(async (text) => binaryStringOf(await deflate(bytesOf(text)))));
  deflatedNow = new Map(contents.map((text, i) => [text, deflated[i]]));
  try {
    return new Uint8Array(doc.output('arraybuffer'));
  } finally {
    deflatedNow = undefined;
  }
}
