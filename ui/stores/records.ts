// The records of the harness graph, the words for row values, and the one
// rule that turns rows into connector nodes.
import type { Edge, Node } from '@xyflow/react';

/** One cell of a sheet: CSV gives texts, a workbook also numbers, booleans and null. */
export type RawValue = string | number | boolean | null;

/** One data row of the netlist, keyed by header text. */
export type RawRow = Record<string, RawValue>;

/**
 * One row that survived validation: the raw keys plus the canonical keys.
 * A canonical key whose header the row lacks is present with no value.
 */
export type MappedRow = Record<string, RawValue | undefined>;

/** Canonical field key to header text; the empty text means "no column". */
export type ColumnMapping = Record<string, string>;

export type Phase = 'UPLOAD' | 'SANITIZE' | 'VISUALIZER';

export type ConnectorNodeData = {
  partNumber: RawValue | undefined;
  description: RawValue | undefined;
  /** Cavity texts in first-seen order; empty makes the node a splice point. */
  pins: string[];
  expanded: boolean;
};

export type HarnessNode = Node<ConnectorNodeData, 'connector'>;

export type WireSignal = {
  type?: RawValue;
  name?: RawValue;
};

export type WireEdgeData = {
  gauge?: RawValue;
  color?: RawValue;
  twistedWith?: string;
  wireLength?: string;
  signal: WireSignal;
  sourceTerminalPn?: RawValue;
  targetTerminalPn?: RawValue;
  /** Horizontal shift of the vertical run, in canvas units. */
  parallelOffset?: number;
  /** Set only on the canvas's display copies (single-line trunks). */
  isSingleLineMerged?: boolean;
  mergedCount?: number;
};

export type WireEdge = Edge<WireEdgeData, 'manhattan'>;

export type LayoutEntry = {
  id: string;
  position: { x: number; y: number };
  expanded: boolean;
  /** Project files carry the selection too. */
  selected?: boolean;
};

/** One entry per node, in node order. */
export type LayoutSnapshot = LayoutEntry[];

export type EdgeLabelToggles = {
  color: boolean;
  length: boolean;
  twisted: boolean;
  gauge: boolean;
};

export const CANONICAL_FIELD_ORDER = [
  'ID',
  'From_ID',
  'From_Description',
  'From_Connector_PN',
  'From_Cavity',
  'From_Terminal_PN',
  'To_ID',
  'To_Description',
  'To_Connector_PN',
  'To_Cavity',
  'To_Terminal_PN',
  'Twisted_With',
  'Signal_Name',
  'Signal_Type',
  'Wire_color',
  'Wire_gauge',
  'Wire_length',
] as const;

export type CanonicalFieldKey = (typeof CANONICAL_FIELD_ORDER)[number];

// ---- value words ----

/** Absent, null or the empty text. */
export function isEmptyValue(value: unknown): boolean {
  return value === undefined || value === null || value === '';
}

/** Empty, the number 0, not-a-number or false. */
export function isBlankValue(value: unknown): boolean {
  return isEmptyValue(value) || value === 0 || value === false || (typeof value === 'number' && Number.isNaN(value));
}

export function isSetValue(value: unknown): boolean {
  return !isBlankValue(value);
}

/**
 * A text unchanged, a number in its shortest round-trip form (JavaScript's own
 * number-to-text gives exactly that), true/false as words; nothing else has a text.
 */
export function valueText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return '';
}

// Unicode white space: `\s` covers all of it except U+0085 (NEXT LINE); it
// also covers the byte-order mark, which the no-connect test must drop.
const EDGE_WHITE_SPACE = /^[\s\u0085]+|[\s\u0085]+$/g;

/** Trims Unicode white space (line breaks, U+0085 and the byte-order mark included). */
export function trimWhiteSpace(text: string): string {
  return text.replace(EDGE_WHITE_SPACE, '');
}

const NO_CONNECT_WORDS = new Set(['', 'N/A', 'N.C.', 'N/C', 'NC', 'NONE']);

export function isNoConnect(value: unknown): boolean {
  if (value === null || value === undefined) return true;
  return NO_CONNECT_WORDS.has(trimWhiteSpace(valueText(value)).toUpperCase());
}

/** A set designator that names a connector, not a no-connect. */
export function isConnectedDesignator(value: unknown): boolean {
  return isSetValue(value) && !isNoConnect(value);
}

// ---- nodes from rows ----

const ENDS = [
  { id: 'From_ID', partNumber: 'From_Connector_PN', description: 'From_Description', cavity: 'From_Cavity' },
  { id: 'To_ID', partNumber: 'To_Connector_PN', description: 'To_Description', cavity: 'To_Cavity' },
] as const;

export interface BuildNodesOptions {
  /** Validation builds its throw-away nodes without pins. */
  withPins?: boolean;
}

/** Accumulates nodes row by row; `ingestData` drives it alongside its wire pass. */
export class ConnectorNodeCollector {
  readonly nodes: HarnessNode[] = [];
  private readonly byId = new Map<string, { node: HarnessNode; pins: Set<string> }>();
  private readonly withPins: boolean;

  constructor(options: BuildNodesOptions = {}) {
    this.withPins = options.withPins ?? true;
  }

  addRow(row: MappedRow): void {
    for (const end of ENDS) {
      const designator = row[end.id];
      if (isNoConnect(designator)) continue;
      const id = valueText(designator);
      const partNumber = row[end.partNumber];
      const description = row[end.description];
      let entry = this.byId.get(id);
      if (!entry) {
        const node: HarnessNode = {
          id,
          type: 'connector',
          position: { x: 0, y: 0 },
          data: { partNumber, description, pins: [], expanded: false },
        };
        entry = { node, pins: new Set() };
        this.byId.set(id, entry);
        this.nodes.push(node);
      } else {
        const data = entry.node.data;
        if (isBlankValue(data.partNumber) && isSetValue(partNumber)) data.partNumber = partNumber;
        if (isBlankValue(data.description) && isSetValue(description)) data.description = description;
      }
      const cavity = row[end.cavity];
      if (this.withPins && !isEmptyValue(cavity)) {
        const pin = valueText(cavity);
        if (!entry.pins.has(pin)) {
          entry.pins.add(pin);
          entry.node.data.pins.push(pin);
        }
      }
    }
  }
}

/** The connector nodes of a row list, in first-seen order (From end before To end). */
export function buildConnectorNodes(rows: readonly MappedRow[], options: BuildNodesOptions = {}): HarnessNode[] {
  const collector = new ConnectorNodeCollector(options);
  for (const row of rows) collector.addRow(row);
  return collector.nodes;
}
