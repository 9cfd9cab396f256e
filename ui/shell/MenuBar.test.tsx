// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Profiler } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { Phase } from '../records/types';
import { MenuBar } from './MenuBar';

beforeEach(() => {
  useAppStore.setState(useAppStore.getInitialState(), true);
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const menuButton = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const openMenu = () => screen.queryByRole('menu')?.getAttribute('aria-label') ?? null;
const item = (label: string) => screen.getByRole('menuitem', { name: label });
const clickAway = () => document.querySelector('[data-click-away]') as HTMLElement;
const key = (k: string, mods: KeyboardEventInit = {}) => {
  const event = new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ...mods });
  act(() => {
    window.dispatchEvent(event);
  });
  return event;
};

describe('MenuBar', () => {
  it.each<[Phase, string[]]>([
    ['UPLOAD', ['File', 'Help']],
    ['SANITIZE', ['File', 'Help']],
    ['VISUALIZER', ['File', 'View', 'Tools', 'Export', 'Help']],
  ])('in %s shows the menus %j', (phase, menus) => {
    useAppStore.setState({ phase });
    render(<MenuBar />);
    const shown = screen.getAllByRole('button').map((b) => b.textContent);
    expect(shown).toEqual(menus);
  });

  it('opens one menu at a time; another button switches menus, the click-away layer only closes', () => {
    useAppStore.setState({ phase: 'VISUALIZER' });
    render(<MenuBar />);
    fireEvent.click(menuButton('File'));
    expect(openMenu()).toBe('File');
    fireEvent.click(clickAway());
    expect(openMenu()).toBeNull();
    fireEvent.click(menuButton('Tools'));
    expect(openMenu()).toBe('Tools');
    fireEvent.click(menuButton('Help'));
    expect(openMenu()).toBe('Help');
    fireEvent.click(menuButton('Help'));
    expect(openMenu()).toBeNull();
  });

  it("hides a button's tooltip while its menu is open and shows it again once closed", () => {
    render(<MenuBar />);
    const tooltip = () => screen.queryByRole('tooltip')?.textContent ?? null;
    fireEvent.mouseEnter(menuButton('File').parentElement as HTMLElement);
    expect(tooltip()).toBe('File operations (Open, Save)');
    fireEvent.click(menuButton('File'));
    expect(openMenu()).toBe('File');
    expect(tooltip()).toBeNull();
    fireEvent.click(menuButton('File'));
    expect(tooltip()).toBe('File operations (Open, Save)');
  });

  it('View items stay open and their checks follow the flags; the theme item reads Dark Theme at start', () => {
    useAppStore.setState({ phase: 'VISUALIZER' });
    render(<MenuBar />);
    fireEvent.click(menuButton('View'));
    const checked = () => ['Side Controls', 'Data Panel', 'MiniMap'].map((l) => item(l).querySelector('svg') !== null);
    expect(checked()).toEqual([true, true, true]);
    fireEvent.click(item('Data Panel'));
    expect(openMenu()).toBe('View');
    expect(checked()).toEqual([true, false, true]);
    expect(useAppStore.getState().isDataPanelOpen).toBe(false);
    fireEvent.click(item('Dark Theme'));
    expect(useAppStore.getState().theme).toBe('dark');
    expect(item('Light Theme')).toBeTruthy();
  });

  it('Tools items run their store actions and close the menu', () => {
    useAppStore.setState({ phase: 'VISUALIZER' });
    render(<MenuBar />);
    fireEvent.click(menuButton('Tools'));
    fireEvent.click(item('Lock Canvas'));
    expect(useHarnessStore.getState().isNodesLocked).toBe(true);
    expect(openMenu()).toBeNull();
    fireEvent.click(menuButton('Tools'));
    expect(item('Unlock Canvas')).toBeTruthy();
    fireEvent.click(item('Edit Data Mapping'));
    expect(useAppStore.getState().phase).toBe('SANITIZE');
  });

  it('Export > Export Build PDF asks the root screen for the PDF dialog', () => {
    useAppStore.setState({ phase: 'VISUALIZER' });
    render(<MenuBar />);
    fireEvent.click(menuButton('Export'));
    fireEvent.click(item('Export Build PDF'));
    expect(useAppStore.getState().showExportPdfModal).toBe(true);
    expect(openMenu()).toBeNull();
  });

  it('Help opens its dialog in every phase and calls the bug-report opener when there is one', () => {
    render(<MenuBar />);
    fireEvent.click(menuButton('Help'));
    fireEvent.click(item('How-to Guide'));
    expect(screen.getByText('Quarnel Help')).toBeTruthy();
    fireEvent.click(screen.getByText('Quarnel Help'));
    expect(screen.queryByText('Quarnel Help')).not.toBeNull();
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    expect(screen.queryByText('Quarnel Help')).toBeNull();

    fireEvent.click(menuButton('Help'));
    expect(() => fireEvent.click(item('Report a Bug'))).not.toThrow();
    const open = vi.fn();
    window.__openBugReport = open;
    fireEvent.click(menuButton('Help'));
    fireEvent.click(item('Report a Bug'));
    expect(open).toHaveBeenCalledOnce();
    delete window.__openBugReport;
  });

  it('shows the caption from the current path and save time', () => {
    render(<MenuBar />);
    const caption = () => document.querySelector('[data-caption]')!.textContent;
    expect(caption()).toBe('Untitled Project ');
    act(() => useAppStore.setState({ currentProjectPath: 'C:\\jobs\\a.b.qnl', lastSavedTime: '09:05' }));
    expect(caption()).toBe('a.b.qnl  - Last Saved: 09:05');
  });

  it('Escape clears the search and selection and leaves the search box, menus and filters alone', () => {
    useAppStore.setState({ phase: 'VISUALIZER' });
    useHarnessStore.getState().ingestData([
      { ID: 'W1', From_ID: 'J1', From_Cavity: '1', To_ID: 'J2', To_Cavity: '1' },
      { ID: 'W2', From_ID: 'J1', From_Cavity: '2', To_ID: 'J2', To_Cavity: '2' },
    ]);
    const { nodes, edges } = useHarnessStore.getState();
    useHarnessStore.setState({
      searchQuery: 'J1',
      activeFilters: ['POWER'],
      nodes: nodes.map((n) => ({ ...n, selected: true })),
      edges: edges.map((e, i) => ({ ...e, selected: i === 0 })),
    });
    render(
      <>
        <MenuBar />
        <input id="search-input" />
      </>,
    );
    const search = document.getElementById('search-input') as HTMLInputElement;
    search.focus();
    fireEvent.click(menuButton('View'));
    const event = key('Escape');
    expect(event.defaultPrevented).toBe(false);
    expect(useHarnessStore.getState().searchQuery).toBe('');
    expect(useHarnessStore.getState().nodes.filter((n) => n.selected)).toEqual([]);
    expect(useHarnessStore.getState().edges.filter((e) => e.selected)).toEqual([]);
    expect(useHarnessStore.getState().activeFilters).toEqual(['POWER']);
    expect(document.activeElement).not.toBe(search);
    expect(openMenu()).toBe('View');
  });

  it('Ctrl+F switches the side panel on and focuses the search box 100 ms later, wherever the focus is', () => {
    vi.useFakeTimers();
    useAppStore.setState({ phase: 'VISUALIZER', isSidebarOpen: false });
    render(
      <>
        <MenuBar />
        <input id="search-input" />
        <textarea id="elsewhere" />
      </>,
    );
    (document.getElementById('elsewhere') as HTMLElement).focus();
    const event = key('f', { ctrlKey: true });
    expect(event.defaultPrevented).toBe(true);
    expect(useAppStore.getState().isSidebarOpen).toBe(true);
    act(() => vi.advanceTimersByTime(99));
    expect(document.activeElement?.id).toBe('elsewhere');
    act(() => vi.advanceTimersByTime(1));
    expect(document.activeElement?.id).toBe('search-input');
    // Ctrl+F with the panel already on leaves it on.
    key('F', { ctrlKey: true, shiftKey: true });
    expect(useAppStore.getState().isSidebarOpen).toBe(true);
  });

  it('reads the side panel flag when the key arrives, not when the bar mounted', () => {
    // The search box's focus timer must not outlive the test's page.
    vi.useFakeTimers();
    useAppStore.setState({ phase: 'UPLOAD', isSidebarOpen: true });
    render(<MenuBar />);
    act(() => useAppStore.setState({ isSidebarOpen: false }));
    key('f', { metaKey: true });
    expect(useAppStore.getState().isSidebarOpen).toBe(true);
  });

  it('a key that is no shortcut keeps its default; the listener goes with the bar', () => {
    const { unmount } = render(<MenuBar />);
    expect(key('z', { ctrlKey: true }).defaultPrevented).toBe(false);
    expect(key('s', { ctrlKey: true }).defaultPrevented).toBe(true);
    unmount();
    expect(key('s', { ctrlKey: true }).defaultPrevented).toBe(false);
  });

  it('does not draw again while nodes move', () => {
    useAppStore.setState({ phase: 'VISUALIZER' });
    useHarnessStore.setState({
      nodes: [{ id: 'J1', type: 'connector', position: { x: 0, y: 0 }, data: { label: 'J1' } as never }],
    });
    let renders = 0;
    render(
      <Profiler id="bar" onRender={() => renders++}>
        <MenuBar />
      </Profiler>,
    );
    const before = renders;
    for (let frame = 1; frame <= 60; frame++) {
      act(() =>
        useHarnessStore.getState().onNodesChange([{ type: 'position', id: 'J1', position: { x: frame, y: frame }, dragging: true }]),
      );
    }
    expect(useHarnessStore.getState().nodes[0].position).toEqual({ x: 60, y: 60 });
    expect(renders - before).toBe(0);
  });
});
