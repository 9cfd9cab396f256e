import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { generateNetlist } from '../../bench/netlist/generate';
import { positions } from '../layout/testGraphs';
import { useAppStore } from './appStore';
import { makeWireIdsUnique } from '../records/wireEdges';
import { useHarnessStore } from './harnessStore';
import { clearLocalMemory } from './localStore';
import type { MappedRow } from '../records/types';
import { blockStorage, memoryStorage, useStorage } from './testStorage';

const POSITIONS_KEY = 'quarnel-node-positions';
let storage: ReturnType<typeof memoryStorage>;
const harness = () => useHarnessStore.getState();
const ingest = (rows: MappedRow[]) => harness().ingestData(rows);
const remember = (entries: unknown) => storage.setItem(POSITIONS_KEY, JSON.stringify(entries));

beforeEach(() => {
  storage = memoryStorage();
  useStorage(storage);
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  useAppStore.setState(useAppStore.getInitialState(), true);
});
afterEach(() => {
  vi.unstubAllGlobals();
  clearLocalMemory();
});

const EXAMPLE: MappedRow[] = [
  { ID: 'W1', From_ID: 'J1', From_Cavity: '1', To_ID: 'J2', To_Cavity: 'A', Signal_Type: 'POWER' },
  { ID: 'W2', From_ID: 'J1', From_Cavity: '2', To_ID: 'J2', To_Cavity: 'B', Signal_Type: 'CAN' },
  { ID: 'W1', From_ID: 'J2', From_Cavity: 'C', To_ID: 'NC', To_Cavity: '', Signal_Type: '' },
  { ID: 'W3', From_ID: 'J1', From_Cavity: '3', To_ID: 'SP1', To_Cavity: '', Signal_Type: '' },
];

describe('ingestData', () => {
  it('builds the example graph: nodes, pins, wires, offsets, layout and signal types', () => {
    ingest(EXAMPLE);
    const s = harness();
    expect(s.nodes.map((n) => [n.id, n.data.pins])).toEqual([
      ['J1', ['1', '2', '3']],
      ['J2', ['A', 'B', 'C']],
      ['SP1', []],
    ]);
    expect(positions(s.nodes)).toEqual({ J1: [0, 125], J2: [600, 0], SP1: [600, 250] });
    expect(s.edges.map((e) => [e.id, e.source, e.target, e.sourceHandle, e.targetHandle, e.data?.parallelOffset])).toEqual([
      ['W1', 'J1', 'J2', '1', 'A', -10],
      ['W2', 'J1', 'J2', '2', 'B', 10],
      ['W3', 'J1', 'SP1', '3', undefined, -52],
    ]);
    expect(s.allSignalTypes).toEqual(['POWER', 'CAN']);
    expect(s.activeFilters).toEqual(['POWER', 'CAN']);
    expect(s.rawRows).toBe(EXAMPLE);
  });

  it('keeps wire data as mapped, with texts for twisted partner and length', () => {
    ingest([
      {
        ID: 7, From_ID: 'A', To_ID: 'B', Wire_gauge: 0.5, Wire_color: 'RD', Twisted_With: 8, Wire_length: '',
        Signal_Type: 5, Signal_Name: null, From_Terminal_PN: 'T1', To_Terminal_PN: false,
      },
    ]);
    expect(harness().edges[0]).toEqual({
      id: '7', source: 'A', target: 'B', sourceHandle: undefined, targetHandle: undefined, type: 'manhattan',
      data: {
        gauge: 0.5, color: 'RD', twistedWith: '8', wireLength: undefined, signal: { type: 5, name: null },
        sourceTerminalPn: 'T1', targetTerminalPn: false, parallelOffset: -25, // h = 55 for '7'
      },
    });
  });

  it('a row to a no-connect gives the node and its pin, but no wire', () => {
    ingest([{ ID: 'W1', From_ID: 'J1', From_Cavity: '1', To_ID: 'N/C', To_Cavity: '9' }]);
    expect(harness().nodes.map((n) => [n.id, n.data.pins, n.position])).toEqual([['J1', ['1'], { x: 0, y: 0 }]]);
    expect(harness().edges).toEqual([]);
  });

  it.each([
    [['W1', 'W1', 'W1'], ['W1', 'W1_1', 'W1_2']],
    [['A', 'A', 'A_1'], ['A', 'A_2', 'A_1']],
    [['A_1', 'A', 'A', 'A_1'], ['A_1', 'A', 'A_2', 'A_1_1']],
    [[0, 0, '0_1'], ['0', '0_2', '0_1']],
    [[null, '', 'wire_1', undefined], ['', 'wire_2', 'wire_1', 'wire_3']],
    [[null, 'wire', 'wire'], ['', 'wire', 'wire_1']],
  ])('makes ids %j unique as %j', (ids, expected) => {
    ingest(ids.map((ID, i) => ({ ID, From_ID: `S${i}`, To_ID: 'T' })));
    const result = harness().edges.map((e) => e.id);
    expect(result).toEqual(expected);
    expect(new Set(result).size).toBe(result.length);
  });

  it('gives unique ids for any list', () => {
    const ids = ['A', 'A', 'A_1', 'A_2', 'A', '', '', 'wire_1', 'A_1', 'A_1_1', 'A_1'];
    const unique = makeWireIdsUnique(ids);
    expect(new Set(unique).size).toBe(ids.length);
    ids.forEach((id, i) => {
      if (ids.indexOf(id) === i) expect(unique[i]).toBe(id);
    });
  });

  it('collects set signal types in first-seen order, by kind and value', () => {
    ingest(['VOLT', '', 'CAN', 'VOLT', 0, 5, '5', null].map((Signal_Type, i) => ({ ID: `W${i}`, From_ID: 'A', To_ID: 'B', Signal_Type })));
    expect(harness().allSignalTypes).toEqual(['VOLT', 'CAN', 5, '5']);
  });

  describe('columns', () => {
    const rows: MappedRow[] = [{ Circuit: 'W1', Colour: 'RD', From: 'A', undefined: 'x', ID: 'W1', From_ID: 'A', To_ID: 'B' }];

    it('mapped headers in canonical order, then the other headers in sheet order', () => {
      useAppStore.setState({ columnMapping: { From_ID: 'From', ID: 'Circuit', To_ID: '' }, rawHeaders: ['Circuit', 'Colour', 'From'] });
      ingest(rows);
      expect(harness().allColumns).toEqual(['Circuit', 'From', 'Colour']);
      expect(harness().visibleColumns).toEqual(['Circuit', 'From', 'Colour']);
    });

    it.each([
      ['in viewer mode', { viewerMode: true, rawHeaders: ['Circuit'] }],
      ['without headers', { rawHeaders: [] }],
    ])('the first row’s keys %s, without "undefined" and "null"', (_, app) => {
      useAppStore.setState(app);
      ingest(rows);
      expect(harness().allColumns).toEqual(['Circuit', 'Colour', 'From', 'ID', 'From_ID', 'To_ID']);
    });

    it('none without rows', () => {
      useAppStore.setState({ rawHeaders: ['A'] });
      ingest([]);
      expect(harness()).toMatchObject({ nodes: [], edges: [], allColumns: [], allSignalTypes: [] });
    });
  });

  it('resets the view state in one write and keeps the view requests', () => {
    useHarnessStore.setState({
      searchQuery: 'x', edgeLabelToggles: { color: true, length: true, twisted: true, gauge: true },
      pastLayouts: [[]], futureLayouts: [[]], singleLineMode: false, hoveredEdgeId: 'W', isNodesLocked: true,
      selectedRowId: 'W1', fitViewTrigger: { count: 4 }, routingSweepTrigger: 2, isLayouting: true,
    });
    const listener = vi.fn();
    const unsubscribe = useHarnessStore.subscribe(listener);
    ingest(EXAMPLE);
    unsubscribe();
    expect(listener).toHaveBeenCalledTimes(1);
    expect(harness()).toMatchObject({
      searchQuery: '', edgeLabelToggles: { color: false, length: false, twisted: false, gauge: false },
      pastLayouts: [], futureLayouts: [], singleLineMode: true, hoveredEdgeId: null, isNodesLocked: false,
      selectedRowId: 'W1', fitViewTrigger: { count: 4 }, routingSweepTrigger: 2, isLayouting: true,
    });
    expect(storage.getItem(POSITIONS_KEY)).toBeNull();
  });

  describe('remembered positions', () => {
    it('restore positions and expansion, and place new connectors next to their neighbours', () => {
      remember([
        { id: 'J1', position: { x: 1000, y: 1000 }, expanded: true },
        { id: 'J2', position: { x: 0, y: 0 } },
      ]);
      ingest(EXAMPLE);
      const s = harness();
      expect(s.nodes.map((n) => [n.id, n.position, n.data.expanded])).toEqual([
        ['J1', { x: 1000, y: 1000 }, true],
        ['J2', { x: 0, y: 0 }, false],
        ['SP1', { x: 1400, y: 1000 }, false],
      ]);
    });

    it('entries of another project: every node goes through placement', () => {
      remember([{ id: 'OTHER', position: { x: 5, y: 5 }, expanded: false }]);
      ingest(['S0', 'S1', 'S2', 'S3', 'S4'].map((To_ID, i) => ({ ID: `W${i}`, From_ID: 'R', To_ID })));
      expect(positions(harness().nodes)).toMatchObject({ R: [0, 250], S0: [600, 0], S1: [960, 125], S3: [960, 375] });
    });

    it.each([
      ['not JSON', 'not json'],
      ['not a list', '{"id":"J1"}'],
      ['only malformed entries', JSON.stringify([{ id: 'J1' }, { id: 'J2', position: { x: 'a', y: 0 } }, null])],
    ])('%s count as none', (_, text) => {
      storage.setItem(POSITIONS_KEY, text);
      ingest(EXAMPLE);
      expect(positions(harness().nodes)).toEqual({ J1: [0, 125], J2: [600, 0], SP1: [600, 250] });
    });

    it('skip a malformed entry and apply the rest', () => {
      remember([{ id: 'J1', position: { x: null, y: 3 } }, { id: 'J2', position: { x: 10, y: 20 } }]);
      ingest(EXAMPLE);
      for (const n of harness().nodes) {
        expect(Number.isFinite(n.position.x) && Number.isFinite(n.position.y)).toBe(true);
      }
      expect(harness().nodes[1].position).toEqual({ x: 10, y: 20 });
    });

    it('blocked storage means none, without an error', () => {
      const restore = blockStorage();
      try {
        expect(() => ingest(EXAMPLE)).not.toThrow();
        expect(harness().nodes).toHaveLength(3);
      } finally {
        restore();
      }
    });
  });

  it('keeps its invariants on a generated harness', () => {
    ingest(generateNetlist({ connectors: 200, wires: 1000, seed: 5 }));
    const { nodes, edges } = harness();
    const byId = new Map(nodes.map((n) => [n.id, n]));
    expect(byId.size).toBe(nodes.length);
    expect(new Set(edges.map((e) => e.id)).size).toBe(edges.length);
    for (const e of edges) {
      expect(byId.has(e.source) && byId.has(e.target)).toBe(true);
      if (e.sourceHandle !== undefined) expect(byId.get(e.source)!.data.pins).toContain(e.sourceHandle);
      if (e.targetHandle !== undefined) expect(byId.get(e.target)!.data.pins).toContain(e.targetHandle);
      expect(typeof e.data?.parallelOffset).toBe('number');
    }
  });
});
