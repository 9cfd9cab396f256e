// Seeded synthetic netlists shaped like real harnesses: a few large control
// units, many small connectors and splices in zones, wires in both directions
// between the same connectors, jumpers from a connector to itself.
import { CANONICAL_FIELD_ORDER, type MappedRow } from '../../ui/records/types';

export interface NetlistOptions {
  connectors: number;
  wires: number;
  seed: number;
  /** Share of wires written from the downstream end (default 0.15). */
  reversedShare?: number;
  /** Share of wires that are jumpers within one connector (default 0.02). */
  jumperShare?: number;
  /** Share of connectors that are splices, without cavities (default 0.06). */
  spliceShare?: number;
}

/** Small fast seeded generator (mulberry32). */
export function seededRandom(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

interface Connector {
  id: string;
  partNumber: string;
  description: string;
  pinCount: number; // 0 for splices
  zone: number;
  /** 0 control units, 1 inline connectors and splices, 2 devices: wires mostly run downstream. */
  level: number;
  nextPin: number;
}

const SIGNAL_TYPES = ['POWER', 'GROUND', 'CAN', 'SIGNAL', 'LIN', 'SENSOR'];
const COLOURS = ['RD', 'BK', 'WH', 'BU', 'GN', 'YE', 'BN', 'VT', 'RD/WH', 'BK/YE', 'GN/WH', 'BU/RD'];
const GAUGES = ['0.35', '0.5', '0.75', '1.0', '1.5', '2.5', '4.0'];

/** Mapped netlist rows (canonical keys, upper-case texts), one wire per row. */
export function generateNetlist(options: NetlistOptions): MappedRow[] {
  const random = seededRandom(options.seed);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(random() * list.length)];
  const reversedShare = options.reversedShare ?? 0.15;
  const jumperShare = options.jumperShare ?? 0.02;
  const spliceShare = options.spliceShare ?? 0.06;
  const zones = Math.max(1, Math.round(options.connectors / 40));

  const connectors: Connector[] = [];
  for (let i = 0; i < options.connectors; i++) {
    const roll = random();
    const isUnit = i < Math.max(1, Math.round(options.connectors / 80));
    const isSplice = !isUnit && roll < spliceShare;
    const pinCount = isUnit ? 60 + Math.floor(random() * 61) : isSplice ? 0 : 2 + Math.floor(random() * 23);
    const prefix = isUnit ? 'ECU' : isSplice ? 'SP' : pick(['J', 'P', 'X']);
    connectors.push({
      id: `${prefix}${i + 1}`,
      partNumber: isSplice ? '' : `PN-${1000 + Math.floor(random() * 9000)}`,
      description: isUnit ? `CONTROL UNIT ${i + 1}` : isSplice ? 'SPLICE' : `CONNECTOR ${i + 1}`,
      pinCount,
      zone: Math.floor(random() * zones),
      level: isUnit ? 0 : isSplice || roll < 0.35 ? 1 : 2,
      nextPin: 1,
    });
  }
  const units = connectors.filter((c) => c.level === 0);
  const byZone: Connector[][] = Array.from({ length: zones }, () => []);
  for (const c of connectors) byZone[c.zone].push(c);

  const cavity = (c: Connector): string => {
    if (c.pinCount === 0) return '';
    const pin = c.nextPin <= c.pinCount ? c.nextPin++ : 1 + Math.floor(random() * c.pinCount);
    return String(pin);
  };
  // Another connector, usually of the same zone and further downstream.
  const partner = (c: Connector): Connector => {
    const zone = random() < 0.85 ? c.zone : Math.floor(random() * zones);
    const list = byZone[zone].length > 0 ? byZone[zone] : connectors;
    for (let attempt = 0; attempt < 4; attempt++) {
      const other = pick(list);
      if (other.level > c.level || (other.level === c.level && random() < 0.1)) return other;
    }
    return pick(list);
  };
  const upstream = (): Connector => {
    const roll = random();
    return roll < 0.45 ? pick(units) : pick(connectors);
  };

  const rows: MappedRow[] = [];
  const addWire = (a: Connector, b: Connector) => {
    const [from, to] = random() < reversedShare ? [b, a] : [a, b];
    const n = rows.length + 1;
    const type = pick(SIGNAL_TYPES);
    const row: MappedRow = {};
    const values: Record<string, string> = {
      ID: `W${String(n).padStart(4, '0')}`,
      From_ID: from.id,
      From_Description: from.description,
      From_Connector_PN: from.partNumber,
      From_Cavity: cavity(from),
      From_Terminal_PN: from.pinCount ? `T-${100 + (n % 37)}` : '',
      To_ID: to.id,
      To_Description: to.description,
      To_Connector_PN: to.partNumber,
      To_Cavity: cavity(to),
      To_Terminal_PN: to.pinCount ? `T-${100 + (n % 41)}` : '',
      Twisted_With: type === 'CAN' && n % 2 === 0 ? `W${String(n - 1).padStart(4, '0')}` : '',
      Signal_Name: `${type}_${n % 97}`,
      Signal_Type: type,
      Wire_color: pick(COLOURS),
      Wire_gauge: pick(GAUGES),
      Wire_length: String(100 + Math.floor(random() * 4900)),
    };
    for (const key of CANONICAL_FIELD_ORDER) row[key] = values[key];
    rows.push(row);
  };

  // Every connector gets a wire first, then the rest at random.
  for (let i = 0; i < connectors.length && rows.length < options.wires; i++) {
    const c = connectors[i];
    const feeders = connectors.filter((o) => o.level < c.level && (o.zone === c.zone || o.level === 0));
    const other = feeders.length > 0 ? pick(feeders) : connectors[(i + 1) % connectors.length];
    addWire(other, c);
  }
  while (rows.length < options.wires) {
    const a = upstream();
    if (a.pinCount > 1 && random() < jumperShare) addWire(a, a);
    else {
      const b = partner(a);
      addWire(a, b === a ? connectors[(connectors.indexOf(a) + 1) % connectors.length] : b);
    }
  }
  return rows;
}

/** The rows as CSV text under the given headers, the canonical ones unless told. */
export function netlistToCsv(rows: readonly MappedRow[], headers: readonly string[] = CANONICAL_FIELD_ORDER): string {
  const cell = (v: unknown) => {
    const text = v === undefined || v === null ? '' : String(v);
    return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
  };
  const lines = [headers.map(cell).join(',')];
  for (const row of rows) lines.push(headers.map((k) => cell(row[k])).join(','));
  return lines.join('\r\n') + '\r\n';
}
