// `make bench-export`: the seeded 5,000-wire / 800-connector harness in the
// real window (WebKitGTK under Xvfb): Build PDF "Full Harness" from the click
// to the bytes written (capture and document apart, the save dialog left
// out), its size beside the same document written uncompressed in the same
// run, the web-viewer export, and the exported file opened in Debian's
// headless chromium until the diagram is drawn.
import { copyFileSync, mkdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { openProgramForSuite } from '../../tests/e2e/webdriver.mjs';
import {
  answerSaveDialog, declineOpening, exportMeasures, loadNetlist, startPdfExport, startViewerExport, waitForFile,
} from '../../tests/e2e/exportSteps.mjs';

const [csv] = process.argv.slice(2);
const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
const BUSY_PAINT_MS = 50;
const MB = 1024 * 1024;
const fmt = (x) => (Math.round(x * 100) / 100).toFixed(2);
const line = (unit, name, value) => console.log(`${unit} ${name} ${fmt(value)}`);

async function pdf(program, path) {
  await startPdfExport(program.session, 'Full Harness (All Data)');
  await answerSaveDialog(program.display, path);
  await declineOpening(program.display);
  const size = await waitForFile(path);
  return { size, measures: await exportMeasures(program.session) };
}

async function main() {
  const program = await openProgramForSuite();
  try {
    const { display, session } = program;
    const documents = join(display.home, 'Documents');
    mkdirSync(documents, { recursive: true });
    copyFileSync(csv, join(documents, 'harness_5000.csv'));
    await loadNetlist(program, join(documents, 'harness_5000.csv'), { timeoutMs: 300000 });
    const nodes = await session.execute("return document.querySelectorAll('.react-flow__node').length");
    await exportMeasures(session);

    const packed = await pdf(program, join(documents, 'full.pdf'));
    const m = packed.measures;
    line('ms', 'pdf_all_5000', m['pdf-total'] - m['pdf-dialog'] + BUSY_PAINT_MS);
    line('ms', 'pdf_capture_5000', m['pdf-capture']);
    line('ms', 'pdf_capture_draw_5000', m['pdf-capture-draw']);
    line('ms', 'pdf_capture_encode_5000', m['pdf-capture-encode']);
    line('ms', 'pdf_document_5000', m['pdf-document']);
    line('ms', 'pdf_write_5000', m['pdf-write']);
    line('mb', 'pdf_size_5000', packed.size / MB);

    await session.execute('window.__quarnelExportDoor.pdfWriteSettings.compress = false; return null;');
    const plain = await pdf(program, join(documents, 'plain.pdf'));
    await session.execute('window.__quarnelExportDoor.pdfWriteSettings.compress = true; return null;');
    line('mb', 'pdf_size_uncompressed_5000', plain.size / MB);
    line('ratio', 'pdf_size_vs_uncompressed', packed.size / plain.size);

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
    line('mb', 'page_size', statSync(join(import.meta.dirname ?? '.', '../../build/ui/index.html')).size / MB);
  } finally {
    await program.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
