// The one door to the web view's local storage. Storage may be missing or may
// throw (quota, storage blocked for a page opened from disk): then the values
// live in memory for the life of the page and nothing breaks.

export const NODE_POSITIONS_KEY = 'quarnel-node-positions';
export const CURRENT_PROJECT_PATH_KEY = 'quarnel-current-project-path';
export const LAST_OPENED_FOLDER_KEY = 'quarnel-last-opened-folder';

// A value here is newer than storage's; null marks a removal storage refused.
const memory = new Map<string, string | null>();

function storage(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined;
  }
}

export function readLocal(key: string): string | null {
  if (memory.has(key)) return memory.get(key) ?? null;
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeLocal(key: string, value: string): void {
  try {
    const store = storage();
    if (store) {
      store.setItem(key, value);
      memory.delete(key);
      return;
    }
  } catch {
    // fall through to memory
  }
  memory.set(key, value);
}

export function removeLocal(key: string): void {
  try {
    const store = storage();
    if (store) {
      store.removeItem(key);
      memory.delete(key);
      return;
    }
  } catch {
    // fall through to memory
  }
  memory.set(key, null);
}

/** Tests only: forget what the memory fallback holds. */
export function clearLocalMemory(): void {
  memory.clear();
}
