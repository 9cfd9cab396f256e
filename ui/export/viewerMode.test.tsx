// @vitest-environment jsdom
// A page that carries a payload starts as a web viewer: "Loading Viewer...",
// then the diagram without the upload screen, and never the PDF dialog.
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPlatform } from '../platform';
import { createFakePlatform } from '../platform/fake';
import { App } from '../shell/App';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { memoryStorage, useStorage } from '../stores/testStorage';
import { VIEWER_PAYLOAD_ID } from './viewerPayload';
import { fakeTimersAndFrames, paintLoadingScreen } from './viewerTestSteps';

class NoResizeObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}
globalThis.ResizeObserver ??= NoResizeObserver;

beforeEach(() => {
  // The normal start runs the workspace start-up: give it a host.
  setPlatform(createFakePlatform());
  useStorage(memoryStorage());
  fakeTimersAndFrames();
  useAppStore.setState(useAppStore.getInitialState(), true);
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
});
afterEach(() => {
  cleanup();
  document.getElementById(VIEWER_PAYLOAD_ID)?.remove();
  vi.useRealTimers();
});

function carry(payload: unknown) {
  const element = document.createElement('script');
  element.id = VIEWER_PAYLOAD_ID;
  element.type = 'application/json';
  element.textContent = JSON.stringify(payload);
  document.body.appendChild(element);
}

describe('viewer mode', () => {
  it('shows "Loading Viewer..." and then the diagram, with no PDF dialog', () => {
    carry({ rows: [{ ID: 'W1', From_ID: 'J1', From_Cavity: '1', To_ID: 'J2', To_Cavity: '1' }], singleLineMode: true });
    render(<App />);
    expect(screen.getByText('Loading Viewer...')).toBeTruthy();
    act(() => useAppStore.getState().setShowExportPdfModal(true));
    act(() => paintLoadingScreen());
    expect(screen.queryByText('Loading Viewer...')).toBeNull();
    expect(document.querySelector('[data-viewer="ready"].dark .react-flow')).toBeTruthy();
    expect(screen.queryByText('Browse Files')).toBeNull();
    expect(screen.queryByText('Export Build PDF')).toBeNull();
  });

  it('a payload without a sound row opens the normal interface', () => {
    carry({ rows: [null, 3] });
    render(<App />);
    act(() => paintLoadingScreen());
    expect(screen.queryByText('Loading Viewer...')).toBeNull();
    expect(screen.getByText('Browse Files')).toBeTruthy();
  });
});
