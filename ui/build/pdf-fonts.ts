import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';

// The PDF table's Unicode font, read from Debian's fonts-dejavu-core (installed
// by scripts/setup) when the page is built, so the page carries it and needs no
// font file at run time.
export const PDF_FONTS_MODULE = 'virtual:quarnel-pdf-fonts';
const RESOLVED = `\0${PDF_FONTS_MODULE}`;

export const PDF_FONT_FILES = {
  regular: '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf',
  bold: '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf',
} as const;

function base64Of(path: string): string {
  try {
    return readFileSync(path).toString('base64');
  } catch (e) {
    throw new Error(`the PDF font ${path} is missing: install fonts-dejavu-core (scripts/setup) (${(e as Error).message})`);
  }
}

/**
 * Serves the module that exports the two font files as base64 texts. The
 * viewer page never makes a PDF (viewer mode has no PDF dialog), so it carries
 * empty texts and the exported viewer file stays 2 MB smaller.
 */
export function pdfFontsPlugin(files: Record<keyof typeof PDF_FONT_FILES, string> | null = PDF_FONT_FILES): Plugin {
  return {
    name: 'quarnel:pdf-fonts',
    resolveId: (id) => (id === PDF_FONTS_MODULE ? RESOLVED : null),
    load(id) {
      if (id !== RESOLVED) return null;
      const regular = files ? base64Of(files.regular) : '';
      const bold = files ? base64Of(files.bold) : '';
      return `export const regular = ${JSON.stringify(regular)};\nexport const bold = ${JSON.stringify(bold)};\n`;
    },
  };
}
