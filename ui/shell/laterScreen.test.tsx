// @vitest-environment jsdom
// The program's page, where the later screens come from the host: a screen or a
// menu action that needs them before they are fetched waits for them, a failed
// fetch reaches the crash screen and the next use fetches again.
import { act, cleanup, render, screen } from '@testing-library/react';
import { Component, type ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LaterScreens } from './loadLaterScreens';

const host = vi.hoisted(() => ({
  now: undefined as unknown,
  load: vi.fn<() => Promise<unknown>>(),
}));
vi.mock('./loadLaterScreens', () => ({ laterScreensNow: () => host.now, loadLaterScreens: () => host.load() }));

const { laterScreen, prefetchLaterScreens } = await import('./laterScreen');
const { menuHandlers } = await import('./menuActions');

function fakeScreens(): LaterScreens {
  const screens = {
    BomExportModal: ({ onClose }: { onClose: () => void }) => (
      <button type="button" onClick={onClose}>
        bill of materials
      </button>
    ),
    openProject: vi.fn(async () => {}),
    newProject: vi.fn(),
  };
  return screens as unknown as LaterScreens;
}

class Boundary extends Component<{ children: ReactNode }, { error: string | null }> {
  state = { error: null };
  static getDerivedStateFromError(error: Error) {
    return { error: error.message };
  }
  render() {
    return this.state.error ? <p>crashed: {this.state.error}</p> : this.props.children;
  }
}

const BomExportModal = laterScreen('BomExportModal');

beforeEach(() => {
  host.now = undefined;
  host.load.mockReset();
});
afterEach(cleanup);

describe('a later screen', () => {
  it('is drawn at once when the page has the screens', () => {
    host.now = fakeScreens();
    render(<BomExportModal onClose={() => {}} />);
    expect(screen.getByText('bill of materials')).toBeTruthy();
    expect(host.load).not.toHaveBeenCalled();
  });

  it('is drawn with its props once the screens are fetched', async () => {
    let arrive: (screens: LaterScreens) => void = () => {};
    host.load.mockReturnValue(new Promise((resolve) => (arrive = resolve)));
    const onClose = vi.fn();
    const { container } = render(<BomExportModal onClose={onClose} />);
    expect(container.innerHTML).toBe('');
    await act(async () => arrive(fakeScreens()));
    act(() => screen.getByText('bill of materials').click());
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('shows a failed fetch to the crash screen, and the next one fetches again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    host.load.mockRejectedValueOnce(new Error('no module')).mockResolvedValueOnce(fakeScreens());
    render(
      <Boundary>
        <BomExportModal onClose={() => {}} />
      </Boundary>,
    );
    expect(await screen.findByText('crashed: no module')).toBeTruthy();
    cleanup();
    render(<BomExportModal onClose={() => {}} />);
    expect(await screen.findByText('bill of materials')).toBeTruthy();
    expect(host.load).toHaveBeenCalledTimes(2);
  });
});

describe('a menu action of the later screens', () => {
  const lends = {
    setFileMenuOpen: () => {},
    setToolsMenuOpen: () => {},
    setExportMenuOpen: () => {},
    setShowSavedBadge: () => {},
    setReimportSummary: () => {},
    setUpdateStatus: () => {},
  };

  it('runs at once when the page has them, and after the fetch when not', async () => {
    const screens = fakeScreens();
    host.now = screens;
    menuHandlers(lends).newProject();
    expect(screens.newProject).toHaveBeenCalledTimes(1);

    host.now = undefined;
    host.load.mockResolvedValue(screens);
    const opened = menuHandlers(lends).openProject();
    expect(screens.openProject).not.toHaveBeenCalled();
    await opened;
    expect(screens.openProject).toHaveBeenCalledTimes(1);
  });
});

describe('prefetchLaterScreens', () => {
  it('fetches two frames after the start screen, in a task of its own, unless stopped', async () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'setTimeout', 'clearTimeout'] });
    try {
      host.load.mockResolvedValue(fakeScreens());
      prefetchLaterScreens();
      vi.advanceTimersToNextFrame();
      expect(host.load).not.toHaveBeenCalled();
      vi.advanceTimersToNextFrame();
      expect(host.load).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(host.load).toHaveBeenCalledTimes(1);

      const stop = prefetchLaterScreens();
      vi.advanceTimersToNextFrame();
      stop();
      vi.advanceTimersToNextFrame();
      vi.advanceTimersByTime(10);
      expect(host.load).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });
});
