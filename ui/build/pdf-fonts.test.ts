import { describe, expect, it } from 'vitest';
import { PDF_FONTS_MODULE, pdfFontsPlugin } from './pdf-fonts';

function load(plugin: ReturnType<typeof pdfFontsPlugin>): string {
  const resolve = plugin.resolveId as (id: string) => string | null;
  const loadHook = plugin.load as (id: string) => string | null;
  return loadHook(resolve(PDF_FONTS_MODULE) as string) as string;
}

describe('pdfFontsPlugin', () => {
  it("reads Debian's DejaVu Sans and its bold face as base64 TrueType files", () => {
    const text = load(pdfFontsPlugin());
    const fonts = [...text.matchAll(/export const (\w+) = "([^"]*)";/g)].map((m) => [m[1], Buffer.from(m[2], 'base64')] as const);
    expect(fonts.map(([name]) => name)).toEqual(['regular', 'bold']);
    for (const [, bytes] of fonts) expect([...bytes.subarray(0, 4)]).toEqual([0, 1, 0, 0]);
  });

  it('gives the viewer page empty texts', () => {
    expect(load(pdfFontsPlugin(null))).toBe('export const regular = "";\nexport const bold = "";\n');
  });

  it('says which package to install when a font file is missing', () => {
    expect(() => load(pdfFontsPlugin({ regular: '/nowhere/DejaVuSans.ttf', bold: '/nowhere/b.ttf' }))).toThrow(/install fonts-dejavu-core/);
  });
});
