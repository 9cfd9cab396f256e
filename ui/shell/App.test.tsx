// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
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

beforeEach(() => useAppStore.setState(useAppStore.getInitialState(), true));
afterEach(cleanup);

const root = () => document.querySelector('[data-phase]') as HTMLElement;

describe('App', () => {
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
