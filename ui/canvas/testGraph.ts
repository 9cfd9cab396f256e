// Small builders for the canvas tests' graphs.
import type { HarnessNode, WireEdge, WireEdgeData } from '../records/types';

export function node(id: string, extra: Partial<HarnessNode['data']> & { selected?: boolean; x?: number; y?: number } = {}): HarnessNode {
  const { selected, x = 0, y = 0, ...data } = extra;
  return {
    id,
    type: 'connector',
    position: { x, y },
    data: { partNumber: '', description: '', pins: [], expanded: false, ...data },
    ...(selected === undefined ? {} : { selected }),
  } as HarnessNode;
}

export function wire(
  id: string,
  source: string,
  target: string,
  extra: Partial<WireEdgeData> & { sourceHandle?: string; targetHandle?: string; selected?: boolean } = {},
): WireEdge {
  const { sourceHandle, targetHandle, selected, ...data } = extra;
  return {
    id,
    source,
    target,
    sourceHandle,
    targetHandle,
    type: 'manhattan',
    data: { gauge: '', color: '', signal: {}, parallelOffset: 0, ...data } as WireEdgeData,
    ...(selected === undefined ? {} : { selected }),
  } as WireEdge;
}
