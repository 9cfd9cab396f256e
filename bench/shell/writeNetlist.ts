// Writes the seeded 800-connector / 5,000-wire netlist as CSV to the path given.
import { writeFileSync } from 'node:fs';
import { generateNetlist, netlistToCsv } from '../netlist/generate';

const [path] = process.argv.slice(2);
writeFileSync(path, netlistToCsv(generateNetlist({ connectors: 800, wires: 5000, seed: 42 })));
