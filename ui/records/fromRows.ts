// The one pass over the rows that makes the harness records: connector nodes
// and wire edges with unique ids, before any layout.
import { ConnectorNodeCollector } from './connectorNodes';
import type { HarnessNode, MappedRow, WireEdge } from './types';
import { isNoConnect } from './values';
import { wireFromRow, withUniqueWireIds } from './wireEdges';

export interface HarnessRecords {
  nodes: HarnessNode[];
  wires: WireEdge[];
}

export function recordsFromRows(rows: readonly MappedRow[]): HarnessRecords {
  const collector = new ConnectorNodeCollector();
  const wires: WireEdge[] = [];
  for (const row of rows) {
    collector.addRow(row);
    if (!isNoConnect(row.From_ID) && !isNoConnect(row.To_ID)) wires.push(wireFromRow(row));
  }
  return { nodes: collector.nodes, wires: withUniqueWireIds(wires) };
}
