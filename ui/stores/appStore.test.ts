import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPlatform } from '../platform';
import { createFakePlatform, FAKE_DOCUMENTS } from '../platform/fake';
import { useAppStore } from './appStore';
import { useHarnessStore } from './harnessStore';
import { clearLocalMemory } from './localStore';
import { blockStorage, fullStorage, memoryStorage, useStorage } from './testStorage';

const PATH_KEY = 'quarnel-current-project-path';
const FOLDER_KEY = 'quarnel-last-opened-folder';
const POSITIONS_KEY = 'quarnel-node-positions';

let storage: ReturnType<typeof memoryStorage>;
beforeEach(() => {
  storage = memoryStorage();
  useStorage(storage);
  useAppStore.setState(useAppStore.getInitialState(), true);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  clearLocalMemory();
});

/** A fresh copy of the store module, as at a page start. */
async function freshStore() {
  vi.resetModules();
  return (await import('./appStore')).useAppStore;
}

describe('start-up', () => {
  it('reads the project path and the last-opened folder from local storage', async () => {
    storage.setItem(PATH_KEY, '/p/a.qnl');
    storage.setItem(FOLDER_KEY, '/p');
    const store = await freshStore();
    expect(store.getState()).toMatchObject({
      phase: 'UPLOAD',
      currentProjectPath: '/p/a.qnl',
      lastOpenedFolder: '/p',
      isDataPanelOpen: true,
      isSidebarOpen: true,
      isGridSnapping: true,
      isMinimapOpen: true,
      theme: 'light',
      toastMessage: null,
    });
  });

  it('starts with nulls when storage is blocked', async () => {
    const restore = blockStorage();
    try {
      const store = await freshStore();
      expect(store.getState().currentProjectPath).toBeNull();
      expect(() => store.getState().setCurrentProjectPath('/x.qnl')).not.toThrow();
      expect(store.getState().currentProjectPath).toBe('/x.qnl');
    } finally {
      restore();
    }
  });

  it('after resetApp a restart has no project path but keeps the last-opened folder', async () => {
    const s = useAppStore.getState();
    s.setCurrentProjectPath('/p/a.qnl');
    s.setLastOpenedFolder('/p');
    storage.setItem(POSITIONS_KEY, '[]');
    s.resetApp();
    expect(storage.data.has(POSITIONS_KEY)).toBe(false);
    const store = await freshStore();
    expect(store.getState().currentProjectPath).toBeNull();
    expect(store.getState().lastOpenedFolder).toBe('/p');
  });
});

describe('actions', () => {
  it.each([
    ['/p/a.qnl', '/p/a.qnl', '/p/a.qnl'],
    ['', null, ''],
    [null, null, null],
  ])('setCurrentProjectPath(%j) stores %j and holds %j', (path, stored, held) => {
    storage.setItem(PATH_KEY, 'before');
    useAppStore.getState().setCurrentProjectPath(path);
    expect(storage.getItem(PATH_KEY)).toBe(stored);
    expect(useAppStore.getState().currentProjectPath).toBe(held);
  });

  it('setLastOpenedFolder works the same with its own key', () => {
    useAppStore.getState().setLastOpenedFolder('/docs');
    expect(storage.getItem(FOLDER_KEY)).toBe('/docs');
    useAppStore.getState().setLastOpenedFolder('');
    expect(storage.getItem(FOLDER_KEY)).toBeNull();
  });

  it('keeps working when storage writes throw', () => {
    useStorage(fullStorage());
    const s = useAppStore.getState();
    expect(() => {
      s.setCurrentProjectPath('/a.qnl');
      s.setLastOpenedFolder('/');
      s.resetApp();
    }).not.toThrow();
    expect(useAppStore.getState().lastOpenedFolder).toBe('/');
  });

  it('setRawData sets headers, rows and the phase in one write', () => {
    const listener = vi.fn();
    const unsubscribe = useAppStore.subscribe(listener);
    useAppStore.getState().setRawData(['A'], [{ A: '1' }]);
    unsubscribe();
    expect(listener).toHaveBeenCalledTimes(1);
    expect(useAppStore.getState()).toMatchObject({ rawHeaders: ['A'], rawRows: [{ A: '1' }], phase: 'SANITIZE' });
  });

  it('setColumnMapping keeps a key in its place and adds new keys last', () => {
    const s = useAppStore.getState();
    s.setColumnMappings({ ID: 'Circuit', From_ID: 'Src', To_ID: 'Dst' });
    s.setColumnMapping('From_ID', 'From');
    s.setColumnMapping('Wire_color', 'Colour');
    expect(Object.entries(useAppStore.getState().columnMapping)).toEqual([
      ['ID', 'Circuit'],
      ['From_ID', 'From'],
      ['To_ID', 'Dst'],
      ['Wire_color', 'Colour'],
    ]);
    s.setColumnMappings({ To_ID: '', Signal_Type: 'Type' });
    expect(Object.keys(useAppStore.getState().columnMapping)).toEqual(['ID', 'From_ID', 'To_ID', 'Wire_color', 'Signal_Type']);
  });

  it('toggleUiState twice returns a flag to its value', () => {
    const s = useAppStore.getState();
    s.toggleUiState('isMinimapOpen');
    expect(useAppStore.getState().isMinimapOpen).toBe(false);
    s.toggleUiState('isMinimapOpen');
    expect(useAppStore.getState().isMinimapOpen).toBe(true);
  });

  it('resetApp empties the project and keeps viewer mode, theme, flags and folder', () => {
    const s = useAppStore.getState();
    s.setViewerMode(true);
    s.setTheme('dark');
    s.toggleUiState('isSidebarOpen');
    s.setLastOpenedFolder('/f');
    s.setRawData(['A'], [{ A: 'x' }]);
    s.setColumnMapping('ID', 'A');
    s.setLastSavedTime('09:05');
    s.setShowExportPdfModal(true);
    s.resetApp();
    expect(useAppStore.getState()).toMatchObject({
      phase: 'UPLOAD',
      rawHeaders: [],
      rawRows: [],
      columnMapping: {},
      currentProjectPath: null,
      lastSavedTime: null,
      showExportPdfModal: false,
      viewerMode: true,
      theme: 'dark',
      isSidebarOpen: false,
      lastOpenedFolder: '/f',
    });
  });
});

describe('toast', () => {
  it('a toast at 0 s and another at 2 s: the second shows until 5 s', () => {
    vi.useFakeTimers();
    const s = useAppStore.getState();
    s.triggerToast('A');
    expect(useAppStore.getState().toastMessage).toBe('A');
    vi.advanceTimersByTime(2000);
    s.triggerToast('B');
    expect(useAppStore.getState().toastMessage).toBe('B');
    vi.advanceTimersByTime(2999);
    expect(useAppStore.getState().toastMessage).toBe('B');
    vi.advanceTimersByTime(1);
    expect(useAppStore.getState().toastMessage).toBeNull();
  });

  it('resetApp leaves a pending timer, which clears the toast again later', () => {
    vi.useFakeTimers();
    useAppStore.getState().triggerToast('A');
    useAppStore.getState().resetApp();
    useAppStore.setState({ toastMessage: 'set directly' });
    vi.advanceTimersByTime(3000);
    expect(useAppStore.getState().toastMessage).toBeNull();
  });
});

describe('revertLastSavedLayout', () => {
  const PROJECT = `${FAKE_DOCUMENTS}/harness.qnl`;
  const project = (body: unknown) => createFakePlatform({ files: { [PROJECT]: JSON.stringify(body) } });

  beforeEach(() => {
    useHarnessStore.setState({
      nodes: [{ id: 'J1', type: 'connector', position: { x: 0, y: 0 }, data: { partNumber: null, description: null, pins: [], expanded: false } }],
      pastLayouts: [],
    });
  });
  afterEach(() => setPlatform(createFakePlatform()));

  it('applies the saved node list without a history step', async () => {
    setPlatform(project({ version: 1, harnessState: { nodes: [{ id: 'J1', position: { x: 7, y: 8 }, expanded: true, selected: false }] } }));
    useAppStore.setState({ currentProjectPath: PROJECT });
    await useAppStore.getState().revertLastSavedLayout();
    expect(useHarnessStore.getState().nodes[0]).toMatchObject({ position: { x: 7, y: 8 }, data: { expanded: true } });
    expect(useHarnessStore.getState().pastLayouts).toEqual([]);
    expect(useAppStore.getState().toastMessage).toBe('Reverted to last saved layout.');
  });

  it.each([
    ['version 2', { version: 2, harnessState: { nodes: [] } }],
    ['no node list', { version: 1, harnessState: {} }],
    ['not an object', [1]],
  ])('does nothing and shows nothing for %s', async (_, body) => {
    setPlatform(project(body));
    useAppStore.setState({ currentProjectPath: PROJECT });
    await useAppStore.getState().revertLastSavedLayout();
    expect(useAppStore.getState().toastMessage).toBeNull();
    expect(useHarnessStore.getState().nodes[0].position).toEqual({ x: 0, y: 0 });
  });

  it.each([
    ['no project path', null, 'No project currently saved.'],
    ['a file that cannot be read', `${FAKE_DOCUMENTS}/missing.qnl`, 'Failed to revert layout.'],
  ])('toasts for %s', async (_, path, toast) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    useAppStore.setState({ currentProjectPath: path });
    await useAppStore.getState().revertLastSavedLayout();
    expect(useAppStore.getState().toastMessage).toBe(toast);
  });

  it('toasts when the file is not JSON', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    setPlatform(createFakePlatform({ files: { [PROJECT]: '{broken' } }));
    useAppStore.setState({ currentProjectPath: PROJECT });
    await useAppStore.getState().revertLastSavedLayout();
    expect(useAppStore.getState().toastMessage).toBe('Failed to revert layout.');
  });
});
