// Writes a seeded harness as a CSV file: <out.csv> [wires] [connectors]
// (5,000 wires on 800 connectors by default).
import { writeFileSync } from 'node:fs';
import { generateNetlist, netlistToCsv } from '../netlist/generate';

const [path, wires = '5000', connectors = '800'] = process.argv.slice(2);
if (!path) throw new Error('usage: netlistFile.js <out.csv> [wires] [connectors]');
writeFileSync(path, netlistToCsv(generateNetlist({ connectors: Number(connectors), wires: Number(wires), seed: 20240601 })));
