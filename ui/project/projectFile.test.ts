import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakePlatform } from '../platform/fake';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode, WireEdge } from '../records/types';
import { LOAD_FAILED_TEXT, loadProjectText } from './loadProjectText';
import { serializeProject } from './projectFile';
import { freshPage, loadSmallDiagram, mappedRow, messagesShown, sheetRow } from './testProject';

let fake: FakePlatform;
beforeEach(() => {
  fake = freshPage();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => vi.useRealTimers());

const PATH = '/home/user/Documents/a.qnl';

describe('serializeProject', () => {
  it('writes both stores as two-space JSON in the fixed member order, byte for byte', () => {
    const node: HarnessNode = {
      id: 'J1',
      type: 'connector',
      position: { x: 10, y: -2.5 },
      data: { partNumber: 'DT-1', description: undefined, pins: ['1'], expanded: true },
    };
    const drawn = { id: 'xy-edge__J1-J1', source: 'J1', target: 'J1', type: 'manhattan', selected: true } as WireEdge;
    useAppStore.setState({ phase: 'VISUALIZER', rawHeaders: ['Wire'], rawRows: [{ Wire: 'Ø1', n: 3, b: null }], columnMapping: {}, currentProjectPath: '/x.qnl' });
    useHarnessStore.setState({
      nodes: [node],
      edges: [drawn],
      rawRows: [{ Wire: 'Ø1', ID: 'Ø1', Wire_color: undefined }],
      activeFilters: [],
      allSignalTypes: [5],
      allColumns: ['Wire'],
      visibleColumns: [],
      searchQuery: 'j"1',
      selectedRowId: 'Ø1',
    });
    expect(serializeProject()).toBe(
      [
        '{',
        '  "version": 1,',
        '  "appState": {',
        '    "phase": "VISUALIZER",',
        '    "rawHeaders": [',
        '      "Wire"',
        '    ],',
        '    "rawRows": [',
        '      {',
        '        "Wire": "Ø1",',
        '        "n": 3,',
        '        "b": null',
        '      }',
        '    ],',
        '    "columnMapping": {}',
        '  },',
        '  "harnessState": {',
        '    "nodes": [',
        '      {',
        '        "id": "J1",',
        '        "position": {',
        '          "x": 10,',
        '          "y": -2.5',
        '        },',
        '        "expanded": true,',
        '        "selected": false',
        '      }',
        '    ],',
        '    "edges": [',
        '      {',
        '        "id": "xy-edge__J1-J1",',
        '        "source": "J1",',
        '        "target": "J1",',
        '        "type": "manhattan",',
        '        "selected": true',
        '      }',
        '    ],',
        '    "rawRows": [',
        '      {',
        '        "Wire": "Ø1",',
        '        "ID": "Ø1"',
        '      }',
        '    ],',
        '    "activeFilters": [],',
        '    "allSignalTypes": [',
        '      5',
        '    ],',
        '    "allColumns": [',
        '      "Wire"',
        '    ],',
        '    "visibleColumns": [],',
        '    "edgeLabelToggles": {',
        '      "color": false,',
        '      "length": false,',
        '      "twisted": false,',
        '      "gauge": false',
        '    },',
        '    "searchQuery": "j\\"1",',
        '    "singleLineMode": false,',
        '    "isNodesLocked": false,',
        '    "selectedRowId": "Ø1"',
        '  }',
        '}',
      ].join('\n'),
    );
  });
});

describe('loadProjectText', () => {
  it('gives back what was saved: rows, wires, view options and node layout, with the path remembered', () => {
    vi.useFakeTimers();
    loadSmallDiagram();
    const harness = useHarnessStore.getState();
    harness.onConnect({ source: 'J2', sourceHandle: 'A', target: 'SP1', targetHandle: null });
    harness.setNodeExpanded('J1', true);
    useHarnessStore.setState((s) => ({
      nodes: s.nodes.map((n) => (n.id === 'J2' ? { ...n, position: { x: 123.5, y: -40 }, selected: true } : n)),
      activeFilters: ['x'],
      visibleColumns: ['Wire'],
      edgeLabelToggles: { color: true, length: false, twisted: true, gauge: false },
      searchQuery: 'J1',
      isNodesLocked: true,
      selectedRowId: 'W2',
    }));
    const before = useHarnessStore.getState();
    const text = serializeProject();

    fake = freshPage();
    useAppStore.getState().setLastSavedTime('09:05');
    loadProjectText(text, PATH);
    const after = useHarnessStore.getState();
    for (const key of ['edges', 'rawRows', 'activeFilters', 'allSignalTypes', 'allColumns', 'visibleColumns', 'edgeLabelToggles', 'searchQuery', 'singleLineMode', 'isNodesLocked', 'selectedRowId'] as const) {
      expect(after[key], key).toEqual(JSON.parse(JSON.stringify(before[key])));
    }
    const layout = (nodes: HarnessNode[]) => nodes.map((n) => [n.id, n.position, n.data.expanded, n.selected ?? false]);
    expect(layout(after.nodes)).toEqual(layout(before.nodes));
    expect(after.edges.some((e) => e.id.startsWith('xy-edge__'))).toBe(true);
    expect(useAppStore.getState()).toMatchObject({ phase: 'VISUALIZER', currentProjectPath: PATH, lastSavedTime: '09:05' });
    expect(localStorage.getItem('quarnel-current-project-path')).toBe(PATH);

    const fits = after.fitViewTrigger.count;
    vi.advanceTimersByTime(100);
    expect(useHarnessStore.getState().fitViewTrigger).toEqual({ count: fits + 1 });
  });

  it('keeps a connector whose designator is the number 0 and its wires, as the graph was built', () => {
    loadSmallDiagram([sheetRow('W1', 0, '1', 'J2', 'A'), sheetRow('W2', 'J2', 'B', 0, '2')]);
    const built = useHarnessStore.getState();
    expect(built.nodes.map((n) => n.id).sort()).toEqual(['0', 'J2']);
    const text = serializeProject();
    fake = freshPage();
    loadProjectText(text, PATH);
    const loaded = useHarnessStore.getState();
    expect(loaded.nodes.map((n) => n.id).sort()).toEqual(['0', 'J2']);
    expect(loaded.edges.map((e) => e.id)).toEqual(['W1', 'W2']);
  });

  it('empties the undo and redo history, which belongs to the harness before', () => {
    loadSmallDiagram();
    const text = serializeProject();
    useHarnessStore.getState().saveHistory();
    useHarnessStore.getState().saveHistory();
    useHarnessStore.getState().undo();
    loadProjectText(text, PATH);
    expect(useHarnessStore.getState()).toMatchObject({ pastLayouts: [], futureLayouts: [] });
  });

  it('places a connector without an entry at (0, 0) collapsed, drops entries no row names and wires naming no connector', () => {
    loadSmallDiagram();
    const project = JSON.parse(serializeProject());
    project.harnessState.nodes = [
      { id: 'J1', position: { x: 5, y: 6 }, expanded: true, selected: false },
      { id: 'GONE', position: { x: 1, y: 1 }, expanded: false, selected: false },
      { id: 'J1', position: { x: 7, y: 8 }, expanded: false, selected: true },
    ];
    project.harnessState.edges.push({ id: 'ghost', source: 'J1', target: 'NOWHERE', type: 'manhattan' });
    fake = freshPage();
    loadProjectText(JSON.stringify(project), PATH);
    const { nodes, edges } = useHarnessStore.getState();
    expect(nodes.map((n) => [n.id, n.position, n.data.expanded, n.selected])).toEqual([
      ['J1', { x: 7, y: 8 }, false, true],
      ['J2', { x: 0, y: 0 }, false, false],
      ['SP1', { x: 0, y: 0 }, false, false],
    ]);
    expect(edges.map((e) => e.id)).toEqual(['W1', 'W2', 'W3']);
  });

  it('makes repeated wire ids unique as the import does, so saving and loading again keeps them', () => {
    loadSmallDiagram();
    const project = JSON.parse(serializeProject());
    const [w1, w2, w3] = project.harnessState.edges;
    project.harnessState.edges = [w1, { ...w2, id: 'W1' }, { ...w3, id: 'W1_1' }, { ...w2, id: 'W1' }];
    fake = freshPage();
    loadProjectText(JSON.stringify(project), PATH);
    const loaded = useHarnessStore.getState().edges;
    expect(loaded.map((e) => e.id)).toEqual(['W1', 'W1_2', 'W1_1', 'W1_3']);
    expect(loaded[1]).toEqual({ ...w2, id: 'W1_2' });

    const saved = serializeProject();
    fake = freshPage();
    loadProjectText(saved, PATH);
    expect(useHarnessStore.getState().edges).toEqual(loaded);
  });

  it('restores the phase, sheet and mapping of a project saved before the diagram and leaves the harness as it was', () => {
    loadSmallDiagram();
    const project = {
      version: 1,
      appState: { phase: 'SANITIZE', rawHeaders: ['A'], rawRows: null, columnMapping: { ID: 'A' } },
      harnessState: { nodes: 'not read' },
    };
    useHarnessStore.getState().saveHistory();
    useHarnessStore.getState().saveHistory();
    useHarnessStore.getState().undo();
    const undone = useHarnessStore.getState().nodes;
    loadProjectText(JSON.stringify(project), PATH);
    expect(useAppStore.getState()).toMatchObject({ phase: 'SANITIZE', rawHeaders: ['A'], rawRows: [], columnMapping: { ID: 'A' } });
    expect(useHarnessStore.getState().nodes).toBe(undone);
    // The undo steps were the harness's before the load, not the loaded project's.
    expect(useHarnessStore.getState()).toMatchObject({ pastLayouts: [], futureLayouts: [] });
  });

  it('takes the initial values for view members a file lacks', () => {
    loadSmallDiagram();
    const project = JSON.parse(serializeProject());
    for (const key of ['activeFilters', 'allSignalTypes', 'allColumns', 'visibleColumns', 'edgeLabelToggles', 'searchQuery', 'singleLineMode', 'isNodesLocked', 'selectedRowId']) {
      delete project.harnessState[key];
    }
    for (const entry of project.harnessState.nodes) {
      delete entry.expanded;
      delete entry.selected;
    }
    fake = freshPage();
    loadProjectText(JSON.stringify(project), PATH);
    expect(useHarnessStore.getState()).toMatchObject({
      activeFilters: [],
      allColumns: [],
      edgeLabelToggles: { color: false, length: false, twisted: false, gauge: false },
      searchQuery: '',
      singleLineMode: false,
      isNodesLocked: false,
      selectedRowId: null,
    });
    expect(useHarnessStore.getState().nodes).toHaveLength(3);
    // Node entries without the flags: collapsed and unselected.
    expect(useHarnessStore.getState().nodes.map((n) => [n.data.expanded, n.selected])).toEqual([[false, false], [false, false], [false, false]]);
  });

  it('loads keys named __proto__ as plain members without touching any prototype', async () => {
    const text = `{"version":1,"appState":{"phase":"VISUALIZER","rawHeaders":["__proto__"],"rawRows":[{"__proto__":"x"}],
      "columnMapping":{"__proto__":"polluted"}},"harnessState":{"nodes":[{"__proto__":{"x":1},"id":"J1","position":{"x":1,"y":2}}],"edges":[],
      "rawRows":[{"__proto__":{"polluted":true},"ID":"W1","From_ID":"J1","To_ID":"NC"}]}}`;
    loadProjectText(text, PATH);
    expect(await messagesShown(fake)).toHaveLength(1); // the nested value in a row is refused
    const sound = text.replace('{"__proto__":{"polluted":true},', '{"__proto__":"p",');
    fake.messages.length = 0;
    loadProjectText(sound, PATH);
    expect(await messagesShown(fake)).toEqual([]);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(useHarnessStore.getState().nodes.map((n) => [n.id, n.position])).toEqual([['J1', { x: 1, y: 2 }]]);
    expect(Object.getPrototypeOf(useAppStore.getState().columnMapping)).toBe(Object.prototype);
  });

  const refusal = (edit: (p: Record<string, any>) => void) => {
    loadSmallDiagram();
    const project = JSON.parse(serializeProject());
    edit(project);
    return JSON.stringify(project);
  };
  it.each<[string, () => string]>([
    ['text that is not JSON', () => '{"version": 1, "appState": '],
    ['deep nesting', () => '['.repeat(200_000) + ']'.repeat(200_000)],
    ['a 50 MB text cut short', () => `{"version":1,"appState":{"phase":"UPLOAD","rawRows":[{"A":"${'x'.repeat(50_000_000)}`],
    ['the version as a text', () => refusal((p) => (p.version = '1'))],
    ['version 2', () => refusal((p) => (p.version = 2))],
    ['no appState', () => refusal((p) => delete p.appState)],
    ['a phase that is no phase', () => refusal((p) => (p.appState.phase = 'MAPPING'))],
    ['a diagram without harnessState', () => refusal((p) => delete p.harnessState)],
    ['a diagram without mapped rows', () => refusal((p) => delete p.harnessState.rawRows)],
    ['a mapped row that is null', () => refusal((p) => (p.harnessState.rawRows[1] = null))],
    ['a sheet value that is an object', () => refusal((p) => (p.appState.rawRows[0].Wire = { deep: [1] }))],
    ['a header that is a number', () => refusal((p) => (p.appState.rawHeaders[0] = 7))],
    ['a mapping value that is a list', () => refusal((p) => (p.appState.columnMapping.ID = ['Wire']))],
    ['nodes that are no list', () => refusal((p) => (p.harnessState.nodes = { J1: {} }))],
    ['a node id that is a number', () => refusal((p) => (p.harnessState.nodes[0].id = 1))],
    ['a position that is a text', () => refusal((p) => (p.harnessState.nodes[0].position.x = '10'))],
    ['a position that is not finite', () => refusal((p) => (p.harnessState.nodes[0].position = '@'))],
    ['a wire without a source', () => refusal((p) => delete p.harnessState.edges[0].source)],
    ['a wire end that is a number', () => refusal((p) => (p.harnessState.edges[0].target = 2))],
    ['wire data without a signal', () => refusal((p) => delete p.harnessState.edges[0].data.signal)],
    ['a label toggle that is a text', () => refusal((p) => (p.harnessState.edgeLabelToggles.color = 'yes'))],
    ['a search that is a number', () => refusal((p) => (p.harnessState.searchQuery = 3))],
    ['a parallel offset that is a text', () => refusal((p) => (p.harnessState.edges[0].data.parallelOffset = 'x'))],
    ['a sheet value beyond any number', () => refusal((p) => (p.appState.rawRows[0].Wire = '#')).replace('"#"', '1e999')],
  ])('refuses %s with the load alert and changes nothing', async (_, file) => {
    const text = file();
    fake = freshPage();
    useAppStore.setState({ phase: 'UPLOAD', rawHeaders: ['kept'], currentProjectPath: '/old.qnl' });
    useHarnessStore.setState({ nodes: [], searchQuery: 'kept' });
    const app = useAppStore.getState();
    const harness = useHarnessStore.getState();
    loadProjectText(text.replace('"@"', '{"x":1e999,"y":0}'), PATH);
    await messagesShown(fake);
    expect(fake.messages.map((m) => [m.text, m.title])).toEqual([[LOAD_FAILED_TEXT, 'Quarnel']]);
    expect(useAppStore.getState()).toBe(app);
    expect(useHarnessStore.getState()).toBe(harness);
    expect(localStorage.getItem('quarnel-current-project-path')).toBeNull();
  });

  it.each<[string, (p: Record<string, any>) => void, string]>([
    ['a mapped row that is null', (p) => (p.harnessState.rawRows[1] = null), 'harnessState.rawRows.1: expected an object'],
    ['a sheet value that is an object', (p) => (p.appState.rawRows[2].Colour = {}), 'appState.rawRows.2.Colour: expected a text, number, boolean or null'],
    ['a header that is a number', (p) => (p.appState.rawHeaders[3] = 7), 'appState.rawHeaders.3: expected a text'],
    ['a mapping value that is a list', (p) => (p.appState.columnMapping.ID = []), 'appState.columnMapping.ID: expected a text'],
    ['a node id that is a number', (p) => (p.harnessState.nodes[2].id = 1), 'harnessState.nodes.2.id: expected a text'],
    ['a position that is a text', (p) => (p.harnessState.nodes[1].position.y = '1'), 'harnessState.nodes.1.position.y: expected a finite number'],
    ['an expanded flag that is a number', (p) => (p.harnessState.nodes[0].expanded = 1), 'harnessState.nodes.0.expanded: expected true or false'],
    ['a wire end that is a number', (p) => (p.harnessState.edges[1].target = 2), 'harnessState.edges.1.target: expected a text'],
    ['a wire handle that is a number', (p) => (p.harnessState.edges[2].sourceHandle = 2), 'harnessState.edges.2.sourceHandle: expected a text'],
    ['a wire colour that is a list', (p) => (p.harnessState.edges[0].data.color = []), 'harnessState.edges.0.data.color: expected a text, number, boolean or null'],
    ['a parallel offset that is a text', (p) => (p.harnessState.edges[1].data.parallelOffset = 'x'), 'harnessState.edges.1.data.parallelOffset: expected a finite number'],
    ['wire data without a signal', (p) => delete p.harnessState.edges[2].data.signal, 'harnessState.edges.2.data.signal: expected an object'],
    ['a signal name that is an object', (p) => (p.harnessState.edges[0].data.signal.name = {}), 'harnessState.edges.0.data.signal.name: expected a text, number, boolean or null'],
    ['a filter that is a list', (p) => (p.harnessState.activeFilters = [[]]), 'harnessState.activeFilters.0: expected a text, number, boolean or null'],
    ['a label toggle that is a text', (p) => (p.harnessState.edgeLabelToggles.twisted = 'yes'), 'harnessState.edgeLabelToggles.twisted: expected true or false'],
    ['a lock that is a text', (p) => (p.harnessState.isNodesLocked = 'no'), 'harnessState.isNodesLocked: expected true or false'],
  ])('names the place and the reason of %s in the console', async (_, edit, reason) => {
    const text = refusal(edit);
    fake = freshPage();
    loadProjectText(text, PATH);
    expect(console.error).toHaveBeenCalledWith('Failed to load project:', new Error(reason));
    expect(await messagesShown(fake)).toEqual([LOAD_FAILED_TEXT]);
  });

  it('writes "Unsupported project version" to the console only', async () => {
    loadSmallDiagram();
    const text = serializeProject().replace('"version": 1', '"version": 2');
    loadProjectText(text, PATH);
    expect(console.error).toHaveBeenCalledWith('Failed to load project:', new Error('Unsupported project version'));
    expect(await messagesShown(fake)).toEqual([LOAD_FAILED_TEXT]);
  });

  it('keeps row values of every JSON kind as they were', () => {
    const rows = [mappedRow(sheetRow(7, 'J1', '1', 'J2', '2'))];
    rows[0].Extra = true;
    rows[0].None = null;
    useAppStore.setState({ phase: 'VISUALIZER' });
    useHarnessStore.getState().ingestData(rows);
    const text = serializeProject();
    fake = freshPage();
    loadProjectText(text, PATH);
    expect(useHarnessStore.getState().rawRows).toEqual(JSON.parse(JSON.stringify(rows)));
    expect(useHarnessStore.getState().rawRows[0].Wire).toBe(7);
  });
});
