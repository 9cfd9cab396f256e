// The file written with the pages deflated beforehand against the writer's own, read back with poppler-utils.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { zlibSync } from 'fflate';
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

const latin1 = (bytes: Uint8Array) => Buffer.from(bytes).toString('latin1');
/** The file without what differs between two writings: the creation date and the file id. */
const undated = (bytes: Uint8Array) => latin1(bytes).replace(/\/CreationDate \(D:[^)]*\)/, '').replace(/\/ID \[[^\]]*\]/, '');

/** Each stream's stored bytes and its contents, inflated where the dictionary says so. */
function streams(bytes: Uint8Array) {
  const file = Buffer.from(bytes);
  return [...latin1(bytes).matchAll(/<<((?:(?!>>\s*stream)[\s\S])*)>>\s*stream\r?\n/g)].map((m) => {
    const start = (m.index ?? 0) + m[0].length;
    const stored = file.subarray(start, start + Number(/\/Length (\d+)/.exec(m[1])?.[1]));
    const deflated = m[1].includes('/FlateDecode');
    return { deflated, stored, contents: latin1(deflated ? inflateSync(stored) : stored) };
  });
}

describe('documentFile', () => {
  it("is the writer's own file, byte for byte but for its date and id, and reads whole", async () => {
    const own = new Uint8Array((await createBuildDocument(libs, input)).output('arraybuffer'));
    const doc = await createBuildDocument(libs, input);
    const pages = doc.getNumberOfPages();
    const bytes = documentFile(libs, doc);
    expect(undated(bytes)).toBe(undated(own));
    const path = join(folder, 'pages.pdf');
    writeFileSync(path, bytes);
    expect(execFileSync('pdfinfo', [path], { encoding: 'utf8' })).toMatch(new RegExp(`Pages:\\s+${pages}\\n`));
    const text = execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    expect(text).toContain('Ω µ Привет');
    expect(text).toContain(`Page ${pages} - Loom`);
  });

  it('stores each page as deflated beforehand, for its very contents', async () => {
    // Another level than the writer's own: the stored bytes show whose they are.
    const fastest = (data: Uint8Array) => zlibSync(data, { level: 1 });
    const doc = await createBuildDocument(libs, input);
    const pages = doc.getNumberOfPages();
    const read = streams(documentFile({ ...libs, zlibSync: fastest }, doc));
    const tablePages = read.filter((s) => s.contents.includes(' Tj'));
    expect(tablePages).toHaveLength(pages - 1);
    for (const page of tablePages) expect(Buffer.from(fastest(Buffer.from(page.contents, 'latin1'))).equals(page.stored)).toBe(true);
    // The picture page and the fonts, deflated by the writer itself, are there as well.
    expect(read.every((s) => s.deflated)).toBe(true);
    expect(read.length).toBeGreaterThan(pages + 2);
  });

  it('leaves an uncompressed document uncompressed', async () => {
    const bytes = documentFile(libs, await createBuildDocument(libs, { ...input, compress: false }));
    expect(streams(bytes).filter((s) => s.contents.includes(' Tj')).every((s) => !s.deflated)).toBe(true);
  });
});
