// Import benchmark: validation of a seeded 5,000-wire sheet plus building
// its graph, median of 5 runs.
import { performance } from 'node:perf_hooks';
import { STRICTLY_REQUIRED_KEYS } from '../../ui/import/mappingFields';
import { proposeMapping } from '../../ui/import/mappingProposal';
import { processAndValidateData } from '../../ui/import/validation';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import type { RawRow } from '../../ui/stores/records';
import { generateNetlist } from '../netlist/generate';

const WIRES = 5000;
const CONNECTORS = 800;
const RUNS = 5;

// Headers as a sheet writes them, so the mapping is the proposal's own.
const SHEET_HEADERS: Record<string, string> = {
  ID: 'Wire/Circuit ID',
  From_ID: 'From Designator',
  From_Description: 'FROM Description',
  From_Connector_PN: 'From Connector PN',
  From_Cavity: 'From Cavity',
  From_Terminal_PN: 'From Contact PN',
  To_ID: 'To Designator',
  To_Description: 'TO Description',
  To_Connector_PN: 'To Connector PN',
  To_Cavity: 'To Cavity',
  To_Terminal_PN: 'To Contact PN',
  Twisted_With: 'Twisted With',
  Signal_Name: 'Net Name',
  Signal_Type: 'Signal Type',
  Wire_color: 'Wire Color',
  Wire_gauge: 'Wire Size',
  Wire_length: 'Wire Length',
};

function sheetRows(): RawRow[] {
  const headers = Object.entries(SHEET_HEADERS).sort(([, a], [, b]) => (a < b ? -1 : a > b ? 1 : 0));
  return generateNetlist({ connectors: CONNECTORS, wires: WIRES, seed: 20240601 }).map((row) => {
    const raw: RawRow = {};
    for (const [key, header] of headers) raw[header] = (row[key] as string | undefined) ?? '';
    return raw;
  });
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const rows = sheetRows();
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
