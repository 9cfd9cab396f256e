// Writes the web viewers that `make bench-viewer` opens: seeded harnesses put
// through the mapping, validation and graph building of an import, their
// payload inserted into the built viewer template exactly as the export does,
// and the bare template beside them (the peer: the page with nothing to show).
//   node prepare.js <viewer.html template> <out folder>
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { buildViewerData, insertViewerPayload, viewerPayloadElement } from '../../ui/export/viewerPayload';
import { STRICTLY_REQUIRED_KEYS } from '../../ui/import/mappingFields';
import { proposeMapping } from '../../ui/import/mappingProposal';
import { processAndValidateData } from '../../ui/import/validation';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import { generatedSheetRows } from '../netlist/sheetRows';

const HARNESSES = [
  { name: 'viewer_400', connectors: 60, wires: 400 },
  { name: 'viewer_5000', connectors: 800, wires: 5000 },
];

const [templatePath, out] = process.argv.slice(2);
const template = readFileSync(templatePath, 'utf8');
writeFileSync(join(out, 'viewer_bare.html'), template);
for (const { name, connectors, wires } of HARNESSES) {
  const rows = generatedSheetRows({ connectors, wires, seed: 20240601 });
  const { mapping } = proposeMapping(Object.keys(rows[0]));
  const result = processAndValidateData(rows, mapping, STRICTLY_REQUIRED_KEYS);
  if (!result.success) throw new Error(result.error);
  useHarnessStore.getState().ingestData(result.validRows);
  const harness = useHarnessStore.getState();
  const page = insertViewerPayload(template, viewerPayloadElement(buildViewerData(harness)));
  writeFileSync(join(out, `${name}.html`), page);
  console.log(`# ${name}: ${harness.nodes.length} connectors, ${harness.edges.length} wires, ${(page.length / 1e6).toFixed(2)} MB`);
  console.log(`nodes ${name} ${harness.nodes.length}`);
}
