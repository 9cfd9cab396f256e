// `make bench-export`: seeded harnesses of 400 and 5,000 wires in the real
// window (WebKitGTK under Xvfb), every export chosen from the Export menu and
// answered through the native dialogs. Build PDF "Full Harness": from the menu
// to the save dialog, and from the menu to the bytes written less the time the
// dialog stood open, with the page's own measure of each step (fit, capture,
// encoding of the picture, table, writing); the file's size beside the same
// file with every stream inflated (read back here); then the web-viewer export
// of 5,000 wires and the exported file opened in Debian's headless chromium
// until the diagram is drawn. BENCH=400 or BENCH=5000 runs one harness only.
import { copyFileSync, existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { openProgramForSuite, pasteIntoChooser } from '../../tests/e2e/webdriver.mjs';
import {
  answerSaveDialog, declineOpening, exportMeasures, loadNetlist, programDialog, startPdfExport, startViewerExport, waitForFile,
} from '../../tests/e2e/exportSteps.mjs';

const [csv400, csv5000] = process.argv.slice(2);
const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
const MB = 1024 * 1024;
const fmt = (x) => (Math.round(x * 100) / 100).toFixed(2);
const line = (unit, name, value) => console.log(`${unit} ${name} ${fmt(value)}`);

/** The file's size with every deflated stream inflated: what the same document weighs uncompressed. */
function inflatedSize(bytes) {
  const text = bytes.toString('latin1');
  let size = bytes.length;
  const stream = /\/Length (\d+)[^>]*>>\s*stream\r?\n/g;
  for (let m; (m = stream.exec(text)); ) {
    // The filter may be named before or after the length.
    const dictionary = text.slice(text.lastIndexOf('<<', m.index), m.index + m[0].length);
    if (!dictionary.includes('/FlateDecode')) continue;
    const start = m.index + m[0].length;
    const length = Number(m[1]);
    size += inflateSync(bytes.subarray(start, start + length)).length - length;
  }
  return size;
}

/** When the page finished writing the last PDF, on the wall clock. */
const writtenAt = (session) => session.execute(
  "const e = performance.getEntriesByName('quarnel-pdf-write').at(-1); return e ? performance.timeOrigin + e.startTime + e.duration : null;");

/**
 * Build PDF "Full Harness" of the loaded harness, timed from the menu: to the
 * save dialog, and in all to the file written less the time the dialog stood
 * open (the page may go on making the document meanwhile, so the wait after
 * the answer is taken on the wall clock, not summed from the page's steps).
 */
async function pdf({ display, session }, path) {
  await exportMeasures(session);
  const began = Date.now();
  await startPdfExport(session, 'Full Harness (All Data)');
  const dialog = await programDialog(display);
  const toDialog = Date.now() - began;
  await pasteIntoChooser(display, dialog, path, { locationBar: false });
  const answered = Date.now();
  await declineOpening(display);
  const size = await waitForFile(path);
  // BENCH_KEEP=<folder> keeps a copy of each PDF to look at.
  if (process.env.BENCH_KEEP) copyFileSync(path, join(process.env.BENCH_KEEP, `${basename(path, '.pdf')}_${size}.pdf`));
  // The dialog is seen gone a moment after its answer: a file written by then counts no wait at all.
  const afterAnswer = Math.max(0, (await writtenAt(session)) - answered);
  const m = await exportMeasures(session);
  return { toDialog, dialogOpen: answered - began - toDialog, all: toDialog + afterAnswer, size, inflated: inflatedSize(readFileSync(path)), m };
}

function printPdf(wires, r) {
  line('ms', `pdf_to_dialog_${wires}`, r.toDialog);
  line('ms', `pdf_all_${wires}`, r.all);
  line('ms', `pdf_dialog_open_${wires}`, r.dialogOpen);
  for (const step of ['fit', 'capture', 'encode', 'document', 'table', 'output', 'write']) {
    if (r.m[`pdf-${step}`] !== undefined) line('ms', `pdf_${step}_${wires}`, r.m[`pdf-${step}`]);
  }
  line('mb', `pdf_size_${wires}`, r.size / MB);
}

/** A program with one harness loaded from the Documents folder. */
async function programWith(csv, name) {
  const program = await openProgramForSuite();
  const documents = join(program.display.home, 'Documents');
  mkdirSync(documents, { recursive: true });
  copyFileSync(csv, join(documents, name));
  await loadNetlist(program, join(documents, name), { timeoutMs: 300000 });
  return { program, documents };
}

async function small() {
  const { program, documents } = await programWith(csv400, 'harness_400.csv');
  try {
    // The first export fetches the libraries and fonts; the second shows an export as the user meets it afterwards.
    const first = await pdf(program, join(documents, 'first.pdf'));
    line('ms', 'pdf_to_dialog_first_400', first.toDialog);
    printPdf(400, await pdf(program, join(documents, 'full.pdf')));
  } finally {
    await program.close();
  }
}

async function large() {
  const { program, documents } = await programWith(csv5000, 'harness_5000.csv');
  try {
    const { display, session } = program;
    const nodes = await session.execute("return document.querySelectorAll('.react-flow__node').length");
    const r = await pdf(program, join(documents, 'full.pdf'));
    printPdf(5000, r);
    line('mb', 'pdf_size_inflated_5000', r.inflated / MB);
    line('ratio', 'pdf_size_vs_inflated', r.size / r.inflated);

    const viewerPath = join(documents, 'viewer_5000.html');
    await startViewerExport(session);
    await answerSaveDialog(display, viewerPath);
    await declineOpening(display);
    const viewerSize = await waitForFile(viewerPath);
    const v = await exportMeasures(session);
    line('ms', 'viewer_export_5000', v['viewer-page'] + v['viewer-write']);
    line('mb', 'viewer_size_5000', viewerSize / MB);

    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
    try {
      const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
      const started = Date.now();
      await page.goto(pathToFileURL(viewerPath).href);
      await page.waitForFunction((n) => document.querySelectorAll('[data-viewer="ready"] .react-flow__node').length === n, nodes, { timeout: 120000, polling: 50 });
      line('ms', 'viewer_open_5000', Date.now() - started);
    } finally {
      await browser.close();
    }
  } finally {
    await program.close();
  }
}

async function main() {
  // BENCH=400 or BENCH=5000 runs one harness only.
  const only = process.env.BENCH;
  if (only !== '5000') await small();
  if (only !== '400') await large();
  const built = join(import.meta.dirname ?? '.', '../../build/ui');
  const sizeOf = (name) => (existsSync(join(built, name)) ? statSync(join(built, name)).size : 0);
  // What every start reads: the page and, once it is split, the start screen's module.
  line('mb', 'page_size', (sizeOf('index.html') + sizeOf('page-start.js')) / MB);
  if (existsSync(join(built, 'page-later.js'))) line('mb', 'later_module_size', sizeOf('page-later.js') / MB);
  const libraries = join(built, 'export-libraries.js');
  if (existsSync(libraries)) line('mb', 'export_libraries_size', statSync(libraries).size / MB);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
