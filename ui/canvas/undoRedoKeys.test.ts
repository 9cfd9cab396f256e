import { expect, it } from 'vitest';
import { historyKeyAction } from './undoRedoKeys';

it.each([
  [{ key: 'z', ctrlKey: true, metaKey: false }, 'undo'],
  [{ key: 'Z', ctrlKey: true, metaKey: false }, 'undo'], // Ctrl+Shift+Z undoes too
  [{ key: 'z', ctrlKey: false, metaKey: true }, 'undo'],
  [{ key: 'y', ctrlKey: true, metaKey: false }, 'redo'],
  [{ key: 'Y', ctrlKey: false, metaKey: true }, 'redo'],
  [{ key: 'z', ctrlKey: false, metaKey: false }, null],
  [{ key: 's', ctrlKey: true, metaKey: false }, null],
])('%j is %s', (event, action) => {
  expect(historyKeyAction(event)).toBe(action);
});
