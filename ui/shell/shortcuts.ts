// Which window-wide shortcut a key press runs.

export type ShortcutAction = 'new' | 'open' | 'save' | 'find' | 'esc';

export interface ShortcutKey {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
}

const WITH_CONTROL: Readonly<Record<string, ShortcutAction>> = { s: 'save', o: 'open', n: 'new', f: 'find' };

/**
 * The action of a key press, or null. Shift and Alt are not looked at, so
 * Ctrl+Shift+S saves too; Ctrl+Escape runs nothing. Every action but "esc"
 * cancels the web view's own handling of the key.
 */
export function shortcutFor({ key, ctrlKey, metaKey }: ShortcutKey): ShortcutAction | null {
  if (ctrlKey || metaKey) return Object.hasOwn(WITH_CONTROL, key.toLowerCase()) ? WITH_CONTROL[key.toLowerCase()] : null;
  return key === 'Escape' ? 'esc' : null;
}
