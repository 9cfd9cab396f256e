// The records of the harness graph: rows as read and as mapped, connector
// nodes and wire edges, layout entries, and the canonical fields.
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
