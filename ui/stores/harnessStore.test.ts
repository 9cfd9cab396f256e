import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { generateNetlist } from '../../bench/netlist/generate';
import { node } from '../layout/testGraphs';
import { useHarnessStore } from './harnessStore';
import { clearLocalMemory } from './localStore';
import type { HarnessNode, LayoutSnapshot } from '../records/types';
import { fullStorage, memoryStorage, useStorage } from './testStorage';

const POSITIONS_KEY = 'quarnel-node-positions';
let storage: ReturnType<typeof memoryStorage>;

const store = () => useHarnessStore.getState();
const stored = (): unknown => JSON.parse(storage.getItem(POSITIONS_KEY) ?? 'null');
const xOf = (id: string) => store().nodes.find((n) => n.id === id)!.position.x;
const at = (id: string, x: number, y = 0, expanded = false): HarnessNode => ({ ...node(id, 2, expanded), position: { x, y } });

beforeEach(() => {
  storage = memoryStorage();
  useStorage(storage);
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  useHarnessStore.setState({ nodes: [at('A', 0), at('B', 500)] });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  clearLocalMemory();
});

function drag(id: string, x: number) {
  store().saveHistory();
  store().onNodesChange([{ type: 'position', id, position: { x, y: 0 } }]);
}

describe('undo history', () => {
  it('25 drags keep the 20 latest; 20 undos restore the layout before the sixth; a 21st does nothing', () => {
    for (let i = 1; i <= 25; i++) drag('A', i);
    expect(store().pastLayouts).toHaveLength(20);
    for (let i = 0; i < 20; i++) store().undo();
    expect(xOf('A')).toBe(5);
    expect(store().futureLayouts).toHaveLength(20);
    const before = store().nodes;
    store().undo();
    expect(store().nodes).toBe(before);
    store().redo();
    expect(xOf('A')).toBe(6);
    expect(store().pastLayouts.length + store().futureLayouts.length).toBe(20);
  });

  it('drag, undo, drag again: the redo stack is empty', () => {
    drag('A', 10);
    store().undo();
    drag('A', 20);
    expect(store().futureLayouts).toEqual([]);
    store().redo();
    expect(xOf('A')).toBe(20);
  });

  it('undo after a node was deleted moves the others back and stores the whole entry list', () => {
    drag('A', 10);
    store().onNodesChange([{ type: 'remove', id: 'B' }]);
    store().undo();
    expect(store().nodes.map((n) => [n.id, n.position.x])).toEqual([['A', 0]]);
    expect(stored()).toEqual([
      { id: 'A', position: { x: 0, y: 0 }, expanded: false },
      { id: 'B', position: { x: 500, y: 0 }, expanded: false },
    ]);
  });

  it('undo of an Expand Pins step collapses the node again and leaves single-line mode', () => {
    useHarnessStore.setState({ singleLineMode: true });
    store().saveHistory();
    store().setNodeExpanded('A', true);
    expect(store().singleLineMode).toBe(true); // one of two expanded: unchanged
    store().setNodeExpanded('B', true);
    expect(store().singleLineMode).toBe(false);
    store().undo();
    expect(store().nodes.map((n) => n.data.expanded)).toEqual([false, false]);
    expect(store().singleLineMode).toBe(false);
  });

  it.each([
    ['not an object', 7],
    ['no id', { position: { x: 1, y: 1 } }],
    ['an object id', { id: {}, position: { x: 1, y: 1 } }],
    ['no position', { id: 'A' }],
    ['x missing', { id: 'A', position: { y: 1 } }],
    ['x not finite', { id: 'A', position: { x: Infinity, y: 1 } }],
    ['y a text', { id: 'A', position: { x: 1, y: '1' } }],
  ])('undo skips an entry with %s and applies the rest', (_, bad) => {
    const snapshot = [bad, { id: 'B', position: { x: 42, y: 7 }, expanded: true }] as unknown as LayoutSnapshot;
    useHarnessStore.setState({ pastLayouts: [snapshot] });
    store().undo();
    expect(store().nodes.map((n) => [n.id, n.position, n.data.expanded])).toEqual([
      ['A', { x: 0, y: 0 }, false],
      ['B', { x: 42, y: 7 }, true],
    ]);
  });
});

describe('importLayout', () => {
  it('applies entries by id text, the later of two counting, and stores the list unchanged', () => {
    useHarnessStore.setState({ nodes: [at('12', 0), at('B', 500, 0, true)] });
    const list = [
      { id: 12, position: { x: 1, y: 2 }, expanded: true, selected: true },
      { id: 'B', position: { x: 3, y: 4 } },
      { id: 'B', position: { x: 5, y: 6 } },
      { id: 'ghost', position: { x: 0, y: 0 }, expanded: false, extra: 'kept' },
      { id: 'A', position: { x: Number.NaN, y: 0 } },
    ];
    store().importLayout(list);
    expect(store().nodes.map((n) => [n.id, n.position, n.data.expanded])).toEqual([
      ['12', { x: 1, y: 2 }, true],
      ['B', { x: 5, y: 6 }, false],
    ]);
    expect(storage.getItem(POSITIONS_KEY)).toBe(JSON.stringify(list));
    expect(store().pastLayouts).toEqual([]);
  });

  it('skips malformed entries from a corrupt file and never puts an undefined position on a node', () => {
    store().importLayout([null, 'x', { id: 'A', position: null }, { id: 'B', position: { x: 9, y: 9 } }]);
    expect(store().nodes.map((n) => n.position)).toEqual([{ x: 0, y: 0 }, { x: 9, y: 9 }]);
  });

  it('survives storage that refuses writes', () => {
    useStorage(fullStorage());
    expect(() => store().importLayout([{ id: 'A', position: { x: 1, y: 1 } }])).not.toThrow();
    expect(() => store().onNodesChange([{ type: 'position', id: 'A', position: { x: 2, y: 2 } }])).not.toThrow();
    expect(xOf('A')).toBe(2);
  });
});

describe('canvas changes', () => {
  it('onNodesChange writes a snapshot of all nodes on every call', () => {
    store().onNodesChange([{ type: 'select', id: 'B', selected: true }]);
    expect(stored()).toEqual([
      { id: 'A', position: { x: 0, y: 0 }, expanded: false },
      { id: 'B', position: { x: 500, y: 0 }, expanded: false },
    ]);
    expect(store().nodes[1].selected).toBe(true);
  });

  it('a wire drawn twice between the same points is one wire without data', () => {
    const connection = { source: 'A', sourceHandle: '1', target: 'B', targetHandle: null };
    store().onConnect(connection);
    store().onConnect(connection);
    expect(store().edges).toEqual([{ id: 'xy-edge__A1-B', source: 'A', sourceHandle: '1', target: 'B', type: 'manhattan' }]);
  });

  it('clearSelection deselects every node and wire', () => {
    useHarnessStore.setState({
      nodes: [{ ...at('A', 0), selected: true }, at('B', 1)],
      edges: [{ id: 'W', source: 'A', target: 'B', selected: true }],
    });
    store().clearSelection();
    expect([...store().nodes, ...store().edges].map((x) => x.selected)).toEqual([false, false, false]);
  });
});

describe('view state', () => {
  it('toggleFilter removes every occurrence or appends', () => {
    store().setActiveFilters(['CAN', 'POWER', 'CAN']);
    store().toggleFilter('CAN');
    expect(store().activeFilters).toEqual(['POWER']);
    store().toggleFilter(5);
    expect(store().activeFilters).toEqual(['POWER', 5]);
  });

  it('toggleColumnVisibility removes every occurrence or appends at the end', () => {
    store().setVisibleColumns(['A', 'B', 'A']);
    store().toggleColumnVisibility('A');
    store().toggleColumnVisibility('C');
    expect(store().visibleColumns).toEqual(['B', 'C']);
  });

  it('toggleEdgeLabel flips one toggle only', () => {
    store().toggleEdgeLabel('gauge');
    expect(store().edgeLabelToggles).toEqual({ color: false, length: false, twisted: false, gauge: true });
  });

  it.each([
    ['the only expanded node collapses', [true, false], ['A', false], false, true],
    ['one of several collapsed nodes expands', [false, false], ['A', true], false, false],
    ['one of several collapsed nodes expands (mode on)', [false, false], ['A', true], true, true],
    ['the last collapsed node expands', [true, false], ['B', true], true, false],
  ] as const)('setNodeExpanded: %s', (_, flags, [id, expanded], modeBefore, modeAfter) => {
    useHarnessStore.setState({ nodes: [at('A', 0, 0, flags[0]), at('B', 1, 0, flags[1])], singleLineMode: modeBefore });
    store().setNodeExpanded(id, expanded);
    expect(store().singleLineMode).toBe(modeAfter);
  });

  it('expand and collapse all set single-line mode', () => {
    store().triggerExpandAll();
    expect([store().nodes.every((n) => n.data.expanded), store().singleLineMode]).toEqual([true, false]);
    store().triggerCollapseAll();
    expect([store().nodes.some((n) => n.data.expanded), store().singleLineMode]).toEqual([false, true]);
  });

  it('setNodeExpanded on an empty graph turns single-line mode on', () => {
    useHarnessStore.setState({ nodes: [], singleLineMode: false });
    store().setNodeExpanded('X', true);
    expect(store().singleLineMode).toBe(true);
  });

  it('view requests count up', () => {
    store().triggerFitView();
    store().triggerFitView([{ id: 'A' }]);
    expect(store().fitViewTrigger).toEqual({ count: 2, nodes: [{ id: 'A' }] });
    store().triggerFitView();
    expect(store().fitViewTrigger).toEqual({ count: 3 });
    store().triggerCleanUpRouting();
    expect(store().routingSweepTrigger).toBe(1);
  });

  it.each([
    ['setHoveredEdgeId', () => store().setHoveredEdgeId('W1'), () => store().setHoveredEdgeId(null)],
    ['setSelectedRowId', () => store().setSelectedRowId(7), () => store().setSelectedRowId('7')],
    ['setSearchQuery', () => store().setSearchQuery('j1'), () => store().setSearchQuery('j1 ')],
  ])('%s with the value already held tells no watcher; another value does', (_name, set, other) => {
    set();
    const listener = vi.fn();
    const stop = useHarnessStore.subscribe(listener);
    set();
    expect(listener).not.toHaveBeenCalled();
    other();
    stop();
    expect(listener).toHaveBeenCalledTimes(1);
  });
});

describe('autoLayout', () => {
  it('is busy for 50 ms, then lays out the nodes current at that moment', async () => {
    vi.useFakeTimers();
    useHarnessStore.setState({ edges: [{ id: 'W', source: 'A', target: 'B' }] });
    const done = store().autoLayout();
    expect(store().isLayouting).toBe(true);
    useHarnessStore.setState({ nodes: [...store().nodes, at('C', 77)] });
    await vi.advanceTimersByTimeAsync(50);
    await done;
    expect(store().isLayouting).toBe(false);
    expect(store().nodes.map((n) => [n.id, n.position.x, n.position.y])).toEqual([
      ['A', 0, 0],
      ['B', 600, 0],
      ['C', 0, 400],
    ]);
    expect(storage.getItem(POSITIONS_KEY)).toBeNull();
    expect(store().pastLayouts).toEqual([]);
  });

  it('gives a freshly imported harness with cycles the drawing it was imported with', async () => {
    vi.useFakeTimers();
    store().ingestData(generateNetlist({ connectors: 60, wires: 400, seed: 42 }));
    const drawing = () => store().nodes.map((n) => [n.id, n.position.x, n.position.y]);
    const imported = drawing();
    const done = store().autoLayout();
    await vi.advanceTimersByTimeAsync(50);
    await done;
    expect(drawing()).toEqual(imported);
  });

  it('on an empty graph clears the flag after 50 ms', async () => {
    vi.useFakeTimers();
    useHarnessStore.setState({ nodes: [] });
    const done = store().autoLayout();
    await vi.advanceTimersByTimeAsync(49);
    expect(store().isLayouting).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(store()).toMatchObject({ nodes: [], isLayouting: false });
  });

  it('reports a failure on the console and keeps the nodes', async () => {
    vi.useFakeTimers();
    const broken = [{ id: 'A', position: { x: 3, y: 4 } } as unknown as HarnessNode];
    useHarnessStore.setState({ nodes: broken });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const done = store().autoLayout();
    await vi.advanceTimersByTimeAsync(50);
    await done;
    expect(error).toHaveBeenCalledWith('Layout failed:', expect.any(TypeError));
    expect(store()).toMatchObject({ nodes: broken, isLayouting: false });
  });
});
