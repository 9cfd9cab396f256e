// @vitest-environment jsdom
// The menu bar with the real project, re-import, BOM and update handlers
// behind it, on the fake platform.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakePlatform } from '../platform/fake';
import { freshPage, loadSmallDiagram } from '../project/testProject';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { MenuBar } from './MenuBar';

let fake: FakePlatform;
// jsdom's Uint8Array is not the one Node's TextEncoder makes; the save writes bytes.
class PageTextEncoder {
  encode(text: string): Uint8Array {
    return new Uint8Array(new NodeTextEncoder().encode(text));
  }
}
const NodeTextEncoder = TextEncoder;

beforeEach(() => {
  fake = freshPage();
  vi.stubGlobal('TextEncoder', PageTextEncoder);
  loadSmallDiagram();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const settle = () => act(async () => {
  for (let i = 0; i < 20; i++) await Promise.resolve();
});
const key = (k: string, mods: KeyboardEventInit = { ctrlKey: true }) =>
  act(() => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ...mods }));
  });
const saveDialogs = () => fake.dialogRequests.filter((r) => r.kind === 'save');
const choose = (menu: string, item: string) => {
  fireEvent.click(screen.getByRole('button', { name: menu }));
  fireEvent.click(screen.getByRole('menuitem', { name: item }));
};

describe('the menu bar with its handlers', () => {
  it('Ctrl+S after Save As saves to the new path without a dialog, and the caption and badge follow', async () => {
    render(<MenuBar />);
    const path = '/home/user/Documents/first.qnl';
    fake.dialogAnswers.save.push(path);
    choose('File', 'Save As...');
    await vi.waitFor(() => expect(useAppStore.getState().currentProjectPath).toBe(path), { timeout: 30_000 });
    await settle();
    expect(document.querySelector('[data-caption]')!.textContent).toMatch(/^first\.qnl {2}- Last Saved: \d\d:\d\d/);
    expect(document.querySelector('[data-saved-badge]')!.className).toContain('opacity-100');

    act(() => useHarnessStore.getState().setSearchQuery('changed'));
    key('s');
    await vi.waitFor(() => expect(JSON.parse(fake.readText(path) ?? '{}').harnessState?.searchQuery).toBe('changed'), { timeout: 30_000 });
    expect(saveDialogs()).toHaveLength(1);
  });

  it('the saved badge hiding after the bar and its page have gone takes no state', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { unmount } = render(<MenuBar />);
    fake.dialogAnswers.save.push('/home/user/Documents/first.qnl');
    choose('File', 'Save As...');
    await vi.waitFor(() => expect(document.querySelector('[data-saved-badge]')!.className).toContain('opacity-100'), {
      timeout: 30_000,
    });
    unmount();
    // As when the test page is torn down before the badge's timer fires.
    vi.stubGlobal('window', undefined);
    try {
      expect(() => vi.runAllTimers()).not.toThrow();
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('Ctrl+N empties both stores, closes the File menu and toasts; File > New Project does not toast', async () => {
    render(<MenuBar />);
    fireEvent.click(screen.getByRole('button', { name: 'File' }));
    key('n');
    await settle();
    expect(useAppStore.getState().phase).toBe('UPLOAD');
    expect(useHarnessStore.getState().nodes).toEqual([]);
    expect(screen.queryByRole('menu')).toBeNull();
    expect(useAppStore.getState().toastMessage).toBe('New project started');

    act(() => useAppStore.setState({ toastMessage: null }));
    choose('File', 'New Project');
    await settle();
    expect(useAppStore.getState().toastMessage).toBeNull();
  });

  it('Ctrl+O opens the project dialog in the folder remembered at that moment', async () => {
    render(<MenuBar />);
    const folder = '/home/user/Documents/jobs';
    fake.putFile(`${folder}/x.txt`, 'x');
    act(() => useAppStore.getState().setLastOpenedFolder(folder));
    key('O', { metaKey: true, shiftKey: true });
    await vi.waitFor(() => expect(fake.dialogRequests.at(-1)).toMatchObject({ kind: 'open', defaultPath: folder }), { timeout: 30_000 });
  });

  it('Help > Version Info shows the version; Export > Generate BOM opens the BOM dialog', async () => {
    render(<MenuBar />);
    choose('Help', 'Version Info');
    expect(screen.getByRole('dialog', { name: 'About Quarnel' }).textContent).toContain('0.4.4');
    fireEvent.click(screen.getByTestId('about-overlay'));
    expect(screen.queryByRole('dialog', { name: 'About Quarnel' })).toBeNull();
    choose('Export', 'Generate BOM');
    expect(screen.getByText('Export Bill of Materials')).toBeTruthy();
  });

  it('Tools > Re-import Source Data shows the summary of the picked sheet', async () => {
    render(<MenuBar />);
    const path = '/home/user/Documents/changed.csv';
    fake.putFile(path, '');
    const rows = useAppStore.getState().rawRows;
    fake.sheets.set(path, [...rows, { ...rows[0], Wire: 'W9', 'From Pin': '9' }]);
    fake.dialogAnswers.open.push(path);
    choose('Tools', 'Re-import Source Data');
    await vi.waitFor(() => expect(screen.getByText('Re-import Summary')).toBeTruthy(), { timeout: 30_000 });
  });
});
