// Test set-up: the host serves the PDF fonts from the installed font files;
// here fetch answers those two paths from the same files and leaves every other
// request alone.
import { readFileSync } from 'node:fs';
import { PDF_FONT_PATHS } from './pdfFont';

const INSTALLED = '/usr/share/fonts/truetype/dejavu';
const served = new Set<string>(Object.values(PDF_FONT_PATHS));
const realFetch = globalThis.fetch;

globalThis.fetch = async (input: RequestInfo | URL, init?: RequestInit) => {
  const path = typeof input === 'string' ? input : input instanceof URL ? input.pathname : input.url;
  if (!served.has(path)) return realFetch(input, init);
  return new Response(readFileSync(`${INSTALLED}${path.slice(path.lastIndexOf('/'))}`));
};
