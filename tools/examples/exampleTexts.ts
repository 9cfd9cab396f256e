// The example project and bill of materials made from the example netlist by
// the program's own steps: the reader's rows, validation with the example
// mapping, ingestData, then the project's view options and serializeProject;
// buildBomItems and its CSV for the bill of materials.
import { STRICTLY_REQUIRED_KEYS } from '../../ui/import/mappingFields';
import { processAndValidateData } from '../../ui/import/validation';
import { bomCsvText } from '../../ui/export/bomCsv';
import { buildBomItems } from '../../ui/export/bomItems';
import { computeHarnessLayout } from '../../ui/layout/layeredLayout';
import { serializeProject } from '../../ui/project/projectFile';
import { useAppStore } from '../../ui/stores/appStore';
import { mappedCanonicalHeaders } from '../../ui/stores/graphBuilding';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import { NODE_POSITIONS_KEY, removeLocal } from '../../ui/stores/localStore';
import type { ColumnMapping } from '../../ui/records/types';
import { readCsvRows } from './csvRows';

/** Every canonical field but the length, on the example's headers. */
export const EXAMPLE_MAPPING: ColumnMapping = {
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
  Signal_Type: 'Signal Type (For Filtering)',
  Wire_color: 'Wire Color',
  Wire_gauge: 'Wire Size',
};

export interface ExampleTexts {
  project: string;
  bom: string;
}

export function exampleTexts(csv: string): ExampleTexts {
  const rows = readCsvRows(csv);
  const headers = Object.keys(rows[0]);
  const result = processAndValidateData(rows, EXAMPLE_MAPPING, STRICTLY_REQUIRED_KEYS);
  if (!result.success) throw new Error(result.error);

  // A fresh page: no remembered positions, both stores as at start.
  removeLocal(NODE_POSITIONS_KEY);
  useAppStore.setState(useAppStore.getInitialState(), true);
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  useAppStore.setState({ rawHeaders: headers, rawRows: rows, columnMapping: EXAMPLE_MAPPING });
  const harness = useHarnessStore.getState();
  harness.ingestData(result.validRows);
  // Shown expanded, so laid out at the expanded sizes.
  harness.triggerExpandAll();
  const { nodes, edges } = useHarnessStore.getState();
  useHarnessStore.setState({
    nodes: computeHarnessLayout(nodes, edges),
    edgeLabelToggles: { color: true, length: true, twisted: true, gauge: true },
    visibleColumns: mappedCanonicalHeaders(EXAMPLE_MAPPING),
  });
  useAppStore.getState().setPhase('VISUALIZER');
  return { project: serializeProject(), bom: bomCsvText(buildBomItems(result.validRows)) };
}
