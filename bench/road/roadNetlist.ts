// A seeded netlist as a new user brings one: untidy headers, wires written
// from either end, some wires listed twice (once from each end, one ID),
// IDs reused for two wires, no-connect ends spelt five ways whose rows still
// carry the part numbers of a connector, and a changed copy of it with a
// known count of changed, added and removed rows.
import type { RawRow } from '../../ui/records/types';
import { seededRandom } from '../netlist/generate';

const HEADERS = [
  'Wire No.', ' FROM ID', 'From Desc.', 'From P/N', 'FROM-PIN', 'From Contact', 'To ID ', 'TO DESC',
  'To P/N', 'to pin', 'To Contact', 'Colour', 'AWG', 'Signal Name', 'Signal Type', 'Length (mm)',
] as const;
type Header = (typeof HEADERS)[number];

/** Part numbers whose connectors the no-connect rows also name. */
export const WATCHED_PART_NUMBERS = ['12124075', '1897016', '7283'] as const;
const NO_CONNECTS = ['N.C.', 'N/A', ' NC ', 'N/C', 'NONE'];
const COLOURS = ['RD', 'BK', 'WH', 'BU', 'GN', 'YE', 'BN', 'VT', 'RD/WH', 'BK/YE'];
const GAUGES = ['18', '20', '22', '16'];
const TYPES = ['POWER', 'GROUND', 'CAN', 'SIGNAL', 'SENSOR'];

interface Connector {
  id: string;
  partNumber: string;
  description: string;
  terminal: string;
  pins: number;
  nextPin: number;
}

export interface RoadNetlist {
  headers: readonly string[];
  rows: RawRow[];
  /** The same netlist with five rows changed, three added and two removed. */
  changed: RawRow[];
  /** Connectors of each watched part number that the harness really has. */
  connectorsByPartNumber: Record<string, number>;
}

export function roadNetlist(seed = 401): RoadNetlist {
  const random = seededRandom(seed);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(random() * list.length)];
  const connectors: Connector[] = [];
  const addConnectors = (count: number, partNumber: string, prefix: string, pins: number, terminal: string) => {
    for (let i = 0; i < count; i++) {
      const id = `${prefix}${connectors.length + 1}`;
      connectors.push({ id, partNumber, description: `${prefix} CONNECTOR ${id}`, terminal, pins, nextPin: 1 });
    }
  };
  addConnectors(2, 'ECU-120', 'ECU', 120, 'T-0.64');
  addConnectors(15, '12124075', 'J', 12, 'T-1.5');
  addConnectors(6, '1897016', 'X', 18, 'T-0.64');
  addConnectors(4, '7283', 'P', 6, 'T-2.8');
  addConnectors(33, 'DT06-4S', 'J', 4, 'T-1.5');

  const rows: RawRow[] = [];
  const cell = (c: Connector) => String(c.nextPin <= c.pins ? c.nextPin++ : 1 + Math.floor(random() * c.pins));
  const end = (c: Connector, pin: string) => ({ id: c.id, description: c.description, partNumber: c.partNumber, pin, terminal: c.terminal });
  type End = ReturnType<typeof end>;
  const row = (id: string, from: End, to: End): RawRow => {
    const values: Record<Header, string> = {
      'Wire No.': id,
      ' FROM ID': from.id,
      'From Desc.': from.description,
      'From P/N': from.partNumber,
      'FROM-PIN': from.pin,
      'From Contact': from.terminal,
      'To ID ': to.id,
      'TO DESC': to.description,
      'To P/N': to.partNumber,
      'to pin': to.pin,
      'To Contact': to.terminal,
      Colour: pick(COLOURS),
      AWG: pick(GAUGES),
      'Signal Name': `SIG_${rows.length % 97}`,
      'Signal Type': pick(TYPES),
      'Length (mm)': String(100 + Math.floor(random() * 2900)),
    };
    return values;
  };

  let n = 0;
  const nextId = () => `W${String(++n).padStart(3, '0')}`;
  // Every connector is reached from a control unit first, then wires at random.
  for (const c of connectors.slice(2)) {
    const unit = pick(connectors.slice(0, 2));
    rows.push(row(nextId(), end(unit, cell(unit)), end(c, cell(c))));
  }
  while (rows.length < 360) {
    const a = pick(connectors);
    let b = pick(connectors);
    if (b === a) b = connectors[(connectors.indexOf(a) + 1) % connectors.length];
    // About one wire in six is written from its far end.
    const [from, to] = random() < 0.17 ? [b, a] : [a, b];
    rows.push(row(nextId(), end(from, cell(from)), end(to, cell(to))));
  }
  // Ten wires listed a second time from their other end, under the same ID.
  for (let i = 0; i < 10; i++) {
    const listed = rows[5 + i * 31];
    rows.push({
      ...listed,
      ' FROM ID': listed['To ID '], 'From Desc.': listed['TO DESC'], 'From P/N': listed['To P/N'], 'FROM-PIN': listed['to pin'],
      'From Contact': listed['To Contact'], 'To ID ': listed[' FROM ID'], 'TO DESC': listed['From Desc.'], 'To P/N': listed['From P/N'],
      'to pin': listed['FROM-PIN'], 'To Contact': listed['From Contact'],
    });
  }
  // One ID given to a second, different wire.
  const reused = String(rows[200]['Wire No.']);
  const [a, b] = [connectors[3], connectors[40]];
  rows.push(row(reused, end(a, cell(a)), end(b, cell(b))));
  // Spare cavities: the far end is a no-connect, but the sheet keeps the part numbers of the connector.
  const watched = connectors.filter((c) => (WATCHED_PART_NUMBERS as readonly string[]).includes(c.partNumber));
  for (let i = 0; rows.length < 401; i++) {
    const c = watched[(i * 8) % watched.length];
    const spare = { ...end(c, cell(c)), id: NO_CONNECTS[i % NO_CONNECTS.length] };
    const far = end(c, cell(c));
    rows.push(i % 2 === 0 ? row(nextId(), far, spare) : row(nextId(), spare, far));
  }

  const changed = rows.map((r) => ({ ...r }));
  // Five rows changed, two of them rows whose ID repeats.
  for (const at of [12, 77, 150, 366, 370]) changed[at] = { ...changed[at], Colour: `${changed[at].Colour}-NEW` };
  // Two rows removed: one wire and the second listing of a twice-listed one.
  const removed = new Set([300, 367]);
  const kept = changed.filter((_, i) => !removed.has(i));
  // Three rows added: two new wires and a second listing of a wire listed once.
  const [c1, c2] = [connectors[10], connectors[20]];
  kept.push(row(nextId(), end(c1, cell(c1)), end(c2, cell(c2))), row(nextId(), end(c2, cell(c2)), end(c1, cell(c1))));
  const once = kept[50];
  kept.push({ ...once, ' FROM ID': once['To ID '], 'To ID ': once[' FROM ID'], 'FROM-PIN': once['to pin'], 'to pin': once['FROM-PIN'] });

  const connectorsByPartNumber: Record<string, number> = {};
  for (const pn of WATCHED_PART_NUMBERS) connectorsByPartNumber[pn] = connectors.filter((c) => c.partNumber === pn).length;
  return { headers: HEADERS, rows, changed: kept, connectorsByPartNumber };
}

/** The rows as CSV text, LF line ends, quoted where a cell needs it. */
export function roadCsv(headers: readonly string[], rows: readonly RawRow[]): string {
  const quote = (text: string) => (/[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text);
  const lines = [headers.map(quote).join(',')];
  for (const r of rows) lines.push(headers.map((h) => quote(String(r[h] ?? ''))).join(','));
  return `${lines.join('\n')}\n`;
}
