// After Generate the diagram is in view, also when an earlier fit request is
// still on record: a long session (a search in one harness, Edit Data Mapping
// or a failed import, then File > New Project, then another harness imported
// and generated) through the real menus, buttons, keys and file dialog of the
// program's window. The search's fit names connectors the next harness lacks.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { openProgramForSuite, waitFor } from './webdriver.mjs';
import { answerDialog, chooseMenu, clickText, elementId, importNetlist, screenshot, waitForPhase } from './shellSteps.mjs';

const CONNECTORS = 160;
const WIRES = 1200;
// Long enough for a fit's 50 ms delay and its 800 ms animation.
const STILL_MS = 1500;

/** A seeded netlist: connectors named `prefix` and a number, joined by wires on numbered pins. */
function netlistCsv(prefix) {
  let seed = 7;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const lines = ['Wire ID,From,From Pin,To,To Pin,Wire Color,Gauge,Signal Type'];
  const colours = ['RED', 'BLK', 'WHT', 'GRN', 'BLU'];
  const types = ['POWER', 'GROUND', 'SIGNAL', 'CAN'];
  for (let w = 1; w <= WIRES; w++) {
    const from = next(CONNECTORS) + 1;
    const to = ((from + next(CONNECTORS - 1)) % CONNECTORS) + 1;
    lines.push(`W${w},${prefix}${from},${next(12) + 1},${prefix}${to},${next(12) + 1},${colours[next(5)]},${18 + 2 * next(3)},${types[next(4)]}`);
  }
  return `${lines.join('\n')}\n`;
}

let program;
let session;
let display;
let netlistJ;
let netlistK;
let headerOnly;

before(async () => {
  program = await openProgramForSuite();
  ({ session, display } = program);
  const folder = join(display.home, 'nets');
  mkdirSync(folder, { recursive: true });
  netlistJ = join(folder, 'fit_j.csv');
  writeFileSync(netlistJ, netlistCsv('J'));
  netlistK = join(folder, 'fit_k.csv');
  writeFileSync(netlistK, netlistCsv('K'));
  headerOnly = join(folder, 'header_only.csv');
  writeFileSync(headerOnly, 'Wire ID,From,From Pin,To,To Pin\n');
});

after(() => program?.close());

/**
 * The view's transform, and the drawn cards' box against the canvas's box, in window pixels;
 * null until the library has measured every card (it hides them till then), before its first fit.
 */
const viewState = () =>
  session.execute(`
    const flow = document.querySelector('.react-flow');
    const viewport = document.querySelector('.react-flow__viewport');
    const nodes = [...document.querySelectorAll('.react-flow__node')];
    if (!flow || !viewport || nodes.length === 0 || nodes.some((n) => n.style.visibility === 'hidden')) return null;
    const cards = nodes.map((n) => n.getBoundingClientRect());
    const f = flow.getBoundingClientRect();
    const box = {
      left: Math.min(...cards.map((r) => r.left)), top: Math.min(...cards.map((r) => r.top)),
      right: Math.max(...cards.map((r) => r.right)), bottom: Math.max(...cards.map((r) => r.bottom)),
    };
    const inView = cards.filter((r) => r.width > 0 && r.right > f.left && r.left < f.right && r.bottom > f.top && r.top < f.bottom).length;
    return { transform: viewport.style.transform, cards: cards.length, inView, flow: { left: f.left, top: f.top, right: f.right, bottom: f.bottom }, box };`);

/** Waits until the view has not moved for STILL_MS; its last state. */
async function settledView() {
  let last = null;
  let since = 0;
  return waitFor(
    async () => {
      const state = await viewState();
      const now = Date.now();
      if (!state || state.transform !== last?.transform) {
        last = state;
        since = now;
        return false;
      }
      return now - since >= STILL_MS && state;
    },
    { what: 'the view at rest', timeoutMs: 120000, intervalMs: 100 },
  );
}

async function assertWholeDiagramInView(name) {
  const view = await settledView();
  await screenshot(session, name);
  assert.doesNotMatch(view.transform, /scale\(2\)/, `the view fits no card: ${view.transform}`);
  assert.equal(view.inView, view.cards, `every card on screen (${view.inView} of ${view.cards}, ${view.transform})`);
  const slack = 2;
  assert.ok(view.box.left >= view.flow.left - slack && view.box.right <= view.flow.right + slack, `cards across ${JSON.stringify(view.box)} in ${JSON.stringify(view.flow)}`);
  assert.ok(view.box.top >= view.flow.top - slack && view.box.bottom <= view.flow.bottom + slack, `cards down ${JSON.stringify(view.box)} in ${JSON.stringify(view.flow)}`);
}

/** A search typed into the side panel's box: its fit request names the connectors it finds. */
async function search(text) {
  const box = elementId(await session.execute("return document.getElementById('search-input')"));
  await session.request('POST', `/element/${box}/value`, { text });
  await waitFor(() => session.execute("return document.getElementById('search-input').value === arguments[0]", [text]), { what: 'the search typed' });
  await settledView();
}

test('a new harness generated after a search, Edit Data Mapping and File > New Project is wholly in view', async () => {
  await importNetlist(session, display, netlistJ, { timeoutMs: 120000 });
  await assertWholeDiagramInView('fit-first-generate.png');
  await search('J12');

  await chooseMenu(session, 'Tools', 'Edit Data Mapping');
  await waitForPhase(session, 'SANITIZE');
  await chooseMenu(session, 'File', 'New Project');
  await waitForPhase(session, 'UPLOAD');
  await importNetlist(session, display, netlistK, { timeoutMs: 120000 });
  await assertWholeDiagramInView('fit-after-edit-mapping-new-project.png');
});

test('a new harness generated after a search, a failed import and File > New Project is wholly in view', async () => {
  await search('K12');
  await chooseMenu(session, 'File', 'New Project');
  await waitForPhase(session, 'UPLOAD');
  await clickText(session, 'button', 'Browse Files');
  await answerDialog(display, headerOnly);
  await waitFor(
    () => session.execute("return document.querySelector('[role=alert]')?.textContent === 'No data found in the spreadsheet.'"),
    { what: 'the failed import', timeoutMs: 60000 },
  );
  await chooseMenu(session, 'File', 'New Project');
  await waitForPhase(session, 'UPLOAD');
  await importNetlist(session, display, netlistJ, { timeoutMs: 120000 });
  await assertWholeDiagramInView('fit-after-failed-import-new-project.png');
});
