// Storage stand-ins for tests: a working one, and ones that refuse.
import { vi } from 'vitest';

export function memoryStorage(): Storage & { data: Map<string, string> } {
  const data = new Map<string, string>();
  return {
    data,
    get length() {
      return data.size;
    },
    clear: () => data.clear(),
    getItem: (key) => data.get(key) ?? null,
    key: (i) => [...data.keys()][i] ?? null,
    removeItem: (key) => void data.delete(key),
    setItem: (key, value) => void data.set(key, String(value)),
  };
}

/** Reads work, writes fail as when the quota is used up. */
export function fullStorage(initial: Record<string, string> = {}): Storage {
  const storage = memoryStorage();
  for (const [k, v] of Object.entries(initial)) storage.data.set(k, v);
  const refuse = () => {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
  return { ...storage, getItem: storage.getItem, setItem: refuse, removeItem: refuse };
}

/** Even touching `localStorage` throws, as for a page opened from disk with storage blocked. */
export function blockStorage(): () => void {
  Object.defineProperty(globalThis, 'localStorage', {
    configurable: true,
    get() {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    },
  });
  return () => {
    delete (globalThis as { localStorage?: Storage }).localStorage;
  };
}

export function useStorage(storage: Storage): void {
  vi.stubGlobal('localStorage', storage);
}
