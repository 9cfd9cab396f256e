// Ctrl or Meta with "z" undoes (Shift too), with "y" redoes.
export type HistoryKeyAction = 'undo' | 'redo';

export function historyKeyAction(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey'>): HistoryKeyAction | null {
  if (!event.ctrlKey && !event.metaKey) return null;
  const key = event.key.toLowerCase();
  if (key === 'z') return 'undo';
  if (key === 'y') return 'redo';
  return null;
}
