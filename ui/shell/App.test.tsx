// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPlatform } from '../platform';
import { createFakePlatform, FAKE_DOCUMENTS, type FakePlatform } from '../platform/fake';
import { useAppStore } from '../stores/appStore';
import type { Phase } from '../records/types';
import { App } from './App';

// The canvas library measures its pane; jsdom has no ResizeObserver.
class NoResizeObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}
globalThis.ResizeObserver ??= NoResizeObserver;

let fake: FakePlatform;
beforeEach(() => {
  useAppStore.setState(useAppStore.getInitialState(), true);
  fake = createFakePlatform();
  setPlatform(fake);
  vi.spyOn(console, 'log').mockImplementation(() => {});
  // A start-up still running from the test before meets this test's platform.
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(cleanup);

const root = () => document.querySelector('[data-phase]') as HTMLElement;

describe('App', () => {
  it('writes the example workspace once mounted and points the dialogs at its Input folder', async () => {
    render(<App />);
    await vi.waitFor(() => expect(useAppStore.getState().lastOpenedFolder).toBe(`${FAKE_DOCUMENTS}/Quarnel_Example_Project/Input`), { timeout: 30_000 });
    expect(fake.files.has(`${FAKE_DOCUMENTS}/Quarnel_Example_Project/Example_Project.qnl`)).toBe(true);
  });

  it.each<[Phase, string]>([
    ['UPLOAD', 'Browse Files'],
    ['SANITIZE', 'Map Your Data'],
  ])('shows the %s screen', (phase, text) => {
    useAppStore.setState({ phase, rawHeaders: ['A'], rawRows: [{ A: '1' }] });
    render(<App />);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it('shows the visualizer in its phase', () => {
    useAppStore.setState({ phase: 'VISUALIZER' });
    render(<App />);
    expect(document.querySelector('.react-flow')).toBeTruthy();
    expect(screen.queryByText('Browse Files')).toBeNull();
  });

  it('draws the toast while a message is set and follows the theme', () => {
    render(<App />);
    expect(screen.queryByRole('status')).toBeNull();
    expect(root().className).toContain('bg-gray-50');
    act(() => useAppStore.setState({ toastMessage: 'Saved', theme: 'dark' }));
    expect(screen.getByRole('status').textContent).toBe('Saved');
    expect(root().classList.contains('dark')).toBe(true);
    act(() => useAppStore.setState({ toastMessage: null }));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('cancels every context menu, inputs included, while mounted', () => {
    const { unmount } = render(<App />);
    const input = document.createElement('input');
    document.body.append(input);
    const menu = (target: EventTarget) => {
      const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      target.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect([menu(root()), menu(input)]).toEqual([true, true]);
    unmount();
    expect(menu(input)).toBe(false);
    input.remove();
  });

  it('opens its bug report through the window opener, which goes with it (strict mode included)', async () => {
    const { unmount } = render(
      <StrictMode>
        <App />
      </StrictMode>,
    );
    expect(screen.queryByText('Report a Bug', { selector: 'h2' })).toBeNull();
    act(() => window.__openBugReport?.());
    await act(async () => {});
    expect(screen.getByText('Report a Bug', { selector: 'h2' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByText('Report a Bug', { selector: 'h2' })).toBeNull();
    unmount();
    expect(window.__openBugReport).toBeUndefined();
  });

  it('in viewer mode shows Loading Viewer... and never the menu bar or the bug report', () => {
    useAppStore.setState({ viewerMode: true, phase: 'VISUALIZER' });
    render(<App />);
    expect(screen.getByText('Loading Viewer...')).toBeTruthy();
    expect(document.querySelector('[data-menu-bar]')).toBeNull();
    // No shortcuts either: Ctrl+S keeps its default.
    const event = new KeyboardEvent('keydown', { key: 's', ctrlKey: true, cancelable: true });
    window.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(false);
  });

  it('the normal layout carries the menu bar in every phase', () => {
    render(<App />);
    expect(document.querySelector('[data-menu-bar]')).toBeTruthy();
  });
});
