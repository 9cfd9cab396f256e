// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPlatform } from '../platform';
import { createFakePlatform, FAKE_DOCUMENTS, type FakePlatform } from '../platform/fake';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode } from '../records/types';
import { resolveDialogFolder } from './netlistUpload';
import { SanitizeScreen } from './SanitizeScreen';
import { UploadScreen } from './UploadScreen';

const NETLIST = `${FAKE_DOCUMENTS}/nets/harness.csv`;
let fake: FakePlatform;

beforeEach(() => {
  localStorage.clear();
  useAppStore.setState(useAppStore.getInitialState(), true);
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  fake = createFakePlatform({ folders: [`${FAKE_DOCUMENTS}/nets`, '/elsewhere'] });
  setPlatform(fake);
});
afterEach(cleanup);

async function browse() {
  fireEvent.click(screen.getByText('Browse Files'));
  await waitFor(() => expect(fake.calls.some((c) => c.cmd === 'plugin:dialog|open')).toBe(true));
}

describe('resolveDialogFolder', () => {
  const workspace = (answer: string) => () => Promise.resolve(answer);

  it.each<[string, string | null, (() => Promise<string>) | undefined, string | undefined]>([
    ['an existing remembered folder', `${FAKE_DOCUMENTS}/nets`, undefined, `${FAKE_DOCUMENTS}/nets`],
    ['a deleted remembered folder falls back to Documents', `${FAKE_DOCUMENTS}/gone`, undefined, FAKE_DOCUMENTS],
    ['a remembered folder outside the scope fails its test', '/elsewhere', undefined, FAKE_DOCUMENTS],
    ['no remembered folder', null, undefined, FAKE_DOCUMENTS],
    ['no workspace', null, workspace(''), undefined],
  ])('%s', async (_, remembered, initializeWorkspace, expected) => {
    expect(await resolveDialogFolder(fake, remembered, initializeWorkspace)).toBe(expected);
  });

  it('takes Input inside the workspace, or the workspace itself', async () => {
    const ws = `${FAKE_DOCUMENTS}/Quarnel_Example_Project`;
    fake.putFile(`${ws}/Input/Example_Harness.csv`, 'x');
    expect(await resolveDialogFolder(fake, null, () => Promise.resolve(ws))).toBe(`${ws}/Input`);
    expect(await resolveDialogFolder(fake, null, () => Promise.resolve(`${FAKE_DOCUMENTS}/nets`))).toBe(`${FAKE_DOCUMENTS}/nets`);
  });

  it('warns and takes Documents when the workspace path cannot be worked out, none when that fails too', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(fake.path, 'join').mockRejectedValue('bad path');
    expect(await resolveDialogFolder(fake, null, () => Promise.resolve('/ws'))).toBe(FAKE_DOCUMENTS);
    expect(warn).toHaveBeenCalledWith('Could not dynamically resolve workspace path:', 'bad path');
    vi.spyOn(fake.path, 'documentDir').mockRejectedValue('no home');
    expect(await resolveDialogFolder(fake, null)).toBeUndefined();
  });
});

describe('UploadScreen', () => {
  it('reads the picked netlist, empties the graph and opens the mapping', async () => {
    useHarnessStore.setState({ nodes: [{ id: 'OLD' } as HarnessNode], rawRows: [{ ID: 'old' }] });
    useAppStore.getState().setCurrentProjectPath('/old.qnl');
    fake.dialogAnswers.open.push(NETLIST);
    fake.sheets.set(NETLIST, [{ 'Wire ID': 'W1', From: 'J1', To: 'J2' }, { 'Wire ID': 'W2', From: 'J1', To: 'J3' }]);
    render(<UploadScreen />);
    await browse();

    await waitFor(() => expect(useAppStore.getState().phase).toBe('SANITIZE'));
    const app = useAppStore.getState();
    expect(app.rawHeaders).toEqual(['Wire ID', 'From', 'To']);
    expect(app.rawRows).toHaveLength(2);
    expect(app.currentProjectPath).toBeNull();
    expect(localStorage.getItem('quarnel-current-project-path')).toBeNull();
    expect(app.lastOpenedFolder).toBe(`${FAKE_DOCUMENTS}/nets`);
    expect(localStorage.getItem('quarnel-last-opened-folder')).toBe(`${FAKE_DOCUMENTS}/nets`);
    const harness = useHarnessStore.getState();
    expect([harness.nodes, harness.edges, harness.rawRows]).toEqual([[], [], []]);
    expect(fake.dialogRequests[0]).toMatchObject({
      kind: 'open',
      multiple: false,
      // No remembered folder: the example workspace's Input, written on the way.
      defaultPath: `${FAKE_DOCUMENTS}/Quarnel_Example_Project/Input`,
      filters: [{ name: 'Spreadsheet', extensions: ['csv', 'xlsx'] }],
    });
  });

  it('a CSV whose first record is shorter than its header record still offers the later column in the mapping', async () => {
    // The reader leaves the fields a short record lacks out of its row.
    fake.dialogAnswers.open.push(NETLIST);
    fake.sheets.set(NETLIST, [{ 'Wire ID': 'W1', From: 'J1', To: 'J2' }, { 'Wire ID': 'W2', From: 'J1', To: 'J3', Colour: 'RD' }]);
    render(<UploadScreen />);
    await browse();
    await waitFor(() => expect(useAppStore.getState().phase).toBe('SANITIZE'));
    cleanup();
    render(<SanitizeScreen />);
    const colour = screen.getByRole('combobox', { name: 'Wire Color' }) as HTMLSelectElement;
    expect(colour.value).toBe('Colour');
    expect([...colour.options].map((o) => o.value)).toContain('Colour');
  });

  it.each<[string, unknown[] | string, string]>([
    ['an empty sheet', [], 'No data found in the spreadsheet.'],
    ['an unsupported extension', 'Unsupported file extension: txt', 'Failed to parse file. Unsupported file extension: txt'],
  ])('shows the error for %s, keeps the folder and stays', async (_, answer, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    fake.dialogAnswers.open.push(NETLIST);
    fake.sheets.set(NETLIST, answer);
    render(<UploadScreen />);
    await browse();
    expect((await screen.findByRole('alert')).textContent).toBe(text);
    const app = useAppStore.getState();
    expect(app.phase).toBe('UPLOAD');
    expect(app.lastOpenedFolder).toBe(`${FAKE_DOCUMENTS}/nets`);
  });

  it('clears the error on the next click; a cancelled dialog changes nothing else', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    fake.dialogAnswers.open.push(NETLIST);
    fake.sheets.set(NETLIST, 'Failed to read the file');
    render(<UploadScreen />);
    await browse();
    await screen.findByRole('alert');

    fake.calls.length = 0;
    useAppStore.getState().setLastOpenedFolder('/elsewhere');
    await browse();
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull());
    expect(useAppStore.getState().lastOpenedFolder).toBe('/elsewhere');
    expect(fake.calls.map((c) => c.cmd)).not.toContain('parse_spreadsheet');
  });
});
