// The build document: the picture of the diagram on page 1, the row table on
// the pages after it, each table page with its footer.
import type { jsPDF } from 'jspdf';
import { markStep } from './exportTiming';
import type { ExportLibraries } from './loadExportLibraries';
import { PDF_FONT, addPdfFonts, binaryStringOf, glyphTest, printableText, type PdfFaces } from './pdfFont';
import { pictureDecodeParameters, type PictureStream } from './pictureStream';
import { withRememberedTextWidths } from './pdfTextWidths';

/** 11 x 17 inches, landscape: every page is 1224 points wide and 792 high. */
export const PAGE_WIDTH = 1224;
export const PAGE_HEIGHT = 792;
export const PAGE_MARGIN = 40;
export const DARK_PAGE_RGB = [17, 24, 39] as const;
/** Decimals written for a coordinate or a length. */
export const COORDINATE_DIGITS = 3;

export interface Placement {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The picture scaled down (never up) to fit within the margins, centred on the page. */
export function fitImage(width: number, height: number): Placement {
  const factor = Math.min((PAGE_WIDTH - 2 * PAGE_MARGIN) / width, (PAGE_HEIGHT - 2 * PAGE_MARGIN) / height);
  const scale = factor < 1 ? factor : 1;
  const w = width * scale;
  const h = height * scale;
  return { x: (PAGE_WIDTH - w) / 2, y: (PAGE_HEIGHT - h) / 2, width: w, height: h };
}

/** The document without its picture: everything the table needs. */
export interface TableDocumentInput {
  dark: boolean;
  columns: string[];
  body: string[][];
  /** The export base name, for the footers. */
  base: string;
  /** Deflate the page contents (the table of 5,000 rows is about 19 MB without). */
  compress?: boolean;
  /** The two faces, when the caller has them already; fetched otherwise. */
  fonts?: PdfFaces;
}

export interface BuildDocumentInput extends TableDocumentInput {
  picture: PictureStream;
}

export function footerText(page: number, base: string): string {
  return `Page ${page} - ${base}`;
}

/** The image format name under which the writer takes a picture stream as it is. */
const PICTURE_FORMAT = 'PICTURE_STREAM';
const streamSizes = new WeakMap<Uint8Array, PictureStream>();

interface ImageApi {
  [name: `process${string}`]: unknown;
}

/** Teaches the writer the picture stream: its bytes go into the file unchanged, already deflated. */
function addPictureFormat(api: ImageApi): void {
  const name = `process${PICTURE_FORMAT}` as const;
  if (api[name]) return;
  api[name] = (bytes: Uint8Array, index: number, alias: string) => {
    const picture = streamSizes.get(bytes);
    if (!picture) throw new Error('The picture was not encoded for the document.');
    return {
      data: binaryStringOf(bytes),
      width: picture.width,
      height: picture.height,
      colorSpace: 'DeviceRGB',
      bitsPerComponent: 8,
      filter: 'FlateDecode',
      decodeParameters: pictureDecodeParameters(picture.width),
      index,
      alias,
    };
  };
}

/**
 * Page 1 (dark when asked, its picture still to come) and the table on the
 * pages after it: the table does not depend on the picture, so it can be made
 * while the picture is still being taken.
 */
export async function createTableDocument(libs: Pick<ExportLibraries, 'jsPDF' | 'autoTable'>, input: TableDocumentInput): Promise<jsPDF> {
  const { jsPDF, autoTable } = libs;
  // Before the document is made: it takes its copy of the writer's image formats when it is made.
  addPictureFormat(jsPDF.API as unknown as ImageApi);
  const doc = new jsPDF({
    orientation: 'landscape',
    unit: 'pt',
    format: [PAGE_HEIGHT, PAGE_WIDTH],
    compress: input.compress ?? true,
    // A thousandth of a point: the writer's sixteen digits per coordinate made most of the table's bytes.
    floatPrecision: COORDINATE_DIGITS,
  });
  await addPdfFonts(doc, input.fonts);

  if (input.dark) {
    doc.setFillColor(...DARK_PAGE_RGB);
    doc.rect(0, 0, PAGE_WIDTH, PAGE_HEIGHT, 'F');
  }

  if (input.body.length === 0) return doc;
  const start = performance.now();
  const regular = glyphTest(doc, 'normal');
  const bold = glyphTest(doc, 'bold');
  const head = input.columns.map((c) => printableText(c, bold));
  const body = input.body.map((line) => line.map((c) => printableText(c, regular)));
  const footerBase = printableText(input.base, regular);
  doc.addPage([PAGE_HEIGHT, PAGE_WIDTH], 'landscape');
  withRememberedTextWidths(doc, () =>
    autoTable(doc, {
      head: [head],
      body,
      startY: PAGE_MARGIN,
      margin: PAGE_MARGIN,
      styles: { font: PDF_FONT, fontSize: 8, minCellHeight: 14, cellPadding: 4, overflow: 'linebreak' },
      headStyles: { fillColor: [59, 130, 246], textColor: 255, fontStyle: 'bold' },
      alternateRowStyles: { fillColor: [249, 250, 251] },
      didDrawPage: () => {
        doc.setFont(PDF_FONT, 'normal');
        doc.setFontSize(8);
        doc.setTextColor(150);
        doc.text(footerText(doc.getNumberOfPages(), footerBase), PAGE_MARGIN, PAGE_HEIGHT - 20);
      },
    }),
  );
  markStep('pdf', 'table', start);
  return doc;
}

/** The picture on page 1, after the dark fill when there is one: the same contents as if it had been placed first. */
export function placePicture(doc: jsPDF, picture: PictureStream): void {
  const place = fitImage(picture.width, picture.height);
  streamSizes.set(picture.bytes, picture);
  doc.setPage(1);
  // A named alias: the writer would otherwise hash the whole picture to name it.
  doc.addImage(picture.bytes, PICTURE_FORMAT, place.x, place.y, place.width, place.height, 'diagram');
}

export async function createBuildDocument(libs: Pick<ExportLibraries, 'jsPDF' | 'autoTable'>, input: BuildDocumentInput): Promise<jsPDF> {
  const doc = await createTableDocument(libs, input);
  placePicture(doc, input.picture);
  return doc;
}
