// `make bench-sheet`: the spreadsheet reader against its peers on seeded
// netlists of 10,000 and 100,000 wires x 20 columns, median of 5 runs each,
// all measured in this run. Prints "ms <name> <x>" per measurement and
// "ratio <name> <x>" per comparison (peer time / our time; for the inflate
// floor, our time / the time of `unzip -p` on the sheet part alone), plus the
// peak memory of one read of the 100,000-wire workbook.
// Usage: node bench/sheet/run.mjs <sheet_bench executable>
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, openSync, closeSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const outDir = join(root, 'bench', 'out');
const ours = process.argv[2];
const RUNS = 5;
const SIZES = [10000, 100000];

const msOf = (text) => Number(/ms ([0-9.]+)/.exec(text)[1]);
const run = (cmd, args) => execFileSync(cmd, args, { cwd: root, encoding: 'utf8', maxBuffer: 1 << 26 });

function inflateFloor(file) {
  const sink = openSync('/dev/null', 'w');
  const times = [];
  for (let k = 0; k < RUNS; k++) {
    const start = performance.now();
    const result = spawnSync('unzip', ['-p', file, 'xl/worksheets/sheet1.xml'], { stdio: ['ignore', sink, 'inherit'] });
    times.push(performance.now() - start);
    if (result.status !== 0) throw new Error(`unzip failed on ${file}`);
  }
  closeSync(sink);
  times.sort((a, b) => a - b);
  return times[Math.floor(RUNS / 2)];
}

const print = (line) => console.log(line);
for (const wires of SIZES) {
  const base = join(outDir, `netlist_${wires}`);
  if (!existsSync(`${base}.xlsx`) || !existsSync(`${base}.csv`)) {
    run('node', [join(here, 'generate.mjs'), String(wires), outDir]);
  }
}

for (const wires of SIZES) {
  const base = join(outDir, `netlist_${wires}`);
  const suffix = wires === 100000 ? '' : `_${wires / 1000}k`;
  const t = {
    xlsx: msOf(run(ours, [`${base}.xlsx`, String(RUNS)])),
    csv: msOf(run(ours, [`${base}.csv`, String(RUNS)])),
    floor: inflateFloor(`${base}.xlsx`),
    sheetjs: msOf(run('node', [join(here, 'js_peers.mjs'), 'sheetjs', `${base}.xlsx`, String(RUNS)])),
    papaparse: msOf(run('node', [join(here, 'js_peers.mjs'), 'papaparse', `${base}.csv`, String(RUNS)])),
    openpyxl: msOf(run('/usr/bin/python3', [join(here, 'openpyxl_peer.py'), `${base}.xlsx`, String(RUNS)])),
  };
  for (const [name, ms] of Object.entries(t)) print(`ms ${name}${suffix} ${ms.toFixed(1)}`);
  print(`ratio xlsx_vs_sheetjs${suffix} ${(t.sheetjs / t.xlsx).toFixed(2)}`);
  print(`ratio xlsx_vs_openpyxl${suffix} ${(t.openpyxl / t.xlsx).toFixed(2)}`);
  print(`ratio xlsx_vs_inflate_floor${suffix} ${(t.xlsx / t.floor).toFixed(2)}`);
  print(`ratio csv_vs_papaparse${suffix} ${(t.papaparse / t.csv).toFixed(2)}`);
}

const memory = run(ours, ['--memory', join(outDir, 'netlist_100000.xlsx')]);
const peak = Number(/peak_rss_mb ([0-9.]+)/.exec(memory)[1]);
const reply = Number(/reply_mb ([0-9.]+)/.exec(memory)[1]);
print(`mb peak_rss ${peak.toFixed(1)}`);
print(`mb reply ${reply.toFixed(1)}`);
print(`mb peak_rss_budget ${(2 * reply + 64).toFixed(1)}`);

// Crafted workbooks whose sheet inflates to 1.4 GiB of white space between its
// rows: its directory entry claiming 1,000 bytes, and, as the peer, the same
// file telling its true size (refused from the directory alone).
const claiming = join(outDir, 'bomb_claiming.xlsx');
const honest = join(outDir, 'bomb_honest.xlsx');
if (!existsSync(claiming) || !existsSync(honest)) run(join(dirname(ours), 'bomb_workbook'), [claiming, honest]);
const refusal = (file) => {
  const text = run(ours, ['--refusal', file]);
  const error = /error (.*)/.exec(text)[1];
  if (!error.startsWith('Zip error: ')) throw new Error(`${file} was not refused as a zip bomb: ${error}`);
  return { ms: msOf(text), peak: Number(/peak_rss_mb ([0-9.]+)/.exec(text)[1]) };
};
const lying = refusal(claiming);
const truthful = refusal(honest);
print(`ms bomb_claiming_1000_refused ${lying.ms.toFixed(1)}`);
print(`ms bomb_true_size_refused ${truthful.ms.toFixed(1)}`);
print(`mb bomb_claiming_1000_peak_rss ${lying.peak.toFixed(1)}`);
print(`mb bomb_true_size_peak_rss ${truthful.peak.toFixed(1)}`);
