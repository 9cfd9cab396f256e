// Import benchmark: validation of a seeded 5,000-wire sheet plus building
// its graph, median of 5 runs.
import { performance } from 'node:perf_hooks';
import { STRICTLY_REQUIRED_KEYS } from '../../ui/import/mappingFields';
import { proposeMapping } from '../../ui/import/mappingProposal';
import { processAndValidateData } from '../../ui/import/validation';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import { generatedSheetRows } from '../netlist/sheetRows';

const WIRES = 5000;
const CONNECTORS = 800;
const RUNS = 5;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const rows = generatedSheetRows({ connectors: CONNECTORS, wires: WIRES, seed: 20240601 });
const { mapping } = proposeMapping(Object.keys(rows[0]));
const validateTimes: number[] = [];
const totalTimes: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const start = performance.now();
  const result = processAndValidateData(rows, mapping, STRICTLY_REQUIRED_KEYS);
  const validated = performance.now();
  if (!result.success) throw new Error(result.error);
  useHarnessStore.getState().ingestData(result.validRows);
  const end = performance.now();
  validateTimes.push(validated - start);
  totalTimes.push(end - start);
}
const { nodes, edges } = useHarnessStore.getState();
console.log(`# ${rows.length} rows, ${Object.keys(mapping).length} mapped fields, ${nodes.length} connectors, ${edges.length} wires`);
console.log(`ms validate_5000 ${median(validateTimes).toFixed(1)}`);
console.log(`ms import_5000 ${median(totalTimes).toFixed(1)}`);
