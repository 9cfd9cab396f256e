export const ROW_PAGE_SIZE = 100;

/** The load button's text, or null when every row found is shown. */
export function loadMoreLabel(rowsFound: number, rowLimit: number): string | null {
  const hidden = rowsFound - Math.min(rowsFound, rowLimit);
  if (hidden <= 0) return null;
  return `Load ${Math.min(ROW_PAGE_SIZE, hidden)} More Rows`;
}
