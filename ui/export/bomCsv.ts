// The bill of materials as CSV: a header line, one line per exported item,
// LF after every line.
import { valueText } from '../records/values';
import type { BomItem } from './bomItems';

export const BOM_CSV_HEADER = 'ID,Part Number,Usage,Quantity,Category';

// A spreadsheet program reads a cell starting with one of these as a formula.
const FORMULA_START = /^[=+\-@\t\r]/;

/** A text cell in double quotes, inner quotes doubled, a formula start defused with "'". */
export function csvTextCell(text: string): string {
  const safe = FORMULA_START.test(text) ? `'${text}` : text;
  return `"${safe.replace(/"/g, '""')}"`;
}

function partNumberCell(item: BomItem): string {
  // A workbook number is written as it is.
  return typeof item.partNumber === 'number' ? `"${valueText(item.partNumber)}"` : csvTextCell(valueText(item.partNumber));
}

/** The given items numbered 1, 2, 3 … in their order. */
export function bomCsvText(items: readonly BomItem[]): string {
  const lines = [BOM_CSV_HEADER];
  items.forEach((item, i) => {
    lines.push([String(i + 1), partNumberCell(item), csvTextCell(item.usage.join(', ')), String(item.quantity), csvTextCell(item.category)].join(','));
  });
  return `${lines.join('\n')}\n`;
}
