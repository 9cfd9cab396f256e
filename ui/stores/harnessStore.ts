// The harness graph and everything the visualizer shows about it: filters,
// search, labels, columns, selection, single-line mode, view requests, the
// undo history of the layout and the remembered node positions.
import { create } from 'zustand';
import type { Connection, EdgeChange, NodeChange } from '@xyflow/react';
import { computeHarnessLayout } from '../layout/layeredLayout';
import { useAppStore } from './appStore';
import { flowChanges } from './flowChanges';
import { buildHarnessGraph } from './graphBuilding';
import { applyLayoutEntries, indexLayoutEntries, readRememberedPositions, snapshotOf } from './layoutEntries';
import { NODE_POSITIONS_KEY, writeLocal } from './localStore';
import type { EdgeLabelToggles, HarnessNode, LayoutSnapshot, MappedRow, RawValue, WireEdge } from '../records/types';

export const HISTORY_LIMIT = 20;
export const LAYOUT_PAUSE_MS = 50;

export interface FitViewTrigger {
  count: number;
  nodes?: { id: string }[];
}

/** The request after `trigger`: fit `nodes`, or the whole diagram without them. */
export function nextFitViewTrigger(trigger: FitViewTrigger, nodes?: { id: string }[]): FitViewTrigger {
  return nodes === undefined ? { count: trigger.count + 1 } : { count: trigger.count + 1, nodes };
}

export const NO_EDGE_LABELS: EdgeLabelToggles = { color: false, length: false, twisted: false, gauge: false };

export interface HarnessState {
  nodes: HarnessNode[];
  edges: WireEdge[];
  rawRows: MappedRow[];
  activeFilters: RawValue[];
  allSignalTypes: RawValue[];
  allColumns: string[];
  visibleColumns: string[];
  pastLayouts: LayoutSnapshot[];
  futureLayouts: LayoutSnapshot[];
  edgeLabelToggles: EdgeLabelToggles;
  searchQuery: string;
  routingSweepTrigger: number;
  singleLineMode: boolean;
  isLayouting: boolean;
  isNodesLocked: boolean;
  hoveredEdgeId: string | null;
  selectedRowId: RawValue;
  fitViewTrigger: FitViewTrigger;

  onNodesChange: (changes: NodeChange<HarnessNode>[]) => void;
  onEdgesChange: (changes: EdgeChange<WireEdge>[]) => void;
  onConnect: (connection: Connection) => void;
  clearSelection: () => void;
  setHoveredEdgeId: (id: string | null) => void;
  setSelectedRowId: (id: RawValue) => void;
  toggleNodeLock: () => void;

  toggleFilter: (signalType: RawValue) => void;
  setActiveFilters: (filters: RawValue[]) => void;
  setSearchQuery: (query: string) => void;
  toggleEdgeLabel: (key: keyof EdgeLabelToggles) => void;
  setEdgeLabelToggles: (toggles: EdgeLabelToggles) => void;
  toggleColumnVisibility: (column: string) => void;
  setVisibleColumns: (columns: string[]) => void;

  triggerExpandAll: () => void;
  triggerCollapseAll: () => void;
  setNodeExpanded: (id: string, expanded: boolean) => void;

  triggerFitView: (nodes?: { id: string }[]) => void;
  triggerCleanUpRouting: () => void;

  autoLayout: () => Promise<void>;
  saveHistory: () => void;
  undo: () => void;
  redo: () => void;
  importLayout: (entries: unknown[]) => void;

  ingestData: (rows: MappedRow[]) => void;
}

function rememberPositions(value: unknown): void {
  let text: string;
  try {
    text = JSON.stringify(value);
  } catch {
    return; // nothing storable
  }
  writeLocal(NODE_POSITIONS_KEY, text);
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export const useHarnessStore = create<HarnessState>()((set, get) => ({
  nodes: [],
  edges: [],
  rawRows: [],
  activeFilters: [],
  allSignalTypes: [],
  allColumns: [],
  visibleColumns: [],
  pastLayouts: [],
  futureLayouts: [],
  edgeLabelToggles: { ...NO_EDGE_LABELS },
  searchQuery: '',
  routingSweepTrigger: 0,
  singleLineMode: false,
  isLayouting: false,
  isNodesLocked: false,
  hoveredEdgeId: null,
  selectedRowId: null,
  fitViewTrigger: { count: 0 },

  onNodesChange: (changes) => {
    const nodes = flowChanges().applyNodeChanges(changes, get().nodes);
    set({ nodes });
    rememberPositions(snapshotOf(nodes));
  },
  onEdgesChange: (changes) => set({ edges: flowChanges().applyEdgeChanges(changes, get().edges) }),
  onConnect: (connection) =>
    set({ edges: flowChanges().addEdge<WireEdge>({ ...connection, type: 'manhattan' } as WireEdge | Connection, get().edges) }),
  clearSelection: () =>
    set((s) => ({
      nodes: s.nodes.map((n) => ({ ...n, selected: false })),
      edges: s.edges.map((e) => ({ ...e, selected: false })),
    })),
  // An unchanged value is no store change: every card and wire would check itself again.
  setHoveredEdgeId: (id) => set((s) => (s.hoveredEdgeId === id ? s : { hoveredEdgeId: id })),
  setSelectedRowId: (id) => set((s) => (Object.is(s.selectedRowId, id) ? s : { selectedRowId: id })),
  toggleNodeLock: () => set((s) => ({ isNodesLocked: !s.isNodesLocked })),

  toggleFilter: (signalType) =>
    set((s) => ({
      activeFilters: s.activeFilters.includes(signalType)
        ? s.activeFilters.filter((f) => f !== signalType)
        : [...s.activeFilters, signalType],
    })),
  setActiveFilters: (filters) => set({ activeFilters: filters }),
  setSearchQuery: (query) => set((s) => (s.searchQuery === query ? s : { searchQuery: query })),
  toggleEdgeLabel: (key) => set((s) => ({ edgeLabelToggles: { ...s.edgeLabelToggles, [key]: !s.edgeLabelToggles[key] } })),
  setEdgeLabelToggles: (toggles) => set({ edgeLabelToggles: toggles }),
  toggleColumnVisibility: (column) =>
    set((s) => ({
      visibleColumns: s.visibleColumns.includes(column)
        ? s.visibleColumns.filter((c) => c !== column)
        : [...s.visibleColumns, column],
    })),
  setVisibleColumns: (columns) => set({ visibleColumns: columns }),

  triggerExpandAll: () =>
    set((s) => ({ nodes: s.nodes.map((n) => ({ ...n, data: { ...n.data, expanded: true } })), singleLineMode: false })),
  triggerCollapseAll: () =>
    set((s) => ({ nodes: s.nodes.map((n) => ({ ...n, data: { ...n.data, expanded: false } })), singleLineMode: true })),
  setNodeExpanded: (id, expanded) =>
    set((s) => {
      const nodes = s.nodes.map((n) => (n.id === id ? { ...n, data: { ...n.data, expanded } } : n));
      const anyExpanded = nodes.some((n) => n.data.expanded);
      const allExpanded = nodes.every((n) => n.data.expanded);
      return { nodes, singleLineMode: !anyExpanded ? true : allExpanded ? false : s.singleLineMode };
    }),

  triggerFitView: (nodes) => set((s) => ({ fitViewTrigger: nextFitViewTrigger(s.fitViewTrigger, nodes) })),
  triggerCleanUpRouting: () => set((s) => ({ routingSweepTrigger: s.routingSweepTrigger + 1 })),

  autoLayout: async () => {
    set({ isLayouting: true });
    await wait(LAYOUT_PAUSE_MS);
    try {
      const { nodes, edges } = get();
      set({ nodes: computeHarnessLayout(nodes, edges), isLayouting: false });
    } catch (error) {
      console.error('Layout failed:', error);
      set({ isLayouting: false });
    }
  },

  saveHistory: () =>
    set((s) => ({
      pastLayouts: [...s.pastLayouts.slice(-(HISTORY_LIMIT - 1)), snapshotOf(s.nodes)],
      futureLayouts: [],
    })),
  undo: () => {
    const { pastLayouts, futureLayouts, nodes } = get();
    if (pastLayouts.length === 0) return;
    const current = snapshotOf(nodes);
    const applied = pastLayouts[pastLayouts.length - 1];
    rememberPositions(applied);
    set({
      nodes: applyLayoutEntries(nodes, indexLayoutEntries(applied)),
      pastLayouts: pastLayouts.slice(0, -1),
      futureLayouts: [current, ...futureLayouts],
    });
  },
  redo: () => {
    const { pastLayouts, futureLayouts, nodes } = get();
    if (futureLayouts.length === 0) return;
    const current = snapshotOf(nodes);
    const applied = futureLayouts[0];
    rememberPositions(applied);
    set({
      nodes: applyLayoutEntries(nodes, indexLayoutEntries(applied)),
      pastLayouts: [...pastLayouts, current],
      futureLayouts: futureLayouts.slice(1),
    });
  },
  importLayout: (entries) => {
    const nodes = applyLayoutEntries(get().nodes, indexLayoutEntries(entries));
    rememberPositions(entries);
    set({ nodes });
  },

  ingestData: (rows) => {
    const { viewerMode, columnMapping, rawHeaders } = useAppStore.getState();
    const graph = buildHarnessGraph(rows, {
      viewerMode,
      columnMapping,
      rawHeaders,
      remembered: readRememberedPositions(),
    });
    set({
      nodes: graph.nodes,
      edges: graph.edges,
      rawRows: rows,
      allSignalTypes: graph.allSignalTypes,
      activeFilters: [...graph.allSignalTypes],
      allColumns: graph.allColumns,
      visibleColumns: [...graph.allColumns],
      searchQuery: '',
      edgeLabelToggles: { ...NO_EDGE_LABELS },
      pastLayouts: [],
      futureLayouts: [],
      singleLineMode: true,
      hoveredEdgeId: null,
      isNodesLocked: false,
    });
  },
}));
