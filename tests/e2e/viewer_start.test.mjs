// A web viewer made from the built template, opened from file:// in headless
// Debian chromium: the screens it paints on the way to the diagram. Every frame
// is looked at just before it is painted; the page must go from "Loading
// Viewer..." to the diagram and never paint the normal interface, nor the
// viewer layout without its cards, on the way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { programPath } from './webdriver.mjs';

const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];

/** Three connectors, four wires; the carried layout puts J3 far right. */
const ROWS = [
  { ID: 'W1', From_ID: 'J1', From_Cavity: '1', To_ID: 'J2', To_Cavity: '1', Signal_Name: 'A</body>',
    From_Description: 'MAIN CONTROLLER HARNESS SIDE CONNECTOR WITH A NAME FAR TOO LONG FOR ANY CARD', To_Description: 'SHORT' },
  { ID: 'W2', From_ID: 'J1', From_Cavity: '2', To_ID: 'J2', To_Cavity: '2', Signal_Name: 'B' },
  { ID: 'W3', From_ID: 'J2', From_Cavity: '3', To_ID: 'J3', To_Cavity: '1', Signal_Name: 'C' },
  { ID: 'W4', From_ID: 'J1', From_Cavity: '3', To_ID: 'J3', To_Cavity: '2', Signal_Name: 'D' },
];
const LAYOUT = [
  { id: 'J1', position: { x: 0, y: 0 }, expanded: false },
  { id: 'J2', position: { x: 400, y: 0 }, expanded: false },
  { id: 'J3', position: { x: 2000, y: 300 }, expanded: false },
];

/** The page as the export writes it: the element before the last closing body tag, "<" escaped. */
function viewerPage(template, payload) {
  const element = `<script id="quarnel-viewer-data" type="application/json">${JSON.stringify(payload).replace(/</g, '\\u003c')}</script>`;
  const at = template.lastIndexOf('</body>');
  return template.slice(0, at) + element + template.slice(at);
}

// Runs in the page before its own script: notes what each frame shows just before it is painted.
function watchFrames() {
  const seen = [];
  window.__framesSeen = seen;
  const look = () => {
    const body = document.body;
    const state = !body ? 'none'
      : body.querySelector('[data-viewer="ready"] .react-flow__node') ? 'diagram'
      : body.querySelector('[data-viewer="ready"]') ? 'ready'
      : body.querySelector('[data-viewer="loading"]') ? 'loading'
      : body.querySelector('[data-phase]') ? 'normal'
      : 'empty';
    if (seen[seen.length - 1] !== state) seen.push(state);
    if (state !== 'diagram') requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

test('a web viewer paints "Loading Viewer..." and then its diagram with its cards, never the normal interface', async () => {
  const template = readFileSync(join(dirname(programPath()), 'ui', 'viewer.html'), 'utf8');
  const folder = mkdtempSync(join(tmpdir(), 'quarnel-viewer-start-'));
  const file = join(folder, 'viewer.html');
  writeFileSync(file, viewerPage(template, { rows: ROWS, layout: LAYOUT, singleLineMode: true }));
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.addInitScript(watchFrames);
    await page.goto(pathToFileURL(file).href);
    await page.waitForFunction(() => window.__framesSeen?.at(-1) === 'diagram', null, { timeout: 60000 });
    // No frame of the viewer layout before the library has drawn its cards ('ready').
    const seen = await page.evaluate(() => window.__framesSeen.filter((s) => s !== 'none' && s !== 'empty'));
    assert.deepEqual(seen, ['loading', 'diagram']);
    const cards = await page.evaluate(() =>
      Object.fromEntries([...document.querySelectorAll('.react-flow__node')].map((n) => [n.dataset.id, getComputedStyle(n).visibility])));
    assert.deepEqual(cards, { J1: 'visible', J2: 'visible', J3: 'visible' });
    // The carried layout is in place: J3 lies right of J2, J2 right of J1.
    const x = await page.evaluate(() =>
      Object.fromEntries([...document.querySelectorAll('.react-flow__node')].map((n) => [n.dataset.id, n.getBoundingClientRect().x])));
    assert.ok(x.J1 < x.J2 && x.J2 < x.J3, JSON.stringify(x));
    // Measured in its first frame: the long description is cut with an ellipsis, the short one is not clipped.
    const lines = await page.evaluate(() => [...document.querySelectorAll('.react-flow__node span.truncate')]
      .map((el) => [el.textContent, getComputedStyle(el).overflowX, el.scrollWidth > el.clientWidth]));
    assert.deepEqual(lines.filter(([text]) => text.includes('CONTROLLER') || text === 'SHORT').sort(), [
      ['MAIN CONTROLLER HARNESS SIDE CONNECTOR WITH A NAME FAR TOO LONG FOR ANY CARD', 'hidden', true],
      ['SHORT', 'visible', false],
    ]);
    // Each collapsed card's chevron is drawn, grey, from the pictures on the page's root.
    const chevrons = await page.evaluate(() => [...document.querySelectorAll('button[title="Expand Pins"]')]
      .map((b) => decodeURIComponent(getComputedStyle(b).backgroundImage)));
    assert.equal(chevrons.length, 3);
    for (const image of chevrons) {
      assert.match(image, /^url\("data:image\/svg\+xml,<svg .*lucide-chevron-down/);
      assert.match(image, / stroke="oklch\(70\.7% /, 'the rest grey, gray-400');
    }
    await page.hover('.react-flow__node[data-id="J3"] button[title="Expand Pins"]');
    const hovered = await page.evaluate(() =>
      decodeURIComponent(getComputedStyle(document.querySelector('.react-flow__node[data-id="J3"] button[title="Expand Pins"]')).backgroundImage));
    assert.match(hovered, / stroke="oklch\(37\.3% .*lucide-chevron-down/, 'darker under the pointer, gray-700');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('the template without a payload paints the normal interface and never "Loading Viewer..."', async () => {
  const template = join(dirname(programPath()), 'ui', 'viewer.html');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    await page.addInitScript(watchFrames);
    await page.goto(pathToFileURL(template).href);
    await page.getByText('Browse Files').waitFor({ timeout: 60000 });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const seen = await page.evaluate(() => window.__framesSeen.filter((s) => s !== 'none' && s !== 'empty'));
    assert.deepEqual(seen, ['normal']);
  } finally {
    await browser.close();
  }
});
