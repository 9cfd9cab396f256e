// The exports in the real window: a netlist with non-ASCII text goes through
// the upload and mapping screens; both Build PDF modes are written through the
// native save dialog and read back with poppler (pdftotext, pdftoppm); a
// cancelled dialog writes nothing; the web viewer is written, opened from
// file:// in headless Debian chromium with every request recorded, and shows
// the same connectors, wires and wire labels as the program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { waitForStill } from './canvasPage.mjs';
import { openProgramForSuite, programPath, waitFor } from './webdriver.mjs';
import {
  answerSaveDialog, cancelSaveDialog, declineOpening, findButton, loadNetlist, startPdfExport, startViewerExport, waitForFile,
} from './exportSteps.mjs';

// It reads the wire drawing's model, which only the test build has: make test-shell-testnet.
const skip = process.env.QUARNEL_TESTNET_DIR ? false : 'needs the test build: make test-shell-testnet';

const HOSTILE = '</script><script>window.__pwned=1</script><!-- </body>';
const HEADERS = ['ID', 'From_ID', 'From_Description', 'From_Cavity', 'To_ID', 'To_Description', 'To_Cavity',
  'Signal_Name', 'Signal_Type', 'Wire_color', 'Wire_gauge'];
const DESCRIPTIONS = { J1: 'БЛОК', J2: 'Датчик Ω', J3: 'Temp °C ±5', J4: 'Relais µC' };
const TYPES = ['POWER', 'GROUND', 'CAN', 'SIGNAL'];
// Named after shorter cards, so the picture must not lend them a shorter card's width.
const LONG_NAMED = [
  ['W37', 'J1-A', 'MAIN CONTROLLER HARNESS SIDE CONNECTOR', '1', 'X-12', 'DISTRIBUTION BLOCK', '1', 'NET_37', 'POWER', 'RD', '0.5'],
  ['W38', 'J1-A', 'MAIN CONTROLLER HARNESS SIDE CONNECTOR', '2', 'X-12', 'DISTRIBUTION BLOCK', '2', 'NET_38', 'GROUND', 'BK', '0.5'],
];
const CONNECTORS = 12;

/** 36 wires between four controllers J1..J4 and six devices P1..P6, then two between J1-A and X-12. */
function netlist() {
  const used = {};
  const cavity = (id) => String((used[id] = (used[id] ?? 0) + 1));
  const rows = [];
  for (let i = 0; i < 36; i++) {
    const from = `J${1 + (i % 4)}`;
    const to = `P${1 + ((i * 5) % 6)}`;
    const name = i === 0 ? HOSTILE : i === 1 ? 'ДАТЧИК_Ω' : `NET_${i}`;
    rows.push([`W${String(i + 1).padStart(2, '0')}`, from, DESCRIPTIONS[from], cavity(from), to, `DEVICE ${to}`, cavity(to),
      name, TYPES[i % 4], ['RD', 'BK', 'WH'][i % 3], '0.5']);
  }
  return [...rows, ...LONG_NAMED];
}

const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
const shots = join(dirname(programPath()), 'e2e-screenshots');
const ROWS = netlist();
let program;
let display;
let session;
let documents;

before(async () => {
  if (skip) return;
  program = await openProgramForSuite();
  ({ display, session } = program);
  mkdirSync(shots, { recursive: true });
  documents = join(display.home, 'Documents');
  mkdirSync(documents, { recursive: true });
  const file = join(documents, 'export_harness.csv');
  writeFileSync(file, [HEADERS, ...ROWS].map((r) => r.join(',')).join('\n') + '\n');
  await loadNetlist(program, file);
  await waitFor(() => session.execute(`return document.querySelectorAll('.react-flow__node').length === ${CONNECTORS}`), { what: 'the connectors' });
});

after(() => program?.close());

const pdftotext = (path, page) => execFileSync('pdftotext', ['-f', String(page), '-l', String(page), path, '-'], { encoding: 'utf8' });

/** Page 1 rendered to a PNG under the screenshots, and how many of its pixels are neither background nor white. */
function renderPicturePage(path, name) {
  const base = join(shots, name);
  execFileSync('pdftoppm', ['-f', '1', '-l', '1', '-r', '40', '-png', '-singlefile', path, base]);
  const ppm = execFileSync('pdftoppm', ['-f', '1', '-l', '1', '-r', '40', path], { maxBuffer: 1 << 30 });
  const pixels = ppm.subarray(ppm.length - 680 * 440 * 3);
  let drawn = 0;
  for (let i = 0; i < pixels.length; i += 3) {
    const [r, g, b] = pixels.subarray(i, i + 3);
    if (r < 200 || g < 200 || b < 200) drawn++;
  }
  return { png: `${base}.png`, drawn, total: pixels.length / 3 };
}

async function exportPdf(mode, name) {
  const path = join(documents, name);
  await startPdfExport(session, mode);
  await answerSaveDialog(display, path);
  await declineOpening(display);
  await waitForFile(path);
  // The dialog closes once the export is done.
  await waitFor(() => session.execute("return ![...document.querySelectorAll('h2')].some((h) => h.textContent.includes('Export Build PDF'))"), {
    what: 'the PDF dialog to close',
  });
  return path;
}

test('Full Harness: the picture of the diagram, then every row with its non-ASCII text', { skip }, async () => {
  const path = await exportPdf('Full Harness (All Data)', 'full.pdf');
  const text = execFileSync('pdftotext', [path, '-'], { encoding: 'utf8' });
  // Mapping writes texts in capitals; a long cell wraps onto more lines: compare without white space.
  const packed = text.replace(/\s+/g, '');
  for (const expected of ['БЛОК', 'Датчик Ω', 'Temp °C ±5', 'Relais µC', 'ДАТЧИК_Ω', HOSTILE])
    assert.ok(packed.includes(expected.toUpperCase().replace(/\s+/g, '')), `the table holds "${expected.toUpperCase()}"`);
  for (const [id] of ROWS) assert.ok(text.includes(id), `row ${id} listed`);
  assert.match(pdftotext(path, 2), /Page 2 - Untitled/);
  assert.equal(pdftotext(path, 1).trim(), '', 'the picture page has no text');
  const picture = renderPicturePage(path, 'export-pdf-full-page1');
  assert.ok(picture.drawn > 500 && picture.drawn < picture.total * 0.9, `page 1 shows a drawing (${picture.drawn} of ${picture.total} pixels)`);
  // The controls were shown again and the page went back to its view.
  assert.ok(await session.execute("return getComputedStyle(document.querySelector('.react-flow__controls')).display !== 'none'"));
  // The document was made in the worker beside the page, not on the page.
  const made = await session.execute(`return { fallback: performance.getEntriesByName('quarnel-pdf-worker-fallback').map((m) => m.detail),
    onPage: performance.getEntriesByName('quarnel-pdf-document').length, table: performance.getEntriesByName('quarnel-pdf-table').length }`);
  assert.deepEqual(made, { fallback: [], onPage: 0, table: 1 });
});

test('a worker that cannot be loaded leaves the page to make the same document', { skip }, async () => {
  await session.execute(`window.__ownWorker = window.Worker;
    window.Worker = class extends window.__ownWorker { constructor(_url, options) { super('/no-such-worker.js', options); } };`);
  try {
    const path = await exportPdf('Full Harness (All Data)', 'fallback.pdf');
    const text = execFileSync('pdftotext', [path, '-'], { encoding: 'utf8' });
    for (const [id] of ROWS) assert.ok(text.includes(id), `row ${id} listed`);
    assert.match(pdftotext(path, 2), /Page 2 - Untitled/);
    const picture = renderPicturePage(path, 'export-pdf-fallback-page1');
    assert.ok(picture.drawn > 500 && picture.drawn < picture.total * 0.9, `page 1 shows a drawing (${picture.drawn} of ${picture.total} pixels)`);
    const fallbacks = await session.execute("return performance.getEntriesByName('quarnel-pdf-worker-fallback').map((m) => m.detail)");
    assert.equal(fallbacks.length, 1, 'the page said once why it made the document itself');
  } finally {
    await session.execute('window.Worker = window.__ownWorker; delete window.__ownWorker;');
  }
});

/** A page's picture rendered so that one image pixel is one screen pixel of the canvas: grey levels and their offset. */
function pictureAtScreenScale(path, canvas) {
  const [, width, height] = /image\s+(\d+)\s+(\d+)/.exec(execFileSync('pdfimages', ['-f', '1', '-l', '1', '-list', path], { encoding: 'utf8' }));
  const scale = Math.min((1224 - 80) / width, (792 - 80) / height, 1);
  const dpi = (72 * canvas.width) / (width * scale);
  const offset = { x: (((1224 - width * scale) / 2) * dpi) / 72, y: (((792 - height * scale) / 2) * dpi) / 72 };
  const pgm = execFileSync('pdftoppm', ['-f', '1', '-l', '1', '-r', String(dpi), '-gray', path], { maxBuffer: 1 << 30 });
  const [header, w, h] = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(pgm.toString('latin1', 0, 40));
  const grey = pgm.subarray(header.length);
  return { dpi, offset, at: (x, y) => grey[Math.round(y + offset.y) * Number(w) + Math.round(x + offset.x)], size: [Number(w), Number(h)] };
}

/** The inked columns and rows (grey below 100) of a screen box of the canvas, in the picture. */
function inkIn(picture, box) {
  let [left, right, top, bottom] = [Infinity, -Infinity, Infinity, -Infinity];
  for (let y = Math.floor(box.top); y <= Math.ceil(box.bottom); y++)
    for (let x = Math.floor(box.left); x <= Math.ceil(box.right); x++)
      if (picture.at(x, y) < 100) [left, right, top, bottom] = [Math.min(left, x), Math.max(right, x), Math.min(top, y), Math.max(bottom, y)];
  return { left, right, top, bottom };
}

test('the picture sets each card\'s name as the window does: one line, the same width', { skip }, async () => {
  const path = await exportPdf('Active Screen', 'names.pdf');
  // What the window shows now is what the picture shows: the text of each name, in canvas coordinates.
  const shown = await session.execute(`
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    const names = {};
    for (const card of document.querySelectorAll('.react-flow__node')) {
      const range = document.createRange();
      range.selectNodeContents(card.querySelector('.font-black'));
      const lines = [...range.getClientRects()];
      const r = range.getBoundingClientRect();
      names[card.dataset.id] = { lines: lines.length, left: r.left - frame.left, right: r.right - frame.left, top: r.top - frame.top, bottom: r.bottom - frame.top };
    }
    return { canvas: { width: frame.width, height: frame.height }, names };`);
  const picture = pictureAtScreenScale(path, shown.canvas);
  const card = shown.names['J1-A'];
  execFileSync('pdftoppm', ['-f', '1', '-l', '1', '-r', String(picture.dpi * 2), '-x', String(Math.round((card.left - 60 + picture.offset.x) * 2)),
    '-y', String(Math.round((card.top - 20 + picture.offset.y) * 2)), '-W', String(Math.round((card.right - card.left + 120) * 2)), '-H', '180',
    '-png', '-singlefile', path, join(shots, 'export-pdf-card-J1-A')]);
  for (const [id, name] of Object.entries(shown.names)) {
    assert.equal(name.lines, 1, `${id} is one line in the window`);
    // The name's own band, widened: ink beyond the window's text or a line below it shows a different setting.
    const ink = inkIn(picture, { left: name.left - 20, right: name.right + 20, top: name.top, bottom: name.bottom });
    assert.ok(Math.abs(ink.left - name.left) <= 4 && Math.abs(ink.right - name.right) <= 4,
      `${id}: the picture's name spans ${ink.left}..${ink.right}, the window's ${name.left.toFixed(1)}..${name.right.toFixed(1)}`);
  }
});

test('Active Screen: the rows of the connectors in view only', { skip }, async () => {
  // Zoom onto J2 with the search box; the search dims, the picture shows what the screen shows.
  const input = Object.values(await session.execute("return document.getElementById('search-input')"))[0];
  await session.request('POST', `/element/${input}/value`, { text: 'J2' });
  const inView = await waitFor(async () => {
    const ids = await session.execute(`
      const frame = document.querySelector('.react-flow').getBoundingClientRect();
      return [...document.querySelectorAll('.react-flow__node')].filter((n) => {
        const r = n.getBoundingClientRect();
        return r.right >= frame.left && r.left <= frame.right && r.bottom >= frame.top && r.top <= frame.bottom;
      }).map((n) => n.dataset.id);`);
    return ids.length > 0 && ids.length < CONNECTORS && ids.includes('J2') && ids;
  }, { what: 'the view on J2' });
  await waitForStill(session); // the fit animates for 800 ms
  const path = await exportPdf('Active Screen', 'active.pdf');
  const text = execFileSync('pdftotext', [path, '-'], { encoding: 'utf8' });
  const listed = ROWS.filter(([id]) => new RegExp(`\\b${id}\\b`).test(text)).map(([id]) => id);
  assert.ok(listed.length > 0 && listed.length < ROWS.length, `some rows listed: ${listed.length}`);
  for (const row of ROWS.filter((r) => r[1] === 'J2' || r[4] === 'J2')) assert.ok(listed.includes(row[0]), `${row[0]} of J2 listed`);
  renderPicturePage(path, 'export-pdf-active-page1');
  const clear = Object.values(await session.execute("return document.querySelector('[aria-label=\"Clear search\"]')"))[0];
  await session.click(clear);
});

test('a save dialog cancelled writes nothing and says nothing', { skip }, async () => {
  const before = readdirSync(documents);
  await startPdfExport(session, 'Full Harness (All Data)');
  await cancelSaveDialog(display);
  await waitFor(() => session.execute("return ![...document.querySelectorAll('h2')].some((h) => h.textContent.includes('Export Build PDF'))"), {
    what: 'the PDF dialog to close',
  });
  await new Promise((r) => setTimeout(r, 500));
  assert.deepEqual(readdirSync(documents), before);
  const boxes = await display.x('xdotool', ['search', '--onlyvisible', '--name', '^Export Complete$']).catch(() => '');
  assert.equal(boxes.trim(), '');
});

test('the web viewer opens from file:// in chromium with the same diagram, making no request', { skip }, async () => {
  // Every connector expanded and wire colours shown, as the viewer must show them too.
  await session.click(await waitFor(() => session.execute("return [...document.querySelectorAll('button')].find((b) => /^Expand/.test(b.textContent.trim())) || null").then((r) => r && Object.values(r)[0]), { what: 'Expand' }));
  const colour = await waitFor(async () => {
    const found = await session.execute("return [...document.querySelectorAll('label')].find((l) => l.textContent.trim() === 'Wire Color')?.querySelector('input') || null");
    if (!found) {
      const header = await session.execute("return [...document.querySelectorAll('[role=button][aria-expanded=false]')].find((b) => b.textContent.includes('Wire Annotations')) || null");
      if (header) await session.click(Object.values(header)[0]);
      return null;
    }
    return Object.values(found)[0];
  }, { what: 'the Wire Color check box' });
  await session.click(colour);
  const shown = `return {
      nodes: [...document.querySelectorAll('.react-flow__node')].map((n) => n.dataset.id).sort(),
      wires: (window.__quarnelWires?.wires() ?? []).map((w) => w.id).sort(),
      labels: (window.__quarnelWires?.wires() ?? []).map((w) => w.label?.trim()).filter(Boolean).sort(),
    };`;
  const inProgram = await waitFor(async () => {
    const s = await session.execute(shown);
    return s.labels.length > 0 && s.wires.length === ROWS.length && s;
  }, { what: 'expanded wires with colour labels' });

  const path = join(documents, 'viewer.html');
  await startViewerExport(session);
  await answerSaveDialog(display, path);
  await declineOpening(display);
  await waitForFile(path);
  const page = readFileSync(path, 'utf8');
  assert.equal(page.split('</body>').length, 2, 'one literal closing body tag');

  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
  try {
    const context = await browser.newContext({ viewport: { width: 1600, height: 1000 } });
    const requests = [];
    context.on('request', (r) => requests.push(r.url()));
    const viewer = await context.newPage();
    const errors = [];
    viewer.on('pageerror', (e) => errors.push(e.message));
    const url = pathToFileURL(path).href;
    await viewer.goto(url);
    await viewer.waitForSelector('[data-viewer="ready"] .react-flow__node', { timeout: 60000 });
    await viewer.waitForFunction((n) => window.__quarnelWires?.wires().length === n, inProgram.wires.length);
    const inViewer = await viewer.evaluate(new Function(shown));
    assert.deepEqual(inViewer, inProgram);
    assert.equal(await viewer.evaluate(() => window.__pwned), undefined, 'the hostile cell ran nothing');
    const carried = await viewer.evaluate(() => JSON.parse(document.getElementById('quarnel-viewer-data').textContent).rows[0].Signal_Name);
    assert.equal(carried, HOSTILE.toUpperCase());
    assert.equal(await viewer.evaluate(() => [...document.querySelectorAll('h2')].some((h) => h.textContent.includes('Export Build PDF'))), false);
    await viewer.screenshot({ path: join(shots, 'export-viewer-chromium.png') });
    await viewer.waitForTimeout(1000);
    assert.deepEqual(requests, [url], 'no request beyond the file itself');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
  assert.ok(existsSync(join(shots, 'export-viewer-chromium.png')));
});
