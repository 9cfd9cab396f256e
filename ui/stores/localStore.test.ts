import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearLocalMemory, readLocal, removeLocal, writeLocal } from './localStore';
import { blockStorage, fullStorage, memoryStorage, useStorage } from './testStorage';

afterEach(() => {
  vi.unstubAllGlobals();
  clearLocalMemory();
});

describe('local storage door', () => {
  it('reads, writes and removes through storage when it works', () => {
    const storage = memoryStorage();
    useStorage(storage);
    writeLocal('k', 'v');
    expect(storage.getItem('k')).toBe('v');
    expect(readLocal('k')).toBe('v');
    removeLocal('k');
    expect(readLocal('k')).toBeNull();
  });

  it('keeps values in memory when writes throw, newer than what storage holds', () => {
    useStorage(fullStorage({ k: 'old', gone: 'still there' }));
    expect(readLocal('k')).toBe('old');
    expect(() => writeLocal('k', 'new')).not.toThrow();
    expect(readLocal('k')).toBe('new');
    expect(() => removeLocal('gone')).not.toThrow();
    expect(readLocal('gone')).toBeNull();
  });

  it('works in memory when touching storage throws, or there is none', () => {
    const restore = blockStorage();
    try {
      expect(readLocal('k')).toBeNull();
      writeLocal('k', 'v');
      expect(readLocal('k')).toBe('v');
    } finally {
      restore();
    }
    clearLocalMemory();
    expect(globalThis.localStorage).toBeUndefined();
    writeLocal('k', 'w');
    expect(readLocal('k')).toBe('w');
  });
});
