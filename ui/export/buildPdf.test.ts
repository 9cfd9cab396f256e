// @vitest-environment jsdom
// exportBuildPdf against the in-memory platform: the canvas is put back on
// every path, a cancelled dialog writes nothing, a failure passes its error on.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFakePlatform, FAKE_DOCUMENTS, type FakePlatform } from '../platform/fake';
import { setPlatform } from '../platform';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode, MappedRow } from '../records/types';
import { exportBuildPdf, NO_CANVAS_TEXT, PDF_DONE_QUESTION, type BuildPdfArgs, type PdfMode } from './buildPdf';
import { captureCanvas } from './canvasCapture';
import { createBuildDocument } from './pdfDocument';
import { encodeCanvas, encodePixels } from './pictureStream';

vi.mock('./canvasCapture', async (original) => ({
  ...(await original<typeof import('./canvasCapture')>()),
  captureCanvas: vi.fn(),
}));
// The picture is encoded from the captured canvas, which jsdom cannot read.
vi.mock('./pictureStream', async (original) => ({
  ...(await original<typeof import('./pictureStream')>()),
  encodeCanvas: vi.fn(),
}));
vi.mock('./pdfDocument', async (original) => {
  const real = await original<typeof import('./pdfDocument')>();
  return { ...real, createBuildDocument: vi.fn(real.createBuildDocument) };
});

const PICTURE = encodePixels(new Uint8Array([255, 255, 255, 255]), 1, 1);
const CAPTURED = document.createElement('canvas');
const ROWS: MappedRow[] = [
  { ID: 'W1', From_ID: 'J1', To_ID: 'J2', Signal_Type: 'POWER' },
  { ID: 'W2', From_ID: 'J2', To_ID: 'J3', Signal_Type: 'CAN' },
];
const VIEWPORT = { x: 15, y: -40, zoom: 0.75 };

let fake: FakePlatform;
let flow: ReturnType<typeof fakeFlow>;
let capturedWith: { filters: unknown; search: string; controlsHidden: boolean } | undefined;

function fakeFlow() {
  return {
    getViewport: vi.fn(() => VIEWPORT),
    setViewport: vi.fn(async () => true),
    fitView: vi.fn(async () => true),
    screenToFlowPosition: vi.fn((p: { x: number; y: number }) => p),
    getNodes: vi.fn((): HarnessNode[] => [{ id: 'J1', type: 'connector', position: { x: 0, y: 0 }, data: { pins: [], partNumber: '', description: '', expanded: false }, measured: { width: 100, height: 50 } }]),
  };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  fake = createFakePlatform();
  setPlatform(fake);
  document.body.innerHTML = `<div class="react-flow"><div class="react-flow__panel"><div class="react-flow__minimap"></div><div class="react-flow__controls" style="display: flex"></div></div><div class="quarnel-hide-on-export"></div></div>`;
  useAppStore.setState({ ...useAppStore.getInitialState(), currentProjectPath: '/p/Loom.qnl' }, true);
  useHarnessStore.setState({
    rawRows: ROWS,
    visibleColumns: ['ID', 'From_ID'],
    allSignalTypes: ['POWER', 'CAN'],
    activeFilters: ['CAN'],
    searchQuery: 'J2',
  });
  flow = fakeFlow();
  capturedWith = undefined;
  vi.mocked(captureCanvas).mockImplementation(async () => {
    const s = useHarnessStore.getState();
    const hidden = [...document.querySelectorAll<HTMLElement>('.react-flow__controls, .react-flow__minimap, .quarnel-hide-on-export')];
    capturedWith = { filters: s.activeFilters, search: s.searchQuery, controlsHidden: hidden.every((e) => e.style.display === 'none') };
    return CAPTURED;
  });
  vi.mocked(encodeCanvas).mockImplementation(() => PICTURE);
  vi.mocked(createBuildDocument).mockClear();
  performance.clearMeasures();
});

afterEach(() => vi.useRealTimers());

function args(mode: PdfMode): BuildPdfArgs {
  return { mode, reactFlowInstance: flow, harnessStore: useHarnessStore.getState(), appStore: useAppStore.getState() };
}

// The clock is held (the toast's own timer must not clear it); the export waits only for painted frames.
function run(mode: PdfMode): Promise<unknown> {
  return exportBuildPdf(args(mode)).then(
    () => undefined,
    (e: unknown) => e,
  );
}

function expectViewAsBefore() {
  const s = useHarnessStore.getState();
  expect(s.activeFilters).toEqual(['CAN']);
  expect(s.searchQuery).toBe('J2');
  expect((document.querySelector('.react-flow__controls') as HTMLElement).style.display).toBe('flex');
  expect((document.querySelector('.react-flow__minimap') as HTMLElement).style.display).toBe('');
  expect((document.querySelector('.quarnel-hide-on-export') as HTMLElement).style.display).toBe('');
}

const pdfFiles = () => [...fake.files.keys()].filter((p) => p.endsWith('.pdf'));

describe('exportBuildPdf', () => {
  it('in "all" mode captures every wire fitted, then writes the file, asks, and opens it on OK', async () => {
    const path = `${FAKE_DOCUMENTS}/Loom_Build_Export.pdf`;
    fake.dialogAnswers.save.push(path);
    fake.dialogAnswers.message.push(true);
    expect(await run('all')).toBeUndefined();

    expect(capturedWith).toEqual({ filters: ['POWER', 'CAN'], search: '', controlsHidden: true });
    expect(flow.fitView).toHaveBeenCalledWith({ padding: 0.1, duration: 0 });
    expect(flow.setViewport).toHaveBeenCalledWith(VIEWPORT, { duration: 0 });
    expectViewAsBefore();
    expect(fake.dialogRequests.at(-1)).toMatchObject({ kind: 'save', defaultPath: 'Loom_Build_Export.pdf', filters: [{ name: 'PDF Document', extensions: ['pdf'] }] });
    const written = new TextDecoder('latin1').decode(fake.files.get(path));
    expect(written.startsWith('%PDF-')).toBe(true);
    // Written compressed: every stream, the pages' contents included, is deflated.
    const streams = [...written.matchAll(/<<((?:(?!>>\s*stream)[\s\S])*)>>\s*stream/g)].map((m) => m[1]);
    expect(streams.length).toBeGreaterThan(3);
    for (const dictionary of streams) expect(dictionary).toContain('/FlateDecode');
    expect(useAppStore.getState().toastMessage).toBe(`Saved to ${path}`);
    expect(fake.messages.at(-1)).toMatchObject({ text: PDF_DONE_QUESTION, title: 'Export Complete', kind: 'info', okCancel: true });
    expect(fake.opened).toEqual([path]);
  });

  it('in "active" mode leaves filters, search and viewport alone', async () => {
    fake.dialogAnswers.save.push(`${FAKE_DOCUMENTS}/a.pdf`);
    fake.dialogAnswers.message.push(false);
    expect(await run('active')).toBeUndefined();
    expect(capturedWith).toEqual({ filters: ['CAN'], search: 'J2', controlsHidden: true });
    expect(flow.fitView).not.toHaveBeenCalled();
    expect(flow.setViewport).not.toHaveBeenCalled();
    expect(flow.screenToFlowPosition).toHaveBeenCalledWith(expect.anything(), { snapToGrid: false });
    expect(fake.opened).toEqual([]);
    expectViewAsBefore();
  });

  it('without a canvas element fails before anything changes', async () => {
    document.body.innerHTML = '';
    const error = await run('all');
    expect((error as Error).message).toBe(NO_CANVAS_TEXT);
    expect(flow.getViewport).not.toHaveBeenCalled();
    expect(useHarnessStore.getState().activeFilters).toEqual(['CAN']);
  });

  it('a cancelled save dialog ends normally, the view restored and nothing written', async () => {
    expect(await run('all')).toBeUndefined();
    expectViewAsBefore();
    expect(pdfFiles()).toEqual([]);
    expect(useAppStore.getState().toastMessage).toBeNull();
    expect(fake.messages).toEqual([]);
  });

  /** A save dialog that stays open until the test answers it. */
  function heldDialog() {
    const save = fake.dialog.save;
    let answer = () => undefined as void;
    const answered = new Promise<void>((resolve) => (answer = resolve));
    vi.spyOn(fake.dialog, 'save').mockImplementation(async (options) => {
      await answered;
      return save(options);
    });
    return answer;
  }

  /** Lets the export run on until it has measured a step (the clock is held: the loop's own turns count the limit). */
  async function afterStep(step: string) {
    const end = performance.now() + 60000;
    const done = () => performance.getEntriesByName(`quarnel-pdf-${step}`).length > 0;
    while (!done() && performance.now() < end) await new Promise((resolve) => setImmediate(resolve));
    expect(done(), step).toBe(true);
  }

  it('makes the document while the save dialog stands open and writes it once a path is chosen', async () => {
    const path = `${FAKE_DOCUMENTS}/Loom_Build_Export.pdf`;
    fake.dialogAnswers.save.push(path);
    const answer = heldDialog();
    const done = run('all');
    await afterStep('output');
    expect(createBuildDocument).toHaveBeenCalledTimes(1);
    expect(vi.mocked(createBuildDocument).mock.calls[0][1]).toMatchObject({ columns: ['ID', 'From_ID'], body: [['W1', 'J1'], ['W2', 'J2']], base: 'Loom' });
    expect(pdfFiles()).toEqual([]);
    answer();
    expect(await done).toBeUndefined();
    expect(pdfFiles()).toEqual([path]);
  });

  it('a dialog cancelled while the picture is encoded makes no document and writes nothing', async () => {
    let encoded = () => undefined as void;
    vi.mocked(encodeCanvas).mockImplementation(() => new Promise((resolve) => (encoded = () => void PICTURE.then(resolve))));
    expect(await run('all')).toBeUndefined();
    encoded();
    await afterStep('encode');
    expect(createBuildDocument).not.toHaveBeenCalled();
    expect(pdfFiles()).toEqual([]);
    expectViewAsBefore();
  });

  it('a document that cannot be made fails only once a path is chosen', async () => {
    vi.mocked(createBuildDocument).mockRejectedValue(new Error('no font'));
    expect(await run('all')).toBeUndefined();
    fake.dialogAnswers.save.push(`${FAKE_DOCUMENTS}/x.pdf`);
    expect(((await run('all')) as Error).message).toBe('no font');
    expectViewAsBefore();
    expect(pdfFiles()).toEqual([]);
  });

  it.each<[string, PdfMode, () => void]>([
    ['the capture rejects', 'all', () => vi.mocked(captureCanvas).mockRejectedValueOnce(new Error('capture broke'))],
    ['the capture rejects in active mode', 'active', () => vi.mocked(captureCanvas).mockRejectedValueOnce(new Error('capture broke'))],
    ['the fit throws', 'all', () => flow.fitView.mockRejectedValueOnce(new Error('fit broke'))],
    ['the write fails', 'all', () => fake.dialogAnswers.save.push('/nowhere/folder/x.pdf')],
  ])('when %s the view is put back and the error passed on', async (_name, mode, breakIt) => {
    breakIt();
    const error = await run(mode);
    expect(error).toBeTruthy();
    expectViewAsBefore();
    expect(flow.setViewport).toHaveBeenLastCalledWith(VIEWPORT, { duration: 0 });
    expect(pdfFiles()).toEqual([]);
    expect(useAppStore.getState().toastMessage).toBeNull();
  });
});
