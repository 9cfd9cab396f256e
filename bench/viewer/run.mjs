// `make bench-viewer`: exported web viewers of a 400-wire / 60-connector and a
// 5,000-wire / 800-connector harness opened in Debian's headless chromium,
// from the file opened to the diagram drawn (every connector of the viewer
// layout on the page and one frame painted). The peer, measured in the same
// run, is the same template without a payload opened to its first frame.
//   node run.mjs <folder written by prepare.js> <prepare output>
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const RUNS = 5;
const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
const [folder, prepared] = process.argv.slice(2);
const nodesOf = Object.fromEntries(
  [...readFileSync(prepared, 'utf8').matchAll(/^nodes (\S+) (\d+)$/gm)].map(([, name, n]) => [name, Number(n)]),
);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const line = (unit, name, value) => console.log(`${unit} ${name} ${value.toFixed(unit === 'ratio' ? 2 : 1)}`);

/** ms from navigation to the condition met and the next frame painted, in a fresh page. */
async function openTime(browser, file, condition, arg) {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  try {
    const started = Date.now();
    await page.goto(pathToFileURL(join(folder, file)).href, { waitUntil: 'commit' });
    await page.waitForFunction(condition, arg, { timeout: 120000, polling: 'raf' });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
    return Date.now() - started;
  } finally {
    await page.close();
  }
}

const drawn = (n) => document.querySelectorAll('[data-viewer="ready"] .react-flow__node').length === n;
const started = () => document.querySelector('[data-phase]') !== null;

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
try {
  const figures = { bare: [], viewer_400: [], viewer_5000: [] };
  // Interleaved, so a busy moment of the machine falls on every kind alike.
  for (let run = 0; run < RUNS; run++) {
    figures.bare.push(await openTime(browser, 'viewer_bare.html', started));
    for (const name of ['viewer_400', 'viewer_5000']) figures[name].push(await openTime(browser, `${name}.html`, drawn, nodesOf[name]));
  }
  const bare = median(figures.bare);
  line('ms', 'viewer_open_bare', bare);
  for (const name of ['viewer_400', 'viewer_5000']) {
    const size = name.slice('viewer_'.length);
    line('ms', `viewer_open_${size}`, median(figures[name]));
    line('ratio', `viewer_open_${size}_vs_bare`, median(figures[name]) / bare);
  }
} finally {
  await browser.close();
}
