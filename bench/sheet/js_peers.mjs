// Peer timings in Node: SheetJS (xlsx) reading the first sheet into row
// objects, and papaparse reading the CSV with a header row. Prints the
// median of N runs in milliseconds.
// Usage: node bench/sheet/js_peers.mjs sheetjs|papaparse <file> [runs]
import { readFileSync } from 'node:fs';
import XLSX from 'xlsx';
import Papa from 'papaparse';

const [kind, file, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 5);
const readers = {
  sheetjs: () => {
    const workbook = XLSX.read(readFileSync(file), { type: 'buffer' });
    return XLSX.utils.sheet_to_json(workbook.Sheets[workbook.SheetNames[0]], { defval: null });
  },
  papaparse: () => Papa.parse(readFileSync(file, 'utf8'), { header: true, skipEmptyLines: 'greedy' }).data,
};
const read = readers[kind];
if (!read) throw new Error(`unknown peer ${kind}`);
const times = [];
for (let k = 0; k < runs; k++) {
  const start = performance.now();
  read();
  times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
console.log(`ms ${times[Math.floor(times.length / 2)].toFixed(2)}`);
