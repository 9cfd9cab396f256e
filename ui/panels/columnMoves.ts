export type MoveDirection = 'left' | 'right';

export function canMoveColumn(index: number, count: number, direction: MoveDirection): boolean {
  return direction === 'left' ? index > 0 : index < count - 1;
}

/** The columns with the one at `index` swapped with its neighbour; unchanged when there is none. */
export function moveColumn(columns: readonly string[], index: number, direction: MoveDirection): string[] {
  const next = [...columns];
  if (index < 0 || index >= columns.length || !canMoveColumn(index, columns.length, direction)) return next;
  const other = direction === 'left' ? index - 1 : index + 1;
  [next[index], next[other]] = [next[other], next[index]];
  return next;
}
