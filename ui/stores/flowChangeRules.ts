// React Flow's rules that apply the diagram's changes to nodes and edges.
import { addEdge, applyEdgeChanges, applyNodeChanges } from '@xyflow/react';

export const flowChangeRules = { addEdge, applyEdgeChanges, applyNodeChanges };

export type FlowChangeRules = typeof flowChangeRules;
