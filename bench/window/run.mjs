// `make bench-window`: the interactions a user makes in the visualizer, timed in
// the program's own window (build/quarnel under Xvfb + openbox, driven by
// WebKitWebDriver, harness imported through the upload screen) and, in the same
// run, in headless Debian chromium on the same harness and the same driver.
// Prints `ms window_<action>_<n>`, `fps window_pan_<n>` and
// `ratio webkit_vs_chromium_<figure>` (WebKit's figure over chromium's); the
// window's road and memory figures come from road.mjs.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { execFileSync } from 'node:child_process';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { viteSingleFile } from 'vite-plugin-singlefile';
import { chromium } from 'playwright-core';
import {
  WINDOW_TITLE, findWindow, openProgramForSuite, pasteIntoChooser, programPath, waitFor, waitForDialog,
} from '../../tests/e2e/webdriver.mjs';
import { editMapping, generateToDrawn, pickToMapping, startRoad, webProcessPeakMb } from './road.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const outDir = join(here, '../out/window');
const DRIVER = readFileSync(join(here, 'driver.js'), 'utf8');
const HARNESSES = [
  { n: 60, connectors: 60, wires: 400, seed: 60 },
  { n: 5000, connectors: 800, wires: 5000, seed: 20260 },
];
const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
const only = process.env.BENCH_WINDOW_ONLY; // e.g. "60" while working on one harness
// e.g. "pan,hover" while working on a few interactions
const onlyActions = process.env.BENCH_WINDOW_ACTIONS?.split(',');
// Each timed input as input/frames polled/change seen/first frame/second frame/end, in ms from the input,
// then [start+rendering] of each frame meanwhile in the window (the rendering: its style, layout and painting).
const trace = process.env.BENCH_WINDOW_TRACE === '1';
// A script run in the window once the harness is drawn, its answer printed (for trying out a change).
const probe = process.env.BENCH_WINDOW_PROBE;
const chosen = (actions) => (onlyActions ? actions.filter((a) => onlyActions.includes(a)) : actions);

const unitOf = (action) => (action === 'pan' ? 'fps' : 'ms');
const fmt = (x) => x.toFixed(2);

async function buildPages() {
  await build({
    root: here, configFile: false, logLevel: 'warn', base: './',
    // The driver reads the wire drawing's model, as in the program's test build.
    define: { 'import.meta.env.VITE_QUARNEL_TEST_DOORS': JSON.stringify('1') },
    plugins: [react(), tailwindcss(), viteSingleFile()],
    build: { outDir: join(outDir, 'page'), emptyOutDir: true, rollupOptions: { input: join(here, 'page.html') } },
  });
  await build({
    configFile: false, logLevel: 'warn',
    build: { ssr: join(here, 'netlists.ts'), outDir: join(outDir, 'netlists'), emptyOutDir: true },
  });
}

const elementId = (ref) => (ref ? Object.values(ref)[0] : null);

/** The program's window: the harness imported from CSV, then every action. */
async function webkitRun(harness, shots) {
  const program = await openProgramForSuite();
  const { display, session } = program;
  try {
    await session.request('POST', '/timeouts', { script: 600000 });
    const folder = join(display.home, 'Documents');
    mkdirSync(folder, { recursive: true });
    const file = join(folder, `bench_${harness.n}.csv`);
    execFileSync('node', [join(outDir, 'netlists/netlists.js'), file, harness.connectors, harness.wires, harness.seed]);
    const button = (text) => waitFor(
      async () => elementId(await session.execute(
        'return [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]) || null', [text])),
      { what: text, timeoutMs: 120000 },
    );
    const mainWindow = await findWindow(display, WINDOW_TITLE);
    const road = {};
    // Where the memory goes: the web process's resident memory after each step, with the trace.
    const memory = (step) => trace && console.log('trace memory', step, fmt(webProcessPeakMb(program.driver.url, { now: true })), 'peak', fmt(webProcessPeakMb(program.driver.url)));
    await startRoad(session);
    memory('start');
    await session.click(await button('Browse Files'));
    await pasteIntoChooser(display, await waitForDialog(display, mainWindow), file);
    road.pick_to_mapping = await pickToMapping(session);
    memory('mapping');
    await button('Generate Diagram');
    road.generate_to_drawn = await generateToDrawn(session);
    memory('drawn');
    await session.execute(DRIVER);
    await waitFor(() => session.execute('return window.__windowBench.ready()'), { what: 'the diagram', timeoutMs: 300000 });
    const size = await session.execute('return { width: innerWidth, height: innerHeight }');
    const figures = {};
    if (trace) await session.execute('window.__traceFrames = true');
    if (probe) console.log('probe', JSON.stringify(await session.executeAsync(readFileSync(probe, 'utf8'), [])));
    if (probe) memory('probe');
    for (const action of chosen(await session.execute('return window.__windowBench.actions'))) {
      const result = await session.executeAsync('window.__windowBench.run(arguments[0]).then(arguments[1])', [action]);
      if (result.error) throw new Error(`webkit ${action}_${harness.n}: ${result.error}`);
      figures[action] = result.value;
      memory(action);
      if (trace) console.log('trace', action, (await session.execute('const t = window.__trace; window.__trace = []; return t')).join(' '));
      if (action === 'search' || action === 'collapse_all') {
        writeFileSync(join(shots, `window-${harness.n}-after-${action}.png`), await session.screenshot());
      }
    }
    // The view as the user sees it hovered, then filtered.
    for (const state of ['hovered', 'filtered']) {
      await session.executeAsync('window.__windowBench.pose(arguments[0]).then(arguments[1], (e) => arguments[1](String(e)))', [state]);
      writeFileSync(join(shots, `window-${harness.n}-${state}.png`), await session.screenshot());
    }
    road.edit_mapping = await editMapping(session);
    memory('edit_mapping');
    road.regenerate_to_drawn = await generateToDrawn(session);
    memory('regenerated');
    return { figures, size, road, rssMb: webProcessPeakMb(program.driver.url) };
  } finally {
    await program.close();
  }
}

async function chromiumRun(browser, harness, size) {
  const page = await browser.newPage({ viewport: size });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  const query = `connectors=${harness.connectors}&wires=${harness.wires}&seed=${harness.seed}`;
  await page.goto(`${pathToFileURL(join(outDir, 'page/page.html')).href}?${query}`);
  await page.evaluate(DRIVER);
  await page.waitForFunction(() => window.__windowBench.ready(), null, { timeout: 300000 });
  const figures = {};
  for (const action of chosen(await page.evaluate(() => window.__windowBench.actions))) {
    const result = await page.evaluate((name) => window.__windowBench.run(name), action);
    // A peer that fails one action gives no figure (and no ratio) for it; the window's stand.
    if (result.error) console.error(`chromium ${action}_${harness.n}: ${result.error}`);
    else figures[action] = result.value;
  }
  await page.close();
  return figures;
}

async function main() {
  await buildPages();
  const shots = join(dirname(programPath()), 'e2e-screenshots');
  mkdirSync(shots, { recursive: true });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
  try {
    for (const harness of HARNESSES) {
      if (only && String(harness.n) !== only) continue;
      const webkit = await webkitRun(harness, shots);
      for (const [action, value] of Object.entries(webkit.figures)) {
        console.log(`${unitOf(action)} window_${action}_${harness.n} ${fmt(value)}`);
      }
      for (const [step, parts] of Object.entries(webkit.road)) {
        console.log(`ms road_${step}_${harness.wires} ${fmt(parts.total)}`);
        if (trace) console.log('trace road', step, JSON.stringify(parts));
      }
      console.log(`mb window_rss_${harness.wires} ${fmt(webkit.rssMb)}`);
      const peer = await chromiumRun(browser, harness, webkit.size);
      for (const [action, value] of Object.entries(peer)) {
        console.log(`${unitOf(action)} chromium_${action}_${harness.n} ${fmt(value)}`);
      }
      for (const [action, value] of Object.entries(webkit.figures)) {
        if (peer[action] !== undefined) console.log(`ratio webkit_vs_chromium_${action}_${harness.n} ${fmt(value / peer[action])}`);
      }
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
