// The file written with the pages deflated beforehand against the writer's own, read back with poppler-utils.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { afterAll, describe, expect, it } from 'vitest';
import * as libs from './exportLibraries';
import { documentFile } from './pageStreams';
import { createBuildDocument, type BuildDocumentInput } from './pdfDocument';
import { encodePixels } from './pictureStream';

const folder = mkdtempSync(join(tmpdir(), 'quarnel-pages-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const picture = await encodePixels(new Uint8Array(4 * 6).fill(200), 3, 2);
const input: BuildDocumentInput = {
  picture,
  dark: false,
  columns: ['ID', 'Note'],
  body: Array.from({ length: 150 }, (_, i) => [`W${i + 1}`, i === 3 ? 'Ω µ Привет' : `row ${i + 1}`]),
  base: 'Loom',
};

/** Each stream's dictionary and its contents, inflated where the dictionary says so. */
function streams(bytes: Uint8Array) {
  const file = Buffer.from(bytes);
  const text = file.toString('latin1');
  return [...text.matchAll(/<<((?:(?!>>\s*stream)[\s\S])*)>>\s*stream\r?\n/g)].map((m) => {
    const start = (m.index ?? 0) + m[0].length;
    const raw = file.subarray(start, start + Number(/\/Length (\d+)/.exec(m[1])?.[1]));
    const deflated = m[1].includes('/FlateDecode');
    return { deflated, contents: (deflated ? inflateSync(raw) : raw).toString('latin1'), raw: raw.toString('latin1') };
  });
}

describe('documentFile', () => {
  it("holds the same streams as the writer's own file, every one still deflated", async () => {
    const own = new Uint8Array((await createBuildDocument(libs, input)).output('arraybuffer'));
    const doc = await createBuildDocument(libs, input);
    const pages = doc.getNumberOfPages();
    const bytes = await documentFile(libs.jsPDF, doc);
    const read = streams(bytes);
    const ownRead = streams(own);
    expect(read.map(({ deflated, contents }) => ({ deflated, contents }))).toEqual(ownRead.map(({ deflated, contents }) => ({ deflated, contents })));
    expect(read.every((s) => s.deflated)).toBe(true);
    // The table pages' bytes are the browser's compressor's, not the writer's.
    const tablePages = read.filter((s) => s.contents.includes(' Tj'));
    expect(tablePages.length).toBe(pages - 1);
    expect(tablePages.filter((s) => ownRead.some((o) => o.raw === s.raw))).toEqual([]);
    const path = join(folder, 'pages.pdf');
    writeFileSync(path, bytes);
    // poppler reads the file whole: its cross-reference table points at every object.
    const info = execFileSync('pdfinfo', [path], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    expect(info).toMatch(new RegExp(`Pages:\\s+${pages}\\n`));
    const text = execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
    expect(text).toContain('Ω µ Привет');
    expect(text).toContain(`Page ${pages} - Loom`);
  });

  it('leaves an uncompressed document uncompressed', async () => {
    const bytes = await documentFile(libs.jsPDF, await createBuildDocument(libs, { ...input, compress: false }));
    expect(streams(bytes).filter((s) => s.contents.includes(' Tj')).every((s) => !s.deflated)).toBe(true);
  });
});
