// The new user's netlist through the import's own steps: the CSV files are
// written, read back with papaparse, mapped by the proposal and validated;
// then the bill of materials' connector counts beside the connectors the
// harness really has, and the re-import summary's counts beside the changes
// made to the file.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import Papa from 'papaparse';
import { buildBomItems } from '../../ui/export/bomItems';
import { STRICTLY_REQUIRED_KEYS } from '../../ui/import/mappingFields';
import { proposeMapping } from '../../ui/import/mappingProposal';
import { processAndValidateData } from '../../ui/import/validation';
import { diffRows } from '../../ui/project/reimport';
import type { RawRow } from '../../ui/records/types';
import { roadCsv, roadNetlist, WATCHED_PART_NUMBERS } from './roadNetlist';

const folder = process.argv[2] ?? 'bench/out/road';
mkdirSync(folder, { recursive: true });
const netlist = roadNetlist();
const files = { base: join(folder, 'road_401.csv'), changed: join(folder, 'road_401_changed.csv') };
writeFileSync(files.base, roadCsv(netlist.headers, netlist.rows));
writeFileSync(files.changed, roadCsv(netlist.headers, netlist.changed));

const read = (path: string) => Papa.parse<RawRow>(readFileSync(path, 'utf8'), { header: true, skipEmptyLines: true }).data;
const base = read(files.base);
const { mapping } = proposeMapping(Object.keys(base[0]));
const validate = (rows: RawRow[]) => {
  const result = processAndValidateData(rows, mapping, STRICTLY_REQUIRED_KEYS);
  if (!result.success) throw new Error(result.error);
  return result.validRows;
};
const current = validate(base);
const next = validate(read(files.changed));
console.log(`# ${files.base}: ${base.length} rows, ${current.length} valid; mapping ${JSON.stringify(mapping)}`);

const items = buildBomItems(current);
for (const pn of WATCHED_PART_NUMBERS) {
  const line = items.find((item) => item.id === `${pn}-Connector`);
  console.log(`count bom_connectors_${pn} ${line?.quantity ?? 0}`);
  console.log(`count harness_connectors_${pn} ${netlist.connectorsByPartNumber[pn]}`);
}
const terminals = items.filter((item) => item.category === 'Terminal').reduce((sum, item) => sum + item.quantity, 0);
console.log(`count bom_terminals ${terminals}`);

const diff = diffRows(current, next);
console.log(`count reimport_modified ${diff.modified}`);
console.log('count changed_rows 5');
console.log(`count reimport_added ${diff.added}`);
console.log('count added_rows 3');
console.log(`count reimport_removed ${diff.removed}`);
console.log('count removed_rows 2');
