// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FAKE_DOCUMENTS, type FakePlatform } from '../platform/fake';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { MappedRow, RawRow } from '../records/types';
import { diffRows, prepareReimport, reimportSourceData, type ReimportSummary } from './reimport';
import { ReimportSummaryModal } from './ReimportSummaryModal';
import { freshPage, loadSmallDiagram, messagesShown, sheetRow, SMALL_MAPPING } from './testProject';

const SHEET = `${FAKE_DOCUMENTS}/nets/changed.csv`;
const INVALID = "Re-import failed due to invalid mapping or missing columns. Please check your data or use 'Edit Data Mapping'. Error: ";
const BASE = [sheetRow('W1', 'J1', '1', 'J2', 'A'), sheetRow('W2', 'J1', '2', 'J2', 'B', 'BLK'), sheetRow('W3', 'J1', '3', 'SP1', '')];
let fake: FakePlatform;
let summaries: (ReimportSummary | null)[];
let toolsMenu: boolean[];

beforeEach(() => {
  fake = freshPage({ folders: [`${FAKE_DOCUMENTS}/nets`] });
  summaries = [];
  toolsMenu = [];
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'log').mockImplementation(() => {});
  loadSmallDiagram(BASE);
});
afterEach(cleanup);

const reimport = () =>
  reimportSourceData({ platform: fake, setToolsMenuOpen: (open) => toolsMenu.push(open), setReimportSummary: (s) => summaries.push(s) });

async function reimportSheet(rows: unknown[] | string) {
  fake.dialogAnswers.open.push(SHEET);
  fake.sheets.set(SHEET, rows);
  await reimport();
  return { summary: summaries[summaries.length - 1] ?? null, messages: await messagesShown(fake) };
}

const counts = (s: ReimportSummary | null) => s && [s.added, s.removed, s.modified];

describe('diffRows', () => {
  const r = (ID: MappedRow['ID'], colour = 'RED', extra: MappedRow = {}): MappedRow => ({ ID, Wire_color: colour, ...extra });
  it.each<[string, MappedRow[], MappedRow[], [number, number, number]]>([
    ['the same rows', [r('W1'), r('W2')], [r('W1'), r('W2')], [0, 0, 0]],
    ['a changed colour', [r('W1'), r('W2')], [r('W1'), r('W2', 'BLK')], [0, 0, 1]],
    ['one added, one removed', [r('W1'), r('W2')], [r('W1'), r('W3')], [1, 1, 0]],
    ['the number 7 against the text "7"', [r(7)], [r('7')], [1, 1, 0]],
    ['a new column makes every row modified', [r('W1'), r('W2')], [r('W1', 'RED', { Note: '' }), r('W2', 'RED', { Note: '' })], [0, 0, 2]],
    ['a repeated ID unchanged', [r('W1'), r('W1', 'BLK'), r('W1', 'GRN')], [r('W1'), r('W1', 'BLK'), r('W1', 'GRN')], [0, 0, 0]],
    ['the n-th row of an ID against the n-th row of that ID', [r('W1'), r('W1', 'BLK'), r('W2')], [r('W1'), r('W1', 'WHT'), r('W2')], [0, 0, 1]],
    ['an ID that repeats more often than before', [r('W1'), r('W2')], [r('W1'), r('W1', 'BLK'), r('W2')], [1, 0, 0]],
    ['an ID that repeats less often than before', [r('W1'), r('W1', 'BLK'), r('W2')], [r('W1'), r('W2')], [0, 1, 0]],
    ['rows of a repeated ID in another order', [r('W1'), r('W1', 'BLK')], [r('W1', 'BLK'), r('W1')], [0, 0, 2]],
  ])('%s', (_, current, next, expected) => {
    const { added, removed, modified } = diffRows(current, next);
    expect([added, removed, modified]).toEqual(expected);
  });
});

describe('reimportSourceData', () => {
  it('counts a changed sheet against the current rows and changes no store but the folder', async () => {
    const app = useAppStore.getState();
    const harness = useHarnessStore.getState();
    const { summary, messages } = await reimportSheet([BASE[0], sheetRow('W2', 'J1', '2', 'J2', 'B', 'GRN'), sheetRow('W4', 'J2', 'C', 'J3', '1')]);
    expect(messages).toEqual([]);
    expect(counts(summary)).toEqual([1, 1, 1]);
    expect(summary?.newHeaders).toEqual(['Colour', 'From', 'From Pin', 'To', 'To Pin', 'Wire']);
    expect(summary?.validRows.map((row) => row.ID)).toEqual(['W1', 'W2', 'W4']);
    expect(toolsMenu).toEqual([false]);
    expect(useAppStore.getState().rawRows).toBe(app.rawRows);
    expect(useAppStore.getState().lastOpenedFolder).toBe(`${FAKE_DOCUMENTS}/nets`);
    expect(useHarnessStore.getState()).toBe(harness);
  });

  it('takes a field mapped to no column as unmapped, not as a column the sheet lacks', async () => {
    useAppStore.setState({ columnMapping: { ...SMALL_MAPPING, Wire_color: '' } });
    const { summary, messages } = await reimportSheet(BASE);
    expect(messages).toEqual([]);
    expect(summary?.validRows.map((row) => row.ID)).toEqual(['W1', 'W2', 'W3']);
  });

  it('takes the headers of every row, not only of the first', async () => {
    const short: RawRow = { Wire: 'W1', From: 'J1', To: 'J2' };
    const { summary } = await reimportSheet([short, { ...BASE[1], Extra: 'x' }]);
    expect(summary?.newHeaders).toEqual(['Wire', 'From', 'To', 'Colour', 'From Pin', 'To Pin', 'Extra']);
  });

  it.each<[string, unknown[] | string, string]>([
    ['an empty sheet', [], 'No data found in the spreadsheet.'],
    ['a reader refusal', 'Unsupported file extension: txt', 'Failed to re-import file. Unsupported file extension: txt'],
    [
      'a sheet without the mapped colour and pin columns',
      [{ Wire: 'W1', From: 'J1', To: 'J2' }],
      `${INVALID}The sheet has no column "From Pin", "To Pin", "Colour".`,
    ],
    ['a sheet whose rows all lack an ID', [{ ...BASE[0], Wire: '' }], `${INVALID}Error: All rows are missing required data. Cannot generate diagram.`],
  ])('refuses %s with its alert and leaves the diagram', async (_, rows, text) => {
    const harness = useHarnessStore.getState();
    const { summary, messages } = await reimportSheet(rows);
    expect(messages).toEqual([text]);
    expect(summary).toBeNull();
    expect(useHarnessStore.getState()).toBe(harness);
  });

  it('alerts an error object by its name and message', async () => {
    vi.spyOn(fake.dialog, 'open').mockRejectedValue(new TypeError('dialog broke'));
    await reimport();
    expect(await messagesShown(fake)).toEqual(['Failed to re-import file. TypeError: dialog broke']);
  });

  it('ends silently when the dialog is cancelled', async () => {
    await reimport();
    expect(await messagesShown(fake)).toEqual([]);
    expect(summaries).toEqual([]);
  });
});

describe('combined connector-and-cavity columns', () => {
  const combinedRows = (n: number): RawRow[] =>
    Array.from({ length: n }, (_, i) => ({ 'From Pin': `J1.${i + 1}`, To: `J2.${i + 1}`, Wire: `W${i + 1}` }));

  it('splits a detected column that the mapping does not name, and keeps one it names whole', () => {
    const mapping = { ID: 'Wire', From_ID: 'From Pin_ID', From_Cavity: 'From Pin_Cavity', To_ID: 'To' };
    const check = prepareReimport(combinedRows(4), mapping, []);
    expect(check.kind).toBe('summary');
    if (check.kind !== 'summary') return;
    expect(check.summary.newHeaders).toEqual(['From Pin_ID', 'From Pin_Cavity', 'To', 'Wire']);
    expect(check.summary.validRows.map((row) => [row.From_ID, row.From_Cavity, row.To_ID])).toEqual([
      ['J1', '1', 'J2.1'],
      ['J1', '2', 'J2.2'],
      ['J1', '3', 'J2.3'],
      ['J1', '4', 'J2.4'],
    ]);
  });
});

describe('ReimportSummaryModal', () => {
  const pending = async () => {
    const { summary } = await reimportSheet([BASE[0], sheetRow('W2', 'J1', '2', 'J2', 'B', 'GRN')]);
    if (!summary) throw new Error('no summary');
    const cleared: (ReimportSummary | null)[] = [];
    render(<ReimportSummaryModal summary={summary} setReimportSummary={(s) => cleared.push(s)} />);
    return cleared;
  };

  it('shows the three counts, and Cancel changes nothing', async () => {
    const cleared = await pending();
    expect(screen.getByRole('dialog').textContent).toContain('Re-import Summary');
    expect([...document.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['+ 0 wires added', '- 1 wires removed', '~ 1 wires modified']);
    const harness = useHarnessStore.getState();
    fireEvent.click(screen.getByText('Cancel'));
    expect(cleared).toEqual([null]);
    expect(useHarnessStore.getState()).toBe(harness);
  });

  it('Apply replaces the sheet and the graph, keeps remembered positions and ends in the visualizer', async () => {
    const moved = useHarnessStore.getState().nodes.map((n) => (n.id === 'J1' ? { ...n, position: { x: 999, y: 111 } } : n));
    useHarnessStore.getState().onNodesChange(moved.map((n) => ({ type: 'replace', id: n.id, item: n })));
    useHarnessStore.getState().saveHistory();
    const cleared = await pending();
    fireEvent.click(screen.getByText('Apply Changes'));
    expect(cleared).toEqual([null]);
    expect(useAppStore.getState()).toMatchObject({ phase: 'VISUALIZER', toastMessage: 'Source data successfully re-imported!', columnMapping: SMALL_MAPPING });
    expect(useAppStore.getState().rawRows).toHaveLength(2);
    const harness = useHarnessStore.getState();
    expect(harness.edges.map((e) => [e.id, e.data?.color])).toEqual([['W1', 'RED'], ['W2', 'GRN']]);
    expect(harness.nodes.find((n) => n.id === 'J1')?.position).toEqual({ x: 999, y: 111 });
    expect(harness.pastLayouts).toEqual([]);
  });
});
