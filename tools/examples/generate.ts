// Writes the example project and bill of materials next to the example
// netlist: `make examples` after a change of the netlist or of the code
// that the examples come from.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { exampleTexts } from './exampleTexts';

const folder = join(process.cwd(), 'ui/workspace/examples');
const { project, bom } = exampleTexts(readFileSync(join(folder, 'Example_Harness.csv'), 'utf8'));
writeFileSync(join(folder, 'Example_Project.qnl'), project);
writeFileSync(join(folder, 'BOM_Report.csv'), bom);
console.log('examples: wrote Example_Project.qnl and BOM_Report.csv');
