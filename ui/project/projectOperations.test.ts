import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FAKE_DOCUMENTS, type FakePlatform } from '../platform/fake';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { LOAD_FAILED_TEXT } from './loadProjectText';
import { serializeProject } from './projectFile';
import { newProject, openProject, openStartFolder, saveProject, saveProjectAs, type ProjectHandlerContext } from './projectOperations';
import { freshPage, loadSmallDiagram, messagesShown } from './testProject';

const WORKSPACE = `${FAKE_DOCUMENTS}/Quarnel_Example_Project`;
let fake: FakePlatform;
let context: ProjectHandlerContext & { badge: boolean[]; fileMenu: boolean[] };

function handlerContext(platform: FakePlatform) {
  const badge: boolean[] = [];
  const fileMenu: boolean[] = [];
  return { platform, badge, fileMenu, setFileMenuOpen: (open: boolean) => fileMenu.push(open), setShowSavedBadge: (show: boolean) => badge.push(show) };
}

beforeEach(() => {
  fake = freshPage({ folders: [`${FAKE_DOCUMENTS}/harness`] });
  context = handlerContext(fake);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'log').mockImplementation(() => {});
});
afterEach(() => vi.useRealTimers());

const lastDialog = () => fake.dialogRequests[fake.dialogRequests.length - 1];

describe('the start folder of Open', () => {
  it.each<[string, string | null, (f: FakePlatform) => void, string | undefined]>([
    ['an existing remembered folder', `${FAKE_DOCUMENTS}/harness`, () => {}, `${FAKE_DOCUMENTS}/harness`],
    ['a remembered folder that is gone: the workspace', `${FAKE_DOCUMENTS}/gone`, () => {}, WORKSPACE],
    ['a remembered folder outside the scope: the workspace', '/etc', () => {}, WORKSPACE],
    ['none remembered: the workspace', null, () => {}, WORKSPACE],
    ['no workspace can be made: Documents', null, (f) => f.putFile(WORKSPACE, 'a file in the way'), FAKE_DOCUMENTS],
  ])('%s', async (_, remembered, arrange, expected) => {
    arrange(fake);
    expect(await openStartFolder(fake, remembered)).toBe(expected);
  });

  it('gives the dialog no start folder when even Documents cannot be found', async () => {
    vi.spyOn(fake.path, 'documentDir').mockRejectedValue('no documents');
    expect(await openStartFolder(fake, null)).toBeUndefined();
  });
});

describe('openProject', () => {
  it('closes the File menu, offers project files, loads the picked one and remembers its folder', async () => {
    loadSmallDiagram();
    const text = serializeProject();
    freshPage();
    fake = freshPage({ files: { '/mnt/usb/p.qnl': text } });
    context = handlerContext(fake);
    fake.dialogAnswers.open.push('/mnt/usb/p.qnl');
    await openProject(context);
    expect(context.fileMenu).toEqual([false]);
    expect(lastDialog()).toMatchObject({ kind: 'open', multiple: false, filters: [{ name: 'Quarnel Project', extensions: ['qnl'] }], defaultPath: WORKSPACE });
    expect(useAppStore.getState()).toMatchObject({ phase: 'VISUALIZER', currentProjectPath: '/mnt/usb/p.qnl', lastOpenedFolder: '/mnt/usb' });
    expect(useHarnessStore.getState().nodes).toHaveLength(3);

    // The opened file is this page's own: Save writes over it without asking.
    useHarnessStore.getState().setSearchQuery('after open');
    await saveProject(context);
    expect(fake.dialogRequests.filter((r) => r.kind === 'save')).toEqual([]);
    expect(JSON.parse(fake.readText('/mnt/usb/p.qnl') ?? '').harnessState.searchQuery).toBe('after open');
  });

  it('shows the load alert for a picked file that cannot be read, and changes nothing', async () => {
    fake.dialogAnswers.open.push(`${FAKE_DOCUMENTS}/vanished.qnl`);
    const harness = useHarnessStore.getState();
    await openProject(context);
    expect(await messagesShown(fake)).toEqual([LOAD_FAILED_TEXT]);
    expect(useHarnessStore.getState()).toBe(harness);
    expect(useAppStore.getState().currentProjectPath).toBeNull();
  });

  it('does nothing when the dialog is cancelled', async () => {
    const app = useAppStore.getState();
    await openProject(context);
    expect(await messagesShown(fake)).toEqual([]);
    expect(useAppStore.getState()).toBe(app);
  });
});

describe('saveProjectAs and saveProject', () => {
  it.each<[string, string | null, string]>([
    ['no remembered folder: the bare name', null, 'Untitled_Harness.qnl'],
    ['a remembered folder: the name in it', `${FAKE_DOCUMENTS}/harness`, `${FAKE_DOCUMENTS}/harness/Untitled_Harness.qnl`],
  ])('proposes %s, never the current project name', async (_, folder, expected) => {
    useAppStore.setState({ lastOpenedFolder: folder, currentProjectPath: `${FAKE_DOCUMENTS}/mine.qnl` });
    await saveProjectAs(context);
    expect(lastDialog()).toMatchObject({ kind: 'save', defaultPath: expected, filters: [{ name: 'Quarnel Project', extensions: ['qnl'] }] });
  });

  it('writes the project, makes it current, remembers its folder and shows the badge for 2000 ms', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'Date'] });
    vi.setSystemTime(new Date(2026, 2, 5, 9, 5));
    loadSmallDiagram();
    const fits = useHarnessStore.getState().fitViewTrigger.count;
    const path = `${FAKE_DOCUMENTS}/harness/h.qnl`;
    fake.dialogAnswers.save.push(path);
    await saveProjectAs(context);
    expect(fake.readText(path)).toBe(serializeProject());
    // The text crosses compact; the host indents it into the file above.
    const sent = fake.calls.filter((call) => call.cmd === 'plugin:fs|write_text_file').at(-1);
    expect(sent?.options).toEqual({ path, json: true });
    expect(new TextDecoder().decode(sent?.args as Uint8Array)).toBe(JSON.stringify(JSON.parse(serializeProject())));
    expect(useAppStore.getState()).toMatchObject({ currentProjectPath: path, lastOpenedFolder: `${FAKE_DOCUMENTS}/harness` });
    expect(useAppStore.getState().lastSavedTime).toMatch(/^09:05/);
    expect(useHarnessStore.getState().fitViewTrigger.count).toBe(fits + 1);
    expect(context.badge).toEqual([true]);
    vi.advanceTimersByTime(2000);
    expect(context.badge).toEqual([true, false]);

    // Save then writes to that path without a dialog.
    useHarnessStore.getState().setSearchQuery('changed');
    await saveProject(context);
    expect(fake.dialogRequests.filter((r) => r.kind === 'save')).toHaveLength(1);
    expect(JSON.parse(fake.readText(path) ?? '').harnessState.searchQuery).toBe('changed');
  });

  it('shows "Failed to save file: " and the error for a refused write, and marks nothing saved', async () => {
    loadSmallDiagram();
    fake.putFile(`${FAKE_DOCUMENTS}/harness`, 'a file, not a folder');
    fake.dialogAnswers.save.push(`${FAKE_DOCUMENTS}/harness/h.qnl`);
    await saveProjectAs(context);
    expect(await messagesShown(fake)).toEqual([
      `Failed to save file: failed to write file ${FAKE_DOCUMENTS}/harness/h.qnl: Not a directory (os error 20)`,
    ]);
    expect(useAppStore.getState()).toMatchObject({ currentProjectPath: null, lastSavedTime: null });
    expect(context.badge).toEqual([]);
  });

  it('does not write an empty project over a file remembered from an earlier run: Save asks where to save', async () => {
    const remembered = `${FAKE_DOCUMENTS}/harness/old.qnl`;
    fake.putFile(remembered, 'the user’s project');
    useAppStore.setState({ currentProjectPath: remembered });
    await saveProject(context);
    expect(fake.readText(remembered)).toBe('the user’s project');
    expect(lastDialog()).toMatchObject({ kind: 'save', defaultPath: 'Untitled_Harness.qnl' });
  });

  it('keeps the old file and alerts when Save to the current path fails', async () => {
    loadSmallDiagram();
    const path = `${FAKE_DOCUMENTS}/harness/h.qnl`;
    fake.dialogAnswers.save.push(path);
    await saveProjectAs(context);
    const saved = fake.readText(path);
    vi.spyOn(fake.fs, 'writeTextFile').mockRejectedValue('No space left on device (os error 28)');
    useHarnessStore.getState().setSearchQuery('lost');
    useAppStore.setState({ lastSavedTime: null });
    context.badge.length = 0;
    await saveProject(context);
    expect(fake.readText(path)).toBe(saved);
    expect(await messagesShown(fake)).toEqual(['Failed to save file: No space left on device (os error 28)']);
    expect(console.error).toHaveBeenCalledWith('Failed to save:', 'No space left on device (os error 28)');
    // Nothing says it was saved.
    expect(useAppStore.getState().lastSavedTime).toBeNull();
    expect(context.badge).toEqual([]);
  });
});

describe('newProject', () => {
  it('empties both stores and the undo history, keeps the folder and closes the File menu', () => {
    loadSmallDiagram();
    useAppStore.setState({ lastOpenedFolder: '/kept', currentProjectPath: '/p.qnl' });
    useHarnessStore.getState().saveHistory();
    useHarnessStore.getState().setSearchQuery('kept');
    newProject(context);
    expect(useAppStore.getState()).toMatchObject({ phase: 'UPLOAD', rawRows: [], currentProjectPath: null, lastOpenedFolder: '/kept' });
    expect(useHarnessStore.getState()).toMatchObject({ nodes: [], edges: [], rawRows: [], pastLayouts: [], futureLayouts: [], searchQuery: 'kept' });
    expect(context.fileMenu).toEqual([false]);
  });
});
