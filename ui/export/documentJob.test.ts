// The build document made in a worker against the one made on the page: the
// same file, and every way the worker can fail ends in that file or in the
// failure's own text. The worker here runs its real module code in this
// thread, its messages cloned as a worker's are.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { startDocument } from './documentJob';
import type { DocumentWorkerScope, FromDocumentWorker, ToDocumentWorker } from './documentWorkerMessages';
import { serveDocuments } from './documentWorkerScope';
import * as libs from './exportLibraries';
import { loadPdfFonts } from './pdfFont';
import type { TableDocumentInput } from './pdfDocument';
import { encodePixels } from './pictureStream';

const input: TableDocumentInput = {
  dark: true,
  columns: ['ID', 'Note'],
  body: Array.from({ length: 120 }, (_, i) => [`W${i + 1}`, i === 5 ? 'Ω µ Привет' : `row ${i + 1}`]),
  base: 'Loom',
};
const picture = await encodePixels(new Uint8Array(4 * 6).fill(90), 3, 2);

const latin1 = (bytes: Uint8Array) => Buffer.from(bytes).toString('latin1');
/** The file without what differs between two writings: the creation date and the file id. */
const undated = (bytes: Uint8Array) => latin1(bytes).replace(/\/CreationDate \(D:[^)]*\)/, '').replace(/\/ID \[[^\]]*\]/, '');

const turn = () => new Promise((resolve) => setTimeout(resolve, 0));

/** A worker whose scope runs here; `serve` false: one whose script never runs (as a worker that cannot load). */
class InThreadWorker {
  onmessage: ((event: MessageEvent<FromDocumentWorker>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  onmessageerror: (() => void) | null = null;
  terminated = false;
  received: ToDocumentWorker[] = [];
  private scope: DocumentWorkerScope = {
    onmessage: null,
    postMessage: (message) => {
      const data = structuredClone(message);
      void turn().then(() => !this.terminated && this.onmessage?.({ data } as MessageEvent<FromDocumentWorker>));
    },
  };
  constructor(serve = true) {
    if (serve) serveDocuments(this.scope, libs);
  }
  postMessage(message: ToDocumentWorker) {
    const data = structuredClone(message);
    this.received.push(data);
    void turn().then(() => !this.terminated && this.scope.onmessage?.({ data } as MessageEvent<ToDocumentWorker>));
  }
  terminate() {
    this.terminated = true;
  }
  fail(message: string) {
    this.onerror?.({ message } as ErrorEvent);
  }
}

const asWorker = (w: InThreadWorker) => w as unknown as Worker;

async function onPageFile(of: TableDocumentInput = input) {
  return startDocument(libs, null, of, loadPdfFonts()).file(picture);
}

afterEach(() => vi.useRealTimers());

describe('startDocument in a worker', () => {
  it('makes the file the page makes, byte for byte but for its date and id, then ends the worker', async () => {
    const worker = new InThreadWorker();
    const job = startDocument(libs, asWorker(worker), input, loadPdfFonts());
    // The table is asked for at once, before any picture.
    await vi.waitFor(() => expect(worker.received.map((m) => m.kind)).toEqual(['table']));
    const bytes = await job.file(picture);
    expect(undated(bytes)).toBe(undated(await onPageFile()));
    expect(worker.terminated).toBe(true);
    expect(performance.getEntriesByName('quarnel-pdf-table').length).toBeGreaterThan(0);
  });

  it('makes a picture-only document when there are no rows', async () => {
    const empty = { ...input, body: [] };
    const bytes = await startDocument(libs, asWorker(new InThreadWorker()), empty, loadPdfFonts()).file(picture);
    expect(undated(bytes)).toBe(undated(await onPageFile(empty)));
  });

  it.each<[string, (worker: InThreadWorker) => void]>([
    ['fails to load before the picture comes', (w) => w.fail('')],
    ['fails while it makes the table', (w) => void turn().then(() => w.fail('Out of memory'))],
  ])('that %s leaves the page to make the same file', async (_name, breakIt) => {
    const worker = new InThreadWorker();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const job = startDocument(libs, asWorker(worker), input, loadPdfFonts());
    breakIt(worker);
    await turn();
    const bytes = await job.file(picture);
    expect(undated(bytes)).toBe(undated(await onPageFile()));
    expect(worker.terminated).toBe(true);
    expect(warn).toHaveBeenCalledTimes(1);
  });

  it('that fails after the picture was handed over still gives the file', async () => {
    const worker = new InThreadWorker(false);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const job = startDocument(libs, asWorker(worker), input, loadPdfFonts());
    const file = job.file(picture);
    worker.fail('Script error.');
    expect(undated(await file)).toBe(undated(await onPageFile()));
  });

  it('that never starts is given up after its limit and the page makes the file', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const worker = new InThreadWorker(false);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const job = startDocument(libs, asWorker(worker), input, loadPdfFonts());
    const file = job.file(picture);
    vi.runOnlyPendingTimers();
    vi.useRealTimers();
    expect(worker.terminated).toBe(true);
    expect(performance.getEntriesByName('quarnel-pdf-worker-fallback').at(-1)).toMatchObject({ detail: expect.stringContaining('did not start') });
    expect(undated(await file)).toBe(undated(await onPageFile()));
  });

  it("passes on the document's own failure with its text", async () => {
    const notFonts = () => Promise.resolve<[string, string]>(['bm90IGEgZm9udA==', 'bm90IGEgZm9udA==']);
    const failure = (job: ReturnType<typeof startDocument>) => job.file(picture).then(() => null, (e: unknown) => e as Error);
    const worker = new InThreadWorker();
    const error = await failure(startDocument(libs, asWorker(worker), input, notFonts()));
    const onPage = await failure(startDocument(libs, null, input, notFonts()));
    expect(error).toBeInstanceOf(Error);
    expect(error?.message).toBe(onPage?.message);
    expect(worker.terminated).toBe(true);
  });

  it('stops the worker at once on cancel and gives nothing after', async () => {
    const worker = new InThreadWorker();
    const job = startDocument(libs, asWorker(worker), input, loadPdfFonts());
    await vi.waitFor(() => expect(worker.received).toHaveLength(1));
    job.cancel();
    expect(worker.terminated).toBe(true);
    const settled = vi.fn();
    job.file(picture).then(settled, settled);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(settled).not.toHaveBeenCalled();
  });
});
