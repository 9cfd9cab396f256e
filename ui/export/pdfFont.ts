import type { jsPDF } from 'jspdf';

/** The font family of the table and the footers: DejaVu Sans, which covers Latin, Greek, Cyrillic and the usual symbols. */
export const PDF_FONT = 'DejaVuSans';
export type PdfFontStyle = 'normal' | 'bold';

export const NO_PDF_FONT_TEXT = 'This page carries no PDF font: Build PDF works in the program, not in a web viewer.';

/** Where the host serves the two faces; kept out of the page, which they would double in size. */
export const PDF_FONT_PATHS = { regular: '/pdf-fonts/DejaVuSans.ttf', bold: '/pdf-fonts/DejaVuSans-Bold.ttf' } as const;

/** Drawn for a character the font has no glyph for. */
export const MISSING_GLYPH = '\u25A1';

const UTF16 = new TextDecoder('utf-16le');

/** Bytes as the writer's binary strings hold them: one character per byte. */
export function binaryStringOf(bytes: Uint8Array): string {
  // Each byte widened to a 16-bit unit (little-endian, as on every machine the program runs on) and decoded
  // natively: some ten times faster than building the text from character codes.
  const units = new Uint16Array(bytes.length);
  units.set(bytes);
  return UTF16.decode(units);
}

/** One face as jsPDF takes it (base64), fetched from the page's own host. */
async function fetchPdfFont(path: string): Promise<string> {
  let answer: Response;
  try {
    answer = await fetch(path);
  } catch {
    throw new Error(NO_PDF_FONT_TEXT);
  }
  if (!answer.ok) throw new Error(NO_PDF_FONT_TEXT);
  return btoa(binaryStringOf(new Uint8Array(await answer.arrayBuffer())));
}

/** The regular and the bold face, as jsPDF takes them (base64). */
export type PdfFaces = [string, string];

let fonts: Promise<PdfFaces> | undefined;

/** Both faces, fetched once, the first time an export asks for them; a failed fetch is tried again next time. */
export function loadPdfFonts(): Promise<PdfFaces> {
  fonts ??= Promise.all([fetchPdfFont(PDF_FONT_PATHS.regular), fetchPdfFont(PDF_FONT_PATHS.bold)]).catch((error: unknown) => {
    fonts = undefined;
    throw error;
  });
  return fonts;
}

/** Embeds DejaVu Sans and its bold face in a document: the faces given, or fetched. */
export async function addPdfFonts(doc: jsPDF, faces?: PdfFaces): Promise<void> {
  const [regular, bold] = faces ?? (await loadPdfFonts());
  doc.addFileToVFS('DejaVuSans.ttf', regular);
  doc.addFont('DejaVuSans.ttf', PDF_FONT, 'normal');
  doc.addFileToVFS('DejaVuSans-Bold.ttf', bold);
  doc.addFont('DejaVuSans-Bold.ttf', PDF_FONT, 'bold');
}

interface GlyphMap {
  characterToGlyph(code: number): number;
}

/** Whether the embedded face has a glyph for a code point. */
export function glyphTest(doc: jsPDF, style: PdfFontStyle): (codePoint: number) => boolean {
  doc.setFont(PDF_FONT, style);
  const metadata = doc.getFont().metadata as GlyphMap;
  const known = new Map<number, boolean>();
  return (codePoint) => {
    let has = known.get(codePoint);
    if (has === undefined) {
      // The writer encodes UTF-16 units one by one: a character beyond the first plane has no glyph there.
      has = codePoint <= 0xffff && metadata.characterToGlyph(codePoint) !== 0;
      known.set(codePoint, has);
    }
    return has;
  };
}

/**
 * A cell text the writer can draw whole: it stops a text at the first character
 * without a glyph, so each such character becomes a visible box; tabs become
 * spaces and any line break a plain line feed.
 */
export function printableText(text: string, hasGlyph: (codePoint: number) => boolean): string {
  let out = '';
  let changed = false;
  const normalised = text.replace(/\r\n?/g, '\n');
  for (const ch of normalised) {
    const code = ch.codePointAt(0) as number;
    if (code === 0x09) {
      out += ' ';
      changed = true;
    } else if (code === 0x0a || hasGlyph(code)) {
      out += ch;
    } else {
      out += MISSING_GLYPH;
      changed = true;
    }
  }
  return changed || normalised !== text ? out : text;
}
