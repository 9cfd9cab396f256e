// Steps the export suite and the export benchmark share: a netlist through the
// upload and mapping screens, and the two exports chosen from the Export menu
// and driven through their native dialogs.
import { existsSync, statSync } from 'node:fs';
import { chooseMenu } from './shellSteps.mjs';
import {
  WINDOW_TITLE, dismissDialog, findWindow, pasteIntoChooser, waitFor, waitForDialog, waitForNoWindow,
} from './webdriver.mjs';

const elementId = (ref) => (ref ? Object.values(ref)[0] : null);

export function findButton(session, text, { timeoutMs = 15000 } = {}) {
  return waitFor(
    async () =>
      elementId(
        await session.execute(
          `return [...document.querySelectorAll('button')].find((b) => !b.disabled
             && (b.textContent.trim() === arguments[0] || [...b.children].some((c) => c.textContent.trim() === arguments[0]))) || null`,
          [text],
        ),
      ),
    { what: `the button "${text}"`, timeoutMs },
  );
}

/** Browse Files → the CSV → Generate Diagram (and Proceed when rows were left out); waits for the connectors. */
export async function loadNetlist({ display, session }, csvPath, { timeoutMs = 120000 } = {}) {
  const main = await findWindow(display, WINDOW_TITLE);
  await session.click(await findButton(session, 'Browse Files'));
  await pasteIntoChooser(display, await waitForDialog(display, main), csvPath);
  await session.click(await findButton(session, 'Generate Diagram', { timeoutMs }));
  await waitFor(
    async () => {
      const proceed = elementId(
        await session.execute("return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Proceed & Generate') || null"),
      );
      if (proceed) await session.click(proceed);
      return session.execute("return document.querySelectorAll('.react-flow__node').length > 0");
    },
    { what: 'the diagram', timeoutMs },
  );
}

/** Waits until a file exists and its size has stopped changing. */
export async function waitForFile(path, { timeoutMs = 60000 } = {}) {
  let last = -1;
  return waitFor(
    () => {
      if (!existsSync(path)) return false;
      const size = statSync(path).size;
      const settled = size > 0 && size === last;
      last = size;
      return settled && size;
    },
    { what: `the file ${path}`, timeoutMs, intervalMs: 200 },
  );
}

/** Answers the save dialog that the program has opened with a path. */
export async function answerSaveDialog(display, path) {
  await pasteIntoChooser(display, await programDialog(display), path, { locationBar: false });
}

// A capture of a large harness takes minutes on a busy two-core machine.
const EXPORT_LIMIT_MS = 600000;

/** The dialog the program opens next; a capture of a large harness can take a while. */
export async function programDialog(display) {
  const main = await findWindow(display, WINDOW_TITLE);
  return waitFor(() => waitForDialog(display, main).catch(() => null), { what: 'the dialog', timeoutMs: EXPORT_LIMIT_MS });
}

/** Cancels the save dialog that the program has opened. */
export async function cancelSaveDialog(display) {
  await dismissDialog(display, await programDialog(display), 'Escape');
}

/** Answers "Export Complete" with Cancel, so nothing is opened. */
export async function declineOpening(display) {
  const box = await waitFor(() => findWindow(display, 'Export Complete').catch(() => null), {
    what: 'the Export Complete box', timeoutMs: EXPORT_LIMIT_MS,
  });
  await dismissDialog(display, box, 'Escape');
  await waitForNoWindow(display, 'Export Complete');
}

/** Export > Export Build PDF, then a mode ("Full Harness (All Data)" or "Active Screen"). */
export async function startPdfExport(session, title) {
  await chooseMenu(session, 'Export', 'Export Build PDF');
  await session.click(await findButton(session, title));
}

/** Export > Export Web Viewer. */
export async function startViewerExport(session) {
  await chooseMenu(session, 'Export', 'Export Web Viewer');
}

/** The page's measures of the exports since the last call, in ms, by step (pdf-capture, viewer-write, …). */
export function exportMeasures(session) {
  return session.execute(`
    const out = {};
    for (const m of performance.getEntriesByType('measure')) if (m.name.startsWith('quarnel-')) out[m.name.slice(8)] = m.duration;
    performance.clearMeasures();
    return out;`);
}
