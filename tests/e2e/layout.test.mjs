// The first drawing of a realistic harness in the real window: the seeded
// 60-connector / 400-wire netlist of the benchmarks (wires listed in both
// directions, splices, jumpers) goes through the upload and mapping screens,
// and the first fit must show the cards at a zoom where their texts can be read;
// Auto Layout then gives the same drawing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { build } from 'vite';
import {
  WINDOW_TITLE, findWindow, openProgramForSuite, pasteIntoChooser, programPath, waitFor, waitForDialog,
} from './webdriver.mjs';

const CONNECTORS = 60;
const WIRES = 400;
const SEED = 42;
// Card texts: designator 18 px, description 14 px, part number and pin count
// 12 px. At 0.5 they draw 9, 7 and 6 px tall: the 12 px lines are then at the
// smallest size that still reads on screen (the first screenshot shows them).
const LEGIBLE_ZOOM = 0.5;

const shots = join(dirname(programPath()), 'e2e-screenshots');
let program;
let display;
let session;
let generator;

/** The benchmarks' netlist generator, built into one Node module beside the program. */
async function loadGenerator() {
  const outDir = join(dirname(programPath()), 'e2e-netlist');
  await build({
    configFile: false,
    logLevel: 'error',
    build: { ssr: resolve('bench/netlist/generate.ts'), outDir, emptyOutDir: true, target: 'node20', minify: false },
  });
  try {
    return await import(pathToFileURL(join(outDir, 'generate.js')).href);
  } finally {
    rmSync(outDir, { recursive: true, force: true });
  }
}

before(async () => {
  generator = await loadGenerator();
  program = await openProgramForSuite();
  ({ display, session } = program);
  mkdirSync(shots, { recursive: true });
});

after(() => program?.close());

const elementId = (ref) => (ref ? Object.values(ref)[0] : null);

function button(text) {
  return waitFor(
    async () => elementId(await session.execute(
      'return [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]) || null', [text],
    )),
    { what: `the button "${text}"` },
  );
}

/** The viewport's zoom, and the cards' bounding box in window pixels. */
function drawing() {
  return session.execute(`
    const viewport = document.querySelector('.react-flow__viewport');
    const cards = [...document.querySelectorAll('.react-flow__node')];
    if (!viewport || cards.length === 0) return null;
    const zoom = Number(viewport.style.transform.match(/scale\\(([-0-9.e]+)\\)/)?.[1]);
    const boxes = cards.map((c) => c.getBoundingClientRect());
    const left = Math.min(...boxes.map((b) => b.left));
    const right = Math.max(...boxes.map((b) => b.right));
    const top = Math.min(...boxes.map((b) => b.top));
    const bottom = Math.max(...boxes.map((b) => b.bottom));
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    return { zoom, cards: cards.length, left, right, top, bottom, frame: { left: frame.left, right: frame.right, top: frame.top, bottom: frame.bottom } };`);
}

test('the first fit of a 60-connector harness shows readable cards in screen-like proportions', async () => {
  const rows = generator.generateNetlist({ connectors: CONNECTORS, wires: WIRES, seed: SEED });
  const folder = join(display.home, 'Documents');
  mkdirSync(folder, { recursive: true });
  const file = join(folder, 'harness_60.csv');
  writeFileSync(file, generator.netlistToCsv(rows));
  const connectors = new Set(rows.flatMap((r) => [r.From_ID, r.To_ID])).size;

  const mainWindow = await findWindow(display, WINDOW_TITLE);
  await session.click(await button('Browse Files'));
  await pasteIntoChooser(display, await waitForDialog(display, mainWindow), file);
  await session.click(await button('Generate Diagram'));
  await waitFor(() => session.execute("return document.querySelector('[data-phase]')?.dataset.phase === 'VISUALIZER'"), {
    what: 'the visualizer',
  });

  // The first fit has happened once every card is measured and inside the canvas, and the viewport holds still.
  const inside = (d) => d.left >= d.frame.left && d.right <= d.frame.right && d.top >= d.frame.top && d.bottom <= d.frame.bottom;
  let last = null;
  const fitted = await waitFor(async () => {
    const now = await drawing();
    const still = now && last && now.cards === connectors && inside(now) && now.zoom === last.zoom && now.left === last.left && now.top === last.top;
    last = now;
    return still && now;
  }, { what: `the first fit of ${connectors} cards`, intervalMs: 300 });
  writeFileSync(join(shots, 'first-fit-60.png'), await session.screenshot());

  const width = fitted.right - fitted.left;
  const height = fitted.bottom - fitted.top;
  console.log(`# first fit: zoom ${fitted.zoom.toFixed(3)}, drawing ${Math.round(width)} x ${Math.round(height)} px`);
  assert.ok(fitted.zoom >= LEGIBLE_ZOOM, `first fit at zoom ${fitted.zoom}, below ${LEGIBLE_ZOOM}`);
  const aspect = width / height;
  assert.ok(aspect >= 0.5 && aspect <= 4, `drawing ${Math.round(width)} x ${Math.round(height)} px (aspect ${aspect.toFixed(2)})`);
});

test('Auto Layout gives the imported drawing again', async () => {
  const placed = () => session.execute(
    "return Object.fromEntries([...document.querySelectorAll('.react-flow__node')].map((n) => [n.dataset.id, n.style.transform]))",
  );
  const imported = await placed();
  assert.ok(Object.keys(imported).length > 0);
  // Drag one card away, so the layout has something to put back.
  const { id: first, ...grip } = await session.execute(`
    for (const card of document.querySelectorAll('.react-flow__node')) {
      const box = card.getBoundingClientRect();
      const x = Math.round(box.left + box.width / 2);
      const y = Math.round(box.top + 12);
      if (document.elementFromPoint(x, y)?.closest('.react-flow__node') === card) return { id: card.dataset.id, x, y };
    }
    return null;`);
  const step = (x, y) => ({ type: 'pointerMove', duration: 50, origin: 'viewport', x, y });
  await session.request('POST', '/actions', {
    actions: [{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [step(grip.x, grip.y), { type: 'pointerDown', button: 0 }, step(grip.x + 40, grip.y + 40),
        step(grip.x + 120, grip.y + 90), { type: 'pointerUp', button: 0 }],
    }],
  });
  await waitFor(async () => (await placed())[first] !== imported[first], { what: `${first} dragged` });
  await session.click(await button('Auto Layout'));
  const after = await waitFor(async () => {
    const now = await placed();
    return now[first] === imported[first] && now;
  }, { what: 'the cards laid out again' });
  assert.deepEqual(after, imported);
});
