// The bill of materials counted from the harness rows: connector bodies once
// per designator, terminals once per cavity, wire by part number or by gauge
// and colour. A no-connect end is no connector here either, whatever part
// numbers its row carries.
import type { MappedRow, RawValue } from '../records/types';
import { isConnectedDesignator, isSetValue, valueText } from '../records/values';

export type BomCategory = 'Connector' | 'Terminal' | 'Wire' | 'Accessory' | 'Other';

export const BOM_CATEGORIES: readonly BomCategory[] = ['Connector', 'Terminal', 'Wire', 'Accessory', 'Other'];

export interface BomItem {
  /** Part number text, "-", category. */
  id: string;
  partNumber: RawValue | undefined;
  quantity: number;
  category: BomCategory;
  /** Designators or wire IDs, each once, first seen first. */
  usage: string[];
  excluded: boolean;
}

const ENDS = [
  { id: 'From_ID', connector: 'From_Connector_PN', cavity: 'From_Cavity', terminal: 'From_Terminal_PN' },
  { id: 'To_ID', connector: 'To_Connector_PN', cavity: 'To_Cavity', terminal: 'To_Terminal_PN' },
] as const;

/** A length from the start of its text ("10 ft" is 10); 1 when none can be read. */
export function wireAmount(length: RawValue | undefined): number {
  if (typeof length === 'number') return Number.isNaN(length) ? 1 : length;
  const amount = Number.parseFloat(valueText(length));
  return Number.isNaN(amount) ? 1 : amount;
}

const setText = (value: RawValue | undefined) => (isSetValue(value) ? valueText(value) : '');

const collator = new Intl.Collator();
const categoryRank = (category: BomCategory) => BOM_CATEGORIES.indexOf(category);

/** Category order, then part numbers by the locale's collation. */
export function compareBomItems(a: BomItem, b: BomItem): number {
  return categoryRank(a.category) - categoryRank(b.category) || collator.compare(valueText(a.partNumber), valueText(b.partNumber));
}

export function buildBomItems(rows: readonly MappedRow[]): BomItem[] {
  const items = new Map<string, BomItem>();
  const add = (partNumber: RawValue | undefined, category: BomCategory, amount: number, usage: string) => {
    if (!isSetValue(partNumber)) return;
    const id = `${valueText(partNumber)}-${category}`;
    const item = items.get(id);
    if (!item) {
      items.set(id, { id, partNumber, quantity: amount, category, usage: usage === '' ? [] : [usage], excluded: false });
      return;
    }
    item.quantity += amount;
    if (usage !== '' && !item.usage.includes(usage)) item.usage.push(usage);
  };
  // Values, not texts: the number 7 and the text "7" are two designators.
  const seenDesignators = new Set<RawValue | undefined>();
  const seenTerminals = new Set<string>();

  for (const row of rows) {
    for (const end of ENDS) {
      const designator = row[end.id];
      if (isConnectedDesignator(designator) && isSetValue(row[end.connector]) && !seenDesignators.has(designator)) {
        seenDesignators.add(designator);
        add(row[end.connector], 'Connector', 1, valueText(designator));
      }
    }
    for (const end of ENDS) {
      const designator = row[end.id];
      if (!isConnectedDesignator(designator) || !isSetValue(row[end.cavity]) || !isSetValue(row[end.terminal])) continue;
      const key = `${valueText(designator)}::${valueText(row[end.cavity])}`;
      if (seenTerminals.has(key)) continue;
      seenTerminals.add(key);
      add(row[end.terminal], 'Terminal', 1, valueText(designator));
    }
    const gauge = setText(row.Wire_gauge);
    const colour = setText(row.Wire_color);
    if (gauge === '' && colour === '') continue;
    const description = `${gauge} ${colour}`.trim();
    const partNumber = isSetValue(row.Wire_PN) ? row.Wire_PN : `WIRE-${description.replace(/\s+/g, '-')}`;
    add(partNumber, 'Wire', wireAmount(row.Wire_length), setText(row.ID));
  }
  return [...items.values()].sort(compareBomItems);
}
