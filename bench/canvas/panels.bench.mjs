// Builds the panel timing page into one file and runs it in Debian's chromium;
// prints the page's `ms` and `ratio` lines.
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { viteSingleFile } from 'vite-plugin-singlefile';
import { chromium } from 'playwright-core';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const outDir = fileURLToPath(new URL('../out/panels', import.meta.url));

await build({
  root: here,
  configFile: false,
  logLevel: 'warn',
  plugins: [react(), tailwindcss(), viteSingleFile()],
  build: { outDir, emptyOutDir: true, rollupOptions: { input: `${here}/panels.bench.html` } },
});

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  await page.goto(pathToFileURL(`${outDir}/panels.bench.html`).href);
  await page.waitForFunction(() => 'window' in globalThis && '__panelsBench' in window, null, { timeout: 300_000 });
  const lines = await page.evaluate(() => window.__panelsBench);
  for (const line of lines) console.log(line);
  if (lines.some((line) => line.startsWith('error'))) process.exitCode = 1;
} finally {
  await browser.close();
}
