// `make bench-canvas`: builds the two pages, opens each in headless Debian
// chromium and prints the figures; the plain React Flow page is measured in
// the same run as the peer.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
const outDir = join(here, '../out/canvas');
const PAN_MS = 3000;
const VIEWPORT = { width: 1280, height: 800 };
// Frames are not held to the display's 60 per second: a frame then lasts as
// long as the page takes to draw it, which is the figure compared (at 60 Hz a
// page that draws in 10 ms and one that draws in 16 ms would look the same).
const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic', '--disable-frame-rate-limit', '--disable-gpu-vsync',
];

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

function serve(root) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = await readFile(join(root, path));
      res.writeHead(200, { 'content-type': TYPES[extname(path)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function open(browser, url) {
  const page = await browser.newPage({ viewport: VIEWPORT });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  const ready = await page.evaluate(() => window.bench.ready);
  // let the first fit and the measurements settle
  await page.waitForTimeout(1500);
  return { page, ready };
}

/** Pans for PAN_MS, the page moving its own pointer once a frame. */
function pan(page) {
  return page.evaluate((ms) => window.bench.panFor(ms), PAN_MS);
}

const fmt = (x) => (Math.round(x * 100) / 100).toFixed(2);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const ROUNDS = 3;

async function main() {
  await build({ configFile: join(here, 'vite.config.ts'), logLevel: 'warn' });
  const server = await serve(outDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
  try {
    // The machine is shared: the two pages take turns, and each figure is the median of its rounds.
    // "ours": the view a harness opens in (collapsed connectors, single-line trunks);
    // "wires": every wire drawn (single-line mode off), as the plain page draws them.
    const pages = [['plain', 'plain.html'], ['ours', 'harness.html?view=import'], ['wires', 'harness.html?view=wires']];
    const runs = Object.fromEntries(pages.map(([name]) => [name, { render: [], frame: [] }]));
    const drawn = {};
    for (let round = 0; round < ROUNDS; round++) {
      for (const [name, url] of pages) {
        const { page, ready } = await open(browser, `${base}/${url}`);
        const panned = await pan(page);
        runs[name].render.push(ready.firstRenderMs);
        runs[name].frame.push(panned.meanFrameMs);
        drawn[name] = ready.drawn;
        if (round === 0 && name !== 'plain') await page.screenshot({ path: join(outDir, `canvas-${name}.png`) });
        await page.close();
      }
    }

    const { page } = await open(browser, `${base}/harness.html?view=wires`);
    const drag = await page.evaluate(() => window.bench.dragFrame(false));
    const dragSelected = await page.evaluate(() => window.bench.dragFrame(true));
    const cleanups = [];
    for (let i = 0; i < ROUNDS; i++) {
      await page.waitForTimeout(1500); // let the last change's 0.4 s transitions finish
      cleanups.push(await page.evaluate(() => window.bench.cleanUp()));
    }
    await page.waitForTimeout(1000);
    await page.screenshot({ path: join(outDir, 'canvas-routed.png') });
    await page.close();

    const frame = (name) => median(runs[name].frame);
    const plain = frame('plain');
    console.log(`ms first_render ${fmt(median(runs.ours.render))} (${drawn.ours} trunks and wires for 5000 wires)`);
    console.log(`ms first_render_all_wires ${fmt(median(runs.wires.render))} (${drawn.wires} wires)`);
    console.log(`ms first_render_plain ${fmt(median(runs.plain.render))} (${drawn.plain} edges)`);
    for (const name of ['ours', 'wires', 'plain']) {
      const label = { ours: 'pan_frame', wires: 'pan_frame_all_wires', plain: 'pan_frame_plain' }[name];
      console.log(`ms ${label} ${fmt(frame(name))} (${fmt(1000 / frame(name))} fps)`);
    }
    console.log(`ratio pan_fps_vs_plain ${fmt(plain / frame('ours'))}`);
    console.log(`ratio pan_fps_vs_plain_all_wires ${fmt(plain / frame('wires'))}`);
    console.log(
      `count drag_frame_rerenders ${drag.connectorNodes + drag.wires} (connectors ${drag.connectorNodes}, wires ${drag.wires}; node ${drag.node} has ${drag.ownWires} wires)`,
    );
    console.log(
      `count drag_frame_rerenders_selected ${dragSelected.connectorNodes + dragSelected.wires} (connectors ${dragSelected.connectorNodes}, wires ${dragSelected.wires})`,
    );
    console.log(`ms cleanup_5000 ${fmt(median(cleanups))}`);
    console.log(`screenshots in ${outDir}: canvas-ours.png, canvas-wires.png, canvas-routed.png`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
