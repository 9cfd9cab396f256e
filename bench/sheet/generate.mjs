// Seeded generator of synthetic wire netlists: N wires x 20 columns, written
// as CSV and as an XLSX workbook with a shared strings table and real numbers
// (as spreadsheet programs save them).
// Usage: node bench/sheet/generate.mjs <wires> <out-dir> [seed]
import { writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import XLSX from 'xlsx';

const wires = Number(process.argv[2] ?? 10000);
const outDir = process.argv[3] ?? 'bench/out';
let seed = Number(process.argv[4] ?? 20240611) >>> 0;

// mulberry32: small, fast and the same everywhere.
function random() {
  seed = (seed + 0x6d2b79f5) >>> 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];
const int = (lo, hi) => lo + Math.floor(random() * (hi - lo + 1));

const HEADERS = [
  'Wire ID', 'From Connector', 'From Cavity', 'From Connector PN', 'From Description', 'From Terminal PN',
  'To Connector', 'To Cavity', 'To Connector PN', 'To Description', 'To Terminal PN',
  'Twisted With', 'Signal Name', 'Signal Type', 'Wire Color', 'Wire Gauge', 'Length (mm)',
  'Harness', 'Revision', 'Notes',
];
const COLORS = ['BK', 'RD', 'WH', 'GN', 'BU', 'YE', 'OG', 'VT', 'BN', 'GY', 'RD/WH', 'BK/YE', 'GN/YE'];
const TYPES = ['POWER', 'GROUND', 'CAN', 'LIN', 'SIGNAL', 'ANALOG', 'ETHERNET', 'SENSOR'];
const GAUGES = [0.13, 0.22, 0.35, 0.5, 0.75, 1, 1.5, 2.5, 4, 6];
const DESCRIPTIONS = ['ECU MAIN', 'BODY CONTROL', 'DOOR MODULE LH', 'DOOR MODULE RH', 'SEAT HEATER',
  'HEADLAMP LH', 'HEADLAMP RH', 'INSTRUMENT CLUSTER', 'GATEWAY', 'FUSE BOX', 'BATTERY SENSOR', 'ABS PUMP'];
const NOTES = ['', '', '', 'Shielded', 'Route along rail', 'Check polarity', 'Splice near grommet', 'Özel ölçü'];

const connectorCount = Math.max(8, Math.round(wires / 10));
const connectors = Array.from({ length: connectorCount }, (_, i) => ({
  id: i % 17 === 0 ? `SP${i}` : `X${i}`,
  pn: `${int(100000, 999999)}-${int(1, 9)}`,
  description: pick(DESCRIPTIONS),
  cavities: int(2, 64),
}));

const rows = [HEADERS];
for (let w = 0; w < wires; w++) {
  const a = pick(connectors);
  let b = pick(connectors);
  if (b === a) b = connectors[(connectors.indexOf(a) + 1) % connectors.length];
  const twisted = random() < 0.15 ? `W${int(1, wires)}` : '';
  rows.push([
    `W${w + 1}`, a.id, int(1, a.cavities), a.pn, a.description, `T-${int(1000, 9999)}`,
    b.id, int(1, b.cavities), b.pn, b.description, `T-${int(1000, 9999)}`,
    twisted, `SIG_${int(1, wires / 4 + 1)}`, pick(TYPES), pick(COLORS), pick(GAUGES),
    Math.round(random() * 40000) / 10, `H${int(1, 12)}`, int(1, 5), pick(NOTES),
  ]);
}

mkdirSync(outDir, { recursive: true });
const base = join(outDir, `netlist_${wires}`);
const csvField = (v) => {
  const s = String(v);
  return /[",\r\n]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
};
writeFileSync(`${base}.csv`, rows.map((r) => r.map(csvField).join(',')).join('\r\n') + '\r\n');

const workbook = XLSX.utils.book_new();
XLSX.utils.book_append_sheet(workbook, XLSX.utils.aoa_to_sheet(rows), 'Netlist');
writeFileSync(`${base}.xlsx`, XLSX.write(workbook, { type: 'buffer', bookType: 'xlsx', bookSST: true, compression: true }));
console.log(`${base}.csv ${base}.xlsx`);
