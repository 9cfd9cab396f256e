// Connector nodes from rows: one node per connected designator, with its
// part number, description and cavities in first-seen order.
import type { HarnessNode, MappedRow } from './types';
import { isBlankValue, isEmptyValue, isNoConnect, isSetValue, valueText } from './values';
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
      const id = valueText(row[end.id]);
      const partNumber = row[end.partNumber];
      const description = row[end.description];
      let entry = this.byId.get(id);
      if (!entry) {
        // Only a designator not seen yet can be a no-connect: no node has one.
        if (isNoConnect(id)) continue;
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
