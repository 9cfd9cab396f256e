// The seeded 5,000-wire / 800-connector harness as a project file and the
// same sheet changed for a re-import (the floor of saving it is floor.mjs's).
//   node prepare.js <project.qnl> <changed.csv>
import { writeFileSync } from 'node:fs';
import { STRICTLY_REQUIRED_KEYS } from '../../ui/import/mappingFields';
import { proposeMapping } from '../../ui/import/mappingProposal';
import { processAndValidateData } from '../../ui/import/validation';
import { serializeProject } from '../../ui/project/projectFile';
import { useAppStore } from '../../ui/stores/appStore';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import { netlistToCsv } from '../netlist/generate';
import { generatedSheetRows } from '../netlist/sheetRows';

const [projectPath, changedPath] = process.argv.slice(2);

// The sheet as read, mapped by the proposal and validated, as after an import.
const rows = generatedSheetRows({ connectors: 800, wires: 5000, seed: 20240601 });
const { mapping } = proposeMapping(Object.keys(rows[0]));
const result = processAndValidateData(rows, mapping, STRICTLY_REQUIRED_KEYS);
if (!result.success) throw new Error(result.error);
useAppStore.setState({ phase: 'VISUALIZER', rawHeaders: Object.keys(rows[0]), rawRows: rows, columnMapping: mapping });
useHarnessStore.getState().ingestData(result.validRows);
const text = serializeProject();
writeFileSync(projectPath, text);

// A changed sheet: every tenth colour changed, the last 100 rows gone, 100 new ones.
const changed = rows.slice(0, -100).map((row, i) => (i % 10 === 0 ? { ...row, 'Wire Color': 'PK' } : row));
for (let i = 0; i < 100; i++) changed.push({ ...rows[i], 'Wire/Circuit ID': `NEW${i}` });
writeFileSync(changedPath, netlistToCsv(changed, Object.keys(rows[0])));

console.log(`# ${rows.length} rows, ${useHarnessStore.getState().nodes.length} connectors, ${(text.length / 1e6).toFixed(1)} MB of project text`);
