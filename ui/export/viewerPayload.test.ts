// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { MappedRow } from '../records/types';
import { memoryStorage, useStorage } from '../stores/testStorage';
import {
  buildViewerData, insertViewerPayload, loadViewerPayload, viewerPayloadElement, type ViewerData,
} from './viewerPayload';
import { fakeTimersAndFrames, paintLoadingScreen } from './viewerTestSteps';

const HOSTILE = '</script><script>alert(1)</script> <!-- </body>';
const ROWS: MappedRow[] = [
  { ID: 'W1', From_ID: 'J1', From_Cavity: '1', To_ID: 'J2', To_Cavity: 'A', Signal_Type: 'POWER', Note: HOSTILE },
  { ID: 'W2', From_ID: 'J1', From_Cavity: '2', To_ID: 'J2', To_Cavity: 'B', Signal_Type: 'CAN', Note: 'Ω' },
];

function data(overrides: Partial<ViewerData> = {}): ViewerData {
  return {
    rows: ROWS,
    layout: [{ id: 'J1', position: { x: 10, y: 20 }, expanded: true }],
    visibleColumns: ['ID', 'Note'],
    allColumns: ['ID', 'Note', 'From_ID'],
    edgeLabelToggles: { color: true, length: false, twisted: true, gauge: false },
    activeFilters: ['CAN'],
    singleLineMode: false,
    searchQuery: 'J1',
    ...overrides,
  };
}

describe('viewerPayloadElement', () => {
  it('writes compact JSON in member order with every "<" escaped (golden)', () => {
    const element = viewerPayloadElement(
      data({ rows: [{ ID: 'W1', Note: '</script><!--' }], layout: [], visibleColumns: [], allColumns: [], activeFilters: [] }),
    );
    expect(element).toBe(
      '<script id="quarnel-viewer-data" type="application/json">' +
        '{"rows":[{"ID":"W1","Note":"\\u003c/script>\\u003c!--"}],"layout":[],"visibleColumns":[],"allColumns":[],' +
        '"edgeLabelToggles":{"color":true,"length":false,"twisted":true,"gauge":false},"activeFilters":[],' +
        '"singleLineMode":false,"searchQuery":"J1"}</script>',
    );
  });

  it('a hostile cell changes nothing in the page and reads back unchanged', () => {
    const page = insertViewerPayload('<html><head></head><body><div id="root"></div></body></html>', viewerPayloadElement(data()));
    const doc = new DOMParser().parseFromString(page, 'text/html');
    expect(doc.querySelectorAll('script')).toHaveLength(1);
    expect(doc.body.children).toHaveLength(2);
    expect(JSON.parse(doc.getElementById('quarnel-viewer-data')?.textContent ?? '').rows[0].Note).toBe(HOSTILE);
  });
});

describe('insertViewerPayload', () => {
  it.each([
    ['before the only closing body tag', '<body>a</body></html>', '<body>aX</body></html>'],
    ['before the last of several', '<body>"</body>"</body>', '<body>"</body>"X</body>'],
    ['at the end without one', '<body>a', '<body>aX'],
    ['not before a tag in other letter case', '<body>a</BODY>', '<body>a</BODY>X'],
  ])('%s', (_name, template, expected) => {
    expect(insertViewerPayload(template, 'X')).toBe(expected);
  });
});

describe('buildViewerData', () => {
  it('takes the layout from the nodes, expanded false when absent', () => {
    const nodes = [
      { id: 'J1', type: 'connector' as const, position: { x: 1, y: 2 }, data: { label: 'J1', pins: [], expanded: true } },
      { id: 'J2', type: 'connector' as const, position: { x: 3, y: 4 }, data: { label: 'J2', pins: [] } },
    ];
    const built = buildViewerData({ ...useHarnessStore.getInitialState(), nodes: nodes as never, rawRows: ROWS });
    expect(built.layout).toEqual([
      { id: 'J1', position: { x: 1, y: 2 }, expanded: true },
      { id: 'J2', position: { x: 3, y: 4 }, expanded: false },
    ]);
    expect(Object.keys(built)).toEqual(['rows', 'layout', 'visibleColumns', 'allColumns', 'edgeLabelToggles', 'activeFilters', 'singleLineMode', 'searchQuery']);
  });
});

describe('loadViewerPayload', () => {
  beforeEach(() => {
    useStorage(memoryStorage());
    fakeTimersAndFrames();
    useAppStore.setState(useAppStore.getInitialState(), true);
    useHarnessStore.setState(useHarnessStore.getInitialState(), true);
    document.body.innerHTML = '';
  });
  afterEach(() => vi.useRealTimers());

  function start() {
    const ready = vi.fn();
    const app = useAppStore.getState();
    const stop = loadViewerPayload({ setViewerMode: app.setViewerMode, setPhase: app.setPhase, ingestData: useHarnessStore.getState().ingestData, setViewerReady: ready });
    return { ready, stop };
  }

  // As the export writes it: a "<" inside would end the element early.
  const carry = (text: string) => {
    document.body.innerHTML = `<div id="root"></div><script id="quarnel-viewer-data" type="application/json">${text.replace(/</g, '\\u003c')}</script>`;
  };

  it('builds the graph in viewer mode at once and applies the options once the loading screen is painted', () => {
    carry(JSON.stringify(data()));
    const { ready } = start();
    expect(useAppStore.getState()).toMatchObject({ viewerMode: true, phase: 'VISUALIZER' });
    expect(useHarnessStore.getState().nodes.map((n) => n.id).sort()).toEqual(['J1', 'J2']);
    expect(useHarnessStore.getState().rawRows[0].Note).toBe(HOSTILE);
    vi.advanceTimersToNextFrame();
    expect(ready).not.toHaveBeenCalled();
    vi.runOnlyPendingTimers();
    const s = useHarnessStore.getState();
    expect(s.nodes.find((n) => n.id === 'J1')?.position).toEqual({ x: 10, y: 20 });
    expect(s.edgeLabelToggles).toEqual({ color: true, length: false, twisted: true, gauge: false });
    expect(s.visibleColumns).toEqual(['ID', 'Note']);
    expect(s.allColumns).toEqual(['ID', 'Note', 'From_ID']);
    expect(s.activeFilters).toEqual(['CAN']);
    // Exported with single-line mode off: every connector opens expanded.
    expect(s.singleLineMode).toBe(false);
    expect(s.nodes.every((n) => n.data.expanded)).toBe(true);
    expect(s.searchQuery).toBe('');
    expect(ready).toHaveBeenCalledWith(true);
  });

  it('keeps single-line mode when the export had it on, and an empty filter list shows no wire', () => {
    carry(JSON.stringify(data({ singleLineMode: true, activeFilters: [], layout: [] })));
    start();
    paintLoadingScreen();
    expect(useHarnessStore.getState().singleLineMode).toBe(true);
    expect(useHarnessStore.getState().activeFilters).toEqual([]);
  });

  it('without singleLineMode keeps the carried layout: expanded and collapsed connectors as they were', () => {
    const carried = data({
      layout: [
        { id: 'J1', position: { x: 10, y: 20 }, expanded: true },
        { id: 'J2', position: { x: 300, y: 20 }, expanded: false },
      ],
    });
    carry(JSON.stringify({ ...carried, singleLineMode: undefined }));
    start();
    paintLoadingScreen();
    const s = useHarnessStore.getState();
    expect(s.nodes.map((n) => [n.id, n.data.expanded]).sort()).toEqual([['J1', true], ['J2', false]]);
    expect(s.singleLineMode).toBe(true);
  });

  it('skips rows that are not objects and opens with the sound ones', () => {
    carry(JSON.stringify({ rows: [null, 7, 'W9', [1], ROWS[0]] }));
    const { ready } = start();
    expect(useHarnessStore.getState().rawRows).toEqual([ROWS[0]]);
    paintLoadingScreen();
    expect(ready).toHaveBeenCalledWith(true);
  });

  it.each([
    ['no payload element', null],
    ['an empty text', ''],
    ['text that is not JSON', '{"rows": ['],
    ['no rows', '{"layout": []}'],
    ['empty rows', '{"rows": []}'],
    ['rows that are not a list', '{"rows": {"ID": "W1"}}'],
    ['no row that is an object', '{"rows": [null, 1, "x"]}'],
    ['a list instead of an object', '[1, 2]'],
  ])('%s: the normal interface, nothing said', (_name, text) => {
    if (text !== null) carry(text);
    const { ready } = start();
    paintLoadingScreen();
    expect(useAppStore.getState()).toMatchObject({ viewerMode: false, phase: 'UPLOAD' });
    expect(ready).not.toHaveBeenCalled();
  });

  it('rows that build no graph leave the normal interface, not an endless loading screen', () => {
    carry(JSON.stringify({ rows: [{ ID: 'W1' }] }));
    const ingestData = vi.fn(() => {
      throw new Error('unbuildable');
    });
    const app = useAppStore.getState();
    loadViewerPayload({ setViewerMode: app.setViewerMode, setPhase: app.setPhase, ingestData, setViewerReady: vi.fn() });
    expect(useAppStore.getState()).toMatchObject({ viewerMode: false, phase: 'UPLOAD' });
  });

  it('its clean-up cancels the pending step, so a second start under strict mode applies once', () => {
    carry(JSON.stringify(data()));
    const first = start();
    first.stop();
    const second = start();
    paintLoadingScreen();
    expect(first.ready).not.toHaveBeenCalled();
    expect(second.ready).toHaveBeenCalledTimes(1);
  });
});
