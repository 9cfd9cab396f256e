// The seeded harnesses of `make bench-window`, written as the CSV files that the
// program's window imports (run under Node after an SSR build).
import { writeFileSync } from 'node:fs';
import { generateNetlist, netlistToCsv } from '../netlist/generate';

const [, , path, connectors, wires, seed] = process.argv;
writeFileSync(path, netlistToCsv(generateNetlist({ connectors: Number(connectors), wires: Number(wires), seed: Number(seed) })));
