// Start-up time, exec to the first page's load, of the program and of a bare
// WebKitGTK window loading a blank page (the floor), measured alternately on
// one virtual display; then exec to the start screen drawn (WebKit reports the
// load once the page is parsed, before its script has run), against the blank
// page drawn. Prints ms / mb lines and, last, the ratios.
import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import { startDisplay } from '../../tests/e2e/webdriver.mjs';

const buildDir = resolve(process.argv[2] ?? 'build');
const RUNS = Number(process.env.BENCH_RUNS ?? 7);
const programs = {
  quarnel: `${buildDir}/bench/startup/quarnel_startup_probe`,
  bare: `${buildDir}/bench/startup/bare_webview`,
};

function once(display, exe) {
  return new Promise((res, rej) => {
    // Both clocks are CLOCK_MONOTONIC: Node's hrtime and GLib's monotonic time.
    const startUs = process.hrtime.bigint() / 1000n;
    const child = spawn(exe, [], { env: display.env, stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.on('data', (d) => (out += d));
    child.on('error', rej);
    child.on('exit', (code) => {
      const loaded = /loaded_us (\d+)/.exec(out);
      const screen = /screen_us (\d+)/.exec(out);
      const peak = /peak_kb (-?\d+)/.exec(out);
      if (code !== 0 || !loaded || !screen) return rej(new Error(`${exe} ended with ${code}: ${out}`));
      const sinceStart = (us) => Number(BigInt(us) - startUs) / 1000;
      res({ ms: sinceStart(loaded[1]), screenMs: sinceStart(screen[1]), kb: Number(peak[1]) });
    });
  });
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const display = await startDisplay();
try {
  const results = { quarnel: [], bare: [] };
  // One warm-up each (disk cache, fontconfig), then alternate.
  for (const exe of Object.values(programs)) await once(display, exe);
  for (let i = 0; i < RUNS; i++) {
    for (const [name, exe] of Object.entries(programs)) results[name].push(await once(display, exe));
  }
  const q = median(results.quarnel.map((r) => r.ms));
  const b = median(results.bare.map((r) => r.ms));
  const qScreen = median(results.quarnel.map((r) => r.screenMs));
  const bScreen = median(results.bare.map((r) => r.screenMs));
  const mb = (rs) => (median(rs.map((r) => r.kb)) / 1024).toFixed(1);
  console.log(`ms startup_quarnel ${q.toFixed(1)}`);
  console.log(`ms startup_bare ${b.toFixed(1)}`);
  console.log(`ms first_screen_quarnel ${qScreen.toFixed(1)}`);
  console.log(`ms first_screen_bare ${bScreen.toFixed(1)}`);
  console.log(`mb peak_memory_ui_quarnel ${mb(results.quarnel)}`);
  console.log(`mb peak_memory_ui_bare ${mb(results.bare)}`);
  console.log(`ratio first_screen_vs_bare ${(qScreen / bScreen).toFixed(3)}`);
  console.log(`ratio startup_vs_bare ${(q / b).toFixed(3)}`);
} finally {
  await display.close();
}
