// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPlatform } from '../platform';
import { FAKE_DOCUMENTS, createFakePlatform, type FakePlatform } from '../platform/fake';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { MappedRow } from '../records/types';
import { memoryStorage, useStorage } from '../stores/testStorage';
import { loadViewerPayload } from './viewerPayload';
import { fakeTimersAndFrames, paintLoadingScreen } from './viewerTestSteps';
import { TEMPLATE_MISSING_TEXT, VIEWER_DONE_QUESTION, exportWebViewer, viewerFileName } from './webViewerExport';

// The template as the viewer build writes it: closing body tags inside its script escaped.
const TEMPLATE =
  '<!doctype html><html><head><style nonce="123">a{}</style></head><body><div id="root"></div>' +
  '<script type="module">const s = "<\\/body>";</script></body></html>';
const ROWS: MappedRow[] = [
  { ID: 'W1', From_ID: 'J1', From_Cavity: '1', To_ID: 'J2', To_Cavity: 'A', Signal_Type: 'POWER', Note: '</script></body><!--' },
  { ID: 'W2', From_ID: 'J1', From_Cavity: '2', To_ID: 'J3', To_Cavity: 'B', Signal_Type: 'CAN', Note: 'Привет Ω' },
];

let fake: FakePlatform;
let fetchTemplate: ReturnType<typeof vi.fn>;

beforeEach(() => {
  useStorage(memoryStorage());
  fake = createFakePlatform();
  setPlatform(fake);
  fake.installAlert(window as unknown as { alert: (m?: unknown) => void });
  fetchTemplate = vi.fn(async () => new Response(TEMPLATE, { status: 200 }));
  vi.stubGlobal('fetch', fetchTemplate);
  useAppStore.setState({ ...useAppStore.getInitialState(), currentProjectPath: '/p/Loom.qnl' }, true);
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  useHarnessStore.getState().ingestData(ROWS);
  useHarnessStore.getState().toggleEdgeLabel('gauge');
  useHarnessStore.getState().setActiveFilters(['CAN']);
  useHarnessStore.getState().setSearchQuery('J3');
});

afterEach(() => vi.useRealTimers());

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('exportWebViewer', () => {
  it('closes the Export menu, proposes the stamped name and writes the template with the payload', async () => {
    const path = `${FAKE_DOCUMENTS}/Loom_viewer.html`;
    fake.dialogAnswers.save.push(path);
    fake.dialogAnswers.message.push(true);
    const closeMenu = vi.fn();
    await exportWebViewer(closeMenu);

    expect(closeMenu).toHaveBeenCalledTimes(1);
    expect(fetchTemplate).toHaveBeenCalledWith('/viewer.html');
    expect(fake.dialogRequests.at(-1)).toMatchObject({ kind: 'save', filters: [{ name: 'HTML Document', extensions: ['html'] }] });
    expect(fake.dialogRequests.at(-1)?.defaultPath).toMatch(/^Loom_viewer_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}\.html$/);
    const page = fake.readText(path) as string;
    const at = page.indexOf('<script id="quarnel-viewer-data"');
    expect(page.slice(0, at)).toBe(TEMPLATE.slice(0, TEMPLATE.lastIndexOf('</body>')));
    expect(page.endsWith('</script></body></html>')).toBe(true);
    expect(useAppStore.getState().toastMessage).toBe(`Saved to ${path}`);
    expect(fake.messages.at(-1)).toMatchObject({ text: VIEWER_DONE_QUESTION, title: 'Export Complete', okCancel: true });
    expect(fake.opened).toEqual([path]);
  });

  it('round trip: the written page opens in viewer mode with the harness and view options, without the search', async () => {
    const path = `${FAKE_DOCUMENTS}/round.html`;
    fake.dialogAnswers.save.push(path);
    fake.dialogAnswers.message.push(false);
    await exportWebViewer();
    const before = useHarnessStore.getState();
    const layout = before.nodes.map((n) => ({ id: n.id, position: n.position }));

    const opened = new DOMParser().parseFromString(fake.readText(path) as string, 'text/html');
    expect(opened.querySelectorAll('body > script')).toHaveLength(2);
    localStorage.clear();
    useAppStore.setState(useAppStore.getInitialState(), true);
    useHarnessStore.setState(useHarnessStore.getInitialState(), true);
    fakeTimersAndFrames();
    const ready = vi.fn();
    const app = useAppStore.getState();
    loadViewerPayload({ setViewerMode: app.setViewerMode, setPhase: app.setPhase, ingestData: useHarnessStore.getState().ingestData, setViewerReady: ready }, opened);
    paintLoadingScreen();

    const after = useHarnessStore.getState();
    expect(ready).toHaveBeenCalledWith(true);
    expect(useAppStore.getState()).toMatchObject({ viewerMode: true, phase: 'VISUALIZER' });
    expect(after.rawRows).toEqual(ROWS);
    expect(after.nodes.map((n) => ({ id: n.id, position: n.position }))).toEqual(layout);
    expect(after.edgeLabelToggles).toEqual({ color: false, length: false, twisted: false, gauge: true });
    expect(after.activeFilters).toEqual(['CAN']);
    expect(after.visibleColumns).toEqual(before.visibleColumns);
    expect(after.searchQuery).toBe('');
  });

  it('a cancelled save dialog writes nothing and says nothing', async () => {
    await exportWebViewer();
    await settle();
    expect([...fake.files.keys()].filter((p) => p.endsWith('.html'))).toEqual([]);
    expect(fake.messages).toEqual([]);
    expect(useAppStore.getState().toastMessage).toBeNull();
  });

  it.each([
    ['the template is missing', () => fetchTemplate.mockResolvedValueOnce(new Response('', { status: 404 })), `Export failed: ${TEMPLATE_MISSING_TEXT}`],
    ['the write fails', () => fake.dialogAnswers.save.push('/nowhere/x.html'), /^Export failed: .+/],
  ])('when %s the alert tells why and nothing is written', async (_name, breakIt, text) => {
    breakIt();
    await exportWebViewer();
    await settle();
    expect(fake.messages.map((m) => m.text)).toEqual([expect.stringMatching(typeof text === 'string' ? `^${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$` : text)]);
    expect([...fake.files.keys()].filter((p) => p.endsWith('.html'))).toEqual([]);
    expect(useAppStore.getState().toastMessage).toBeNull();
  });
});

describe('viewerFileName', () => {
  it('is the base, "_viewer_", the date, "_" and the time', () => {
    useAppStore.setState({ currentProjectPath: null });
    const now = new Date(2026, 2, 5, 9, 7);
    expect(viewerFileName(now)).toBe(`Untitled_viewer_${now.toISOString().slice(0, 10)}_09-07.html`);
  });
});
