// The seeded 5,000-wire / 800-connector harness as a project file, the same
// sheet changed for a re-import, and the floor of saving the project:
// JSON.stringify of the same object plus writing the same bytes from this
// plain process, as durably as the host writes (temporary file, flush,
// rename). Prints the floor; writes the project text and the changed sheet.
//   node prepare.js <project.qnl> <scratch file> <changed.csv>
import { closeSync, fsyncSync, openSync, renameSync, writeFileSync, writeSync } from 'node:fs';
import { performance } from 'node:perf_hooks';
import { STRICTLY_REQUIRED_KEYS } from '../../ui/import/mappingFields';
import { proposeMapping } from '../../ui/import/mappingProposal';
import { processAndValidateData } from '../../ui/import/validation';
import { serializeProject } from '../../ui/project/projectFile';
import { useAppStore } from '../../ui/stores/appStore';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import { netlistToCsv } from '../netlist/generate';
import { generatedSheetRows } from '../netlist/sheetRows';

const RUNS = 5;
const [projectPath, scratchPath, changedPath] = process.argv.slice(2);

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

/** As the host writes: a temporary file beside the target, flushed to disk, renamed over it. */
function writeDurably(path: string, data: string): void {
  const temporary = `${path}.tmp`;
  const fd = openSync(temporary, 'w');
  try {
    writeSync(fd, data);
    fsyncSync(fd);
  } finally {
    closeSync(fd);
  }
  renameSync(temporary, path);
}

const project: unknown = JSON.parse(text);
const times: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const start = performance.now();
  writeDurably(scratchPath, JSON.stringify(project, null, 2));
  times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
console.log(`# ${rows.length} rows, ${useHarnessStore.getState().nodes.length} connectors, ${(text.length / 1e6).toFixed(1)} MB of project text`);
console.log(`floor ${times[Math.floor(RUNS / 2)].toFixed(1)}`);
