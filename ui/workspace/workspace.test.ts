import { beforeEach, describe, expect, it, vi } from 'vitest';
import { FAKE_DOCUMENTS, type FakePlatform } from '../platform/fake';
import { useAppStore } from '../stores/appStore';
import { EXAMPLE_FILES, exampleText } from './exampleFiles';
import { freshPage } from '../project/testProject';
import { initializeWorkspace, runWorkspaceStartup } from './workspace';

const WORKSPACE = `${FAKE_DOCUMENTS}/Quarnel_Example_Project`;
const PLACES = [`${WORKSPACE}/Input/Example_Harness.csv`, `${WORKSPACE}/Example_Project.qnl`, `${WORKSPACE}/Exports/BOM_Report.csv`];
let fake: FakePlatform;
/** The file's text with a byte-order mark kept. */
const shipped = (path: string) => new TextDecoder('utf-8', { ignoreBOM: true }).decode(fake.files.get(path));

beforeEach(() => {
  fake = freshPage();
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('initializeWorkspace', () => {
  it('makes the three folders and writes the three examples as shipped, the netlist with its byte-order mark', async () => {
    expect(await initializeWorkspace(fake)).toBe(WORKSPACE);
    for (const folder of [WORKSPACE, `${WORKSPACE}/Input`, `${WORKSPACE}/Exports`]) expect(fake.folders.has(folder)).toBe(true);
    expect(PLACES.map(shipped)).toEqual(await Promise.all(EXAMPLE_FILES.map(exampleText)));
    expect([...(fake.files.get(PLACES[0]) ?? [])].slice(0, 3)).toEqual([0xef, 0xbb, 0xbf]);
    expect(console.log).toHaveBeenCalledWith('Successfully wrote Example_Project.qnl');
    expect(console.log).toHaveBeenCalledWith('Workspace layout created successfully at Documents:', WORKSPACE);
  });

  it('never puts back a file the user changed, and writes one that went missing', async () => {
    await initializeWorkspace(fake);
    fake.putFile(PLACES[0], 'my own netlist');
    fake.files.delete(PLACES[2]);
    expect(await initializeWorkspace(fake)).toBe(WORKSPACE);
    expect(fake.readText(PLACES[0])).toBe('my own netlist');
    expect(shipped(PLACES[2])).toBe(await exampleText(EXAMPLE_FILES[2]));
  });

  it.each<[string, (f: FakePlatform) => void]>([
    ['the Documents folder cannot be found', (f) => vi.spyOn(f.path, 'documentDir').mockRejectedValue('no documents')],
    ['the Documents folder is the empty text', (f) => vi.spyOn(f.path, 'documentDir').mockResolvedValue('')],
    ['a file stands where the workspace goes', (f) => f.putFile(WORKSPACE, 'x')],
    ['the host does not serve an example', () => vi.spyOn(globalThis, 'fetch').mockResolvedValue(new Response(null, { status: 404 }))],
  ])('answers the empty text when %s', async (_, arrange) => {
    arrange(fake);
    expect(await initializeWorkspace(fake)).toBe('');
  });
});

describe('runWorkspaceStartup', () => {
  it.each<[string, string | null, string]>([
    ['no remembered folder', null, `${WORKSPACE}/Input`],
    ['the Documents folder', FAKE_DOCUMENTS, `${WORKSPACE}/Input`],
    ['the Documents folder with a closing slash', `${FAKE_DOCUMENTS}/`, `${WORKSPACE}/Input`],
    ['a Windows Documents folder with a backslash', 'C:\\Users\\me\\Documents\\', `${WORKSPACE}/Input`],
    ['a folder whose name ends in Documents', '/data/Old Documents', `${WORKSPACE}/Input`],
    ['a folder inside Documents', `${FAKE_DOCUMENTS}/Harness`, `${FAKE_DOCUMENTS}/Harness`],
    ['lower-case documents', '/data/documents', '/data/documents'],
  ])('points the dialogs at Input for %s, or keeps the folder', async (_, remembered, expected) => {
    useAppStore.setState({ lastOpenedFolder: remembered });
    await runWorkspaceStartup(fake);
    expect(useAppStore.getState().lastOpenedFolder).toBe(expected);
  });

  it('leaves Documents alone in a web viewer, and the folder alone when there is no workspace', async () => {
    useAppStore.setState({ viewerMode: true });
    await runWorkspaceStartup(fake);
    expect(fake.calls).toEqual([]);
    useAppStore.setState({ viewerMode: false });
    vi.spyOn(fake.path, 'documentDir').mockRejectedValue('no documents');
    await runWorkspaceStartup(fake);
    expect(useAppStore.getState().lastOpenedFolder).toBeNull();
  });
});
