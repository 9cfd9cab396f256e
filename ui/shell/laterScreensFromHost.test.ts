// @vitest-environment jsdom
// The program page's loader of the later screens: fetched once and kept, a
// failed fetch tried again, and the diagram library's change rules handed to
// the harness store before any diagram can be drawn.
import { applyNodeChanges } from '@xyflow/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

async function freshLoader() {
  vi.resetModules();
  const loader = await import('./laterScreensFromHost');
  const rules = await import('../stores/flowChangesFromLater');
  return { ...loader, ...rules };
}

afterEach(() => {
  vi.doUnmock('./laterScreens');
});

describe('laterScreensFromHost', () => {
  it('fetches the screens once, keeps them and hands the store its change rules', async () => {
    const { laterScreensNow, loadLaterScreens, flowChanges, FLOW_CHANGES_MISSING_TEXT } = await freshLoader();
    expect(laterScreensNow()).toBeUndefined();
    expect(() => flowChanges()).toThrow(FLOW_CHANGES_MISSING_TEXT);

    const first = loadLaterScreens();
    expect(loadLaterScreens()).toBe(first);
    const screens = await first;
    expect(laterScreensNow()).toBe(screens);
    expect(typeof screens.Visualizer).toBe('function');
    expect(flowChanges().applyNodeChanges).toBe(applyNodeChanges);
  });

  it('tries a failed fetch again on the next call', async () => {
    vi.doMock('./laterScreens', () => {
      throw new Error('fetch failed');
    });
    const { laterScreensNow, loadLaterScreens } = await freshLoader();
    await expect(loadLaterScreens()).rejects.toThrow();
    expect(laterScreensNow()).toBeUndefined();

    vi.doUnmock('./laterScreens');
    const screens = await loadLaterScreens();
    expect(laterScreensNow()).toBe(screens);
  });
});
