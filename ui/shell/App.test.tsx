// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPlatform } from '../platform';
import { createFakePlatform, FAKE_DOCUMENTS, type FakePlatform } from '../platform/fake';
import { useAppStore } from '../stores/appStore';
import type { Phase } from '../stores/records';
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
    await vi.waitFor(() => expect(useAppStore.getState().lastOpenedFolder).toBe(`${FAKE_DOCUMENTS}/Quarnel_Example_Project/Input`));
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
});
