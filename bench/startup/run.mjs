// Start-up time, exec to the first page's load, of the program and of a bare
// WebKitGTK window loading a blank page (the floor), measured alternately on
// one virtual display. Prints ms / kb lines and, last, the ratio.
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
      const peak = /peak_kb (-?\d+)/.exec(out);
      if (code !== 0 || !loaded) return rej(new Error(`${exe} ended with ${code}: ${out}`));
      res({ ms: Number(BigInt(loaded[1]) - startUs) / 1000, kb: Number(peak[1]) });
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
  console.log(`ms startup_quarnel ${q.toFixed(1)}`);
  console.log(`ms startup_bare ${b.toFixed(1)}`);
  console.log(`kb peak_memory_ui_quarnel ${median(results.quarnel.map((r) => r.kb))}`);
  console.log(`kb peak_memory_ui_bare ${median(results.bare.map((r) => r.kb))}`);
  console.log(`ratio startup_vs_bare ${(q / b).toFixed(3)}`);
} finally {
  await display.close();
}
