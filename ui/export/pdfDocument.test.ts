// The build document made by the real jsPDF and jspdf-autotable, read back
// with Debian's poppler-utils.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { COORDINATE_DIGITS, PAGE_HEIGHT, PAGE_WIDTH, createBuildDocument, fitImage, type BuildDocumentInput } from './pdfDocument';
import * as libs from './exportLibraries';
import { MISSING_GLYPH, printableText } from './pdfFont';
import { encodePixels } from './pictureStream';

const ONE_PIXEL = await encodePixels(new Uint8Array([255, 255, 255, 255]), 1, 1);
const folder = mkdtempSync(join(tmpdir(), 'quarnel-pdf-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

async function written(input: Partial<BuildDocumentInput>, name: string) {
  const doc = await createBuildDocument(libs, { picture: ONE_PIXEL, dark: false, columns: [], body: [], base: 'Untitled', ...input });
  const bytes = new Uint8Array(doc.output('arraybuffer'));
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return { doc, bytes, path };
}

const pdftotext = (path: string, page: number) => execFileSync('pdftotext', ['-f', String(page), '-l', String(page), '-layout', path, '-'], { encoding: 'utf8' });

/** Within one step of each channel: the writer stores colours as fractions. */
function expectColour(actual: number[], expected: readonly number[]) {
  expect(actual.map((c, i) => Math.abs(c - expected[i])).every((d) => d <= 1), `${actual} is ${expected}`).toBe(true);
}

/** The colour of one pixel of a page rendered at 72 dpi (one pixel per point). */
function pixel(path: string, page: number, x: number, y: number): number[] {
  const ppm = execFileSync('pdftoppm', ['-f', String(page), '-l', String(page), '-r', '72', '-x', String(x), '-y', String(y), '-W', '1', '-H', '1', path]);
  return [...ppm.subarray(ppm.length - 3)];
}

describe('fitImage', () => {
  it.each([
    ['a small picture keeps one point per pixel, centred', 400, 200, { x: 412, y: 296, width: 400, height: 200 }],
    ['a picture that just fits is not enlarged', 1144, 712, { x: 40, y: 40, width: 1144, height: 712 }],
    ['a very wide one is scaled to 1144 wide', 11440, 1000, { x: 40, y: 346, width: 1144, height: 100 }],
    ['a tall one is scaled to 712 high', 1000, 7120, { x: 562, y: 40, width: 100, height: 712 }],
  ])('%s', (_name, w, h, expected) => {
    const place = fitImage(w, h);
    for (const [key, value] of Object.entries(expected)) expect(place[key as keyof typeof place]).toBeCloseTo(value, 6);
  });
});

describe('printableText', () => {
  const has = (code: number) => code < 0x3000;
  it.each([
    ['Ω 10 µF ±5 °C', 'Ω 10 µF ±5 °C'],
    ['日本 after', `${MISSING_GLYPH}${MISSING_GLYPH} after`],
    ['a\tb', 'a b'],
    ['line\r\nnext\rlast', 'line\nnext\nlast'],
    ['emoji 😀 x', `emoji ${MISSING_GLYPH} x`],
  ])('%s', (text, expected) => {
    expect(printableText(text, has)).toBe(expected);
  });
});

describe('createBuildDocument', () => {
  const columns = ['ID', 'Wire_color', 'Note'];
  const body = Array.from({ length: 120 }, (_, i) => [`W${i + 1}`, i % 2 ? 'RD' : 'BK', i === 0 ? 'Ω µ ° ± Привет Ärger 日本 tail' : `row ${i + 1}`]);

  it('is 11 x 17 inches landscape with the picture page first and footers on the table pages only', async () => {
    const { doc, path } = await written({ columns, body, base: 'Harness Ω' }, 'table.pdf');
    const pages = doc.getNumberOfPages();
    expect(pages).toBeGreaterThan(2);
    const info = execFileSync('pdfinfo', ['-f', '1', '-l', String(pages), path], { encoding: 'utf8' });
    expect(info.match(/size:\s+1224 x 792 pts/g)).toHaveLength(pages);
    expect(pdftotext(path, 1).trim()).toBe('');
    for (let page = 2; page <= pages; page++) expect(pdftotext(path, page)).toContain(`Page ${page} - Harness Ω`);
  });

  it('prints the table text that the standard fonts cannot show, and a box for a character the font lacks', async () => {
    const { path } = await written({ columns: ['ID', 'Länge Ω'], body: [['W1', 'Ω µ ° ± Привет Ärger 日本 tail']] }, 'unicode.pdf');
    const text = pdftotext(path, 2);
    expect(text).toContain('Länge Ω');
    expect(text).toContain('Ω µ ° ± Привет Ärger □□ tail');
    const fonts = execFileSync('pdffonts', [path], { encoding: 'utf8' });
    expect(fonts).toMatch(/DejaVuSans\s+CID TrueType\s+Identity-H\s+yes/);
  });

  it('draws the head blue and every other body row grey, from 40 points in', async () => {
    const { path } = await written({ columns, body }, 'colours.pdf');
    // The colours met going down the left padding of the table, one run per row.
    const ppm = execFileSync('pdftoppm', ['-f', '2', '-l', '2', '-r', '72', '-x', '42', '-y', '30', '-W', '1', '-H', '120', path]);
    const pixels = ppm.subarray(ppm.length - 360);
    const runs: string[] = [];
    for (let i = 0; i < 120; i++) {
      const [r, g, b] = pixels.subarray(i * 3, i * 3 + 3);
      const name = b > 240 && r < 70 ? 'blue' : r > 252 && g > 252 ? 'white' : r > 245 && r < 252 ? 'grey' : 'other';
      if (name !== 'other' && runs[runs.length - 1] !== name) runs.push(name);
    }
    expect(runs.slice(0, 6)).toEqual(['white', 'blue', 'grey', 'white', 'grey', 'white']);
    expectColour(pixel(path, 2, 40, 40), [59, 130, 246]);
    expectColour(pixel(path, 2, 39, 45), [255, 255, 255]);
  });

  it('fills the picture page dark in the dark theme, leaving the table pages white', async () => {
    const { path } = await written({ dark: true, columns, body: body.slice(0, 3) }, 'dark.pdf');
    expectColour(pixel(path, 1, 5, 5), [17, 24, 39]);
    expectColour(pixel(path, 1, PAGE_WIDTH - 5, PAGE_HEIGHT - 5), [17, 24, 39]);
    expectColour(pixel(path, 2, PAGE_WIDTH - 5, PAGE_HEIGHT - 5), [255, 255, 255]);
  });

  it('shows the picture pixel for pixel, its stream copied into the file as it was encoded', async () => {
    // Four quadrants of 40 x 20 pixels, each its own colour: the rows below the first are stored as differences.
    const [w, h] = [40, 20];
    const quadrant = (x: number, y: number) => [[200, 30, 40], [20, 180, 60], [30, 60, 220], [250, 250, 250]][(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
    const rgba = new Uint8Array(w * h * 4);
    for (let y = 0; y < h; y++)
      for (let x = 0; x < w; x++) rgba.set([...quadrant(x, y), 255], (y * w + x) * 4);
    const picture = await encodePixels(rgba, w, h);
    const { bytes, path } = await written({ picture }, 'picture.pdf');
    const file = new TextDecoder('latin1').decode(bytes);
    expect(file).toContain(new TextDecoder('latin1').decode(picture.bytes));
    expect(file).toContain('/DecodeParms <</Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns 40>>');
    const [left, top] = [(PAGE_WIDTH - w) / 2, (PAGE_HEIGHT - h) / 2];
    for (const [x, y] of [[5, 5], [35, 5], [5, 15], [35, 15]]) expectColour(pixel(path, 1, left + x, top + y), quadrant(x, y));
  });

  it('writes coordinates and lengths to a thousandth of a point', async () => {
    const { doc } = await written({ columns, body }, 'digits.pdf');
    const pages = (doc.internal as unknown as { pages: string[][] }).pages;
    const numbers = pages.slice(2).flat().join('\n').match(/-?\d+\.\d*/g) ?? [];
    expect(numbers.length).toBeGreaterThan(100);
    expect(numbers.filter((n) => n.split('.')[1].length > COORDINATE_DIGITS)).toEqual([]);
  });

  it('makes only the picture page when there is no row', async () => {
    const { doc } = await written({ columns }, 'empty.pdf');
    expect(doc.getNumberOfPages()).toBe(1);
  });

  it('compresses the table: a fifth of the size written without compression, or less', async () => {
    const many = Array.from({ length: 1500 }, (_, i) => [`W${i}`, 'RD', `CONNECTOR ${i} TO DEVICE ${i}`]);
    const packed = await written({ columns, body: many }, 'packed.pdf');
    const plain = await written({ columns, body: many, compress: false }, 'plain.pdf');
    expect(packed.bytes.length * 5).toBeLessThan(plain.bytes.length);
    expect(pdftotext(packed.path, 2)).toContain('CONNECTOR 0 TO DEVICE 0');
  });
});
