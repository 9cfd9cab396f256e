// The three shipped examples agree with each other and with the code they
// come from: regenerated from the shipped netlist, they are byte for byte the
// shipped files.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { readCsvRows } from '../../tools/examples/csvRows';
import { exampleTexts } from '../../tools/examples/exampleTexts';
import { bomCsvText } from '../export/bomCsv';
import { buildBomItems } from '../export/bomItems';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { EXAMPLE_FILES, exampleText } from '../workspace/exampleFiles';
import { loadProjectText } from './loadProjectText';
import { freshPage, messagesShown } from './testProject';

const [netlist, project, bom] = await Promise.all(EXAMPLE_FILES.map(exampleText));

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('the example workspace files', () => {
  it('are what the generator makes from the shipped netlist', () => {
    freshPage();
    expect(exampleTexts(netlist)).toEqual({ project, bom });
  });

  it('the bill of materials is the builder’s on the project’s rows: 8 connector, 5 terminal and 14 wire lines (a cavity plug is no connector)', () => {
    const rows = JSON.parse(project).harnessState.rawRows;
    expect(bomCsvText(buildBomItems(rows))).toBe(bom);
    const categories = bom.trimEnd().split('\n').slice(1).map((line) => line.slice(line.lastIndexOf(',') + 2, -1));
    expect(['Connector', 'Terminal', 'Wire'].map((c) => categories.filter((x) => x === c).length)).toEqual([8, 5, 14]);
  });

  it('the project loads to 11 connectors, 22 wires and the 24 rows of the netlist', async () => {
    const fake = freshPage();
    loadProjectText(project, '/home/user/Documents/Quarnel_Example_Project/Example_Project.qnl');
    expect(await messagesShown(fake)).toEqual([]);
    const harness = useHarnessStore.getState();
    expect([harness.nodes.length, harness.edges.length, harness.rawRows.length]).toEqual([11, 22, 24]);
    expect(harness.nodes.every((n) => n.data.expanded && !n.selected)).toBe(true);
    expect(useAppStore.getState().rawRows).toEqual(readCsvRows(netlist));
    expect(useAppStore.getState().rawHeaders).toHaveLength(20);
    expect(Object.keys(useAppStore.getState().columnMapping)).toHaveLength(16);
  });
});
