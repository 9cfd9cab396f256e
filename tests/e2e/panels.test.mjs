// The visualizer's panels in the real window: a generated netlist goes through
// the upload and mapping screens; typing a designator into the search box fits
// the diagram to that connector, and selecting a connector lists its rows in
// the Data Panel.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { elementId, findByText as findText } from './shellSteps.mjs';
import {
  WINDOW_TITLE, findWindow, openProgramForSuite, pasteIntoChooser, waitFor, waitForDialog,
} from './webdriver.mjs';

const HEADERS = ['ID', 'From_ID', 'From_Description', 'From_Connector_PN', 'From_Cavity', 'To_ID', 'To_Description',
  'To_Connector_PN', 'To_Cavity', 'Signal_Name', 'Signal_Type', 'Wire_color', 'Wire_gauge'];
const TYPES = ['POWER', 'CAN', 'SIGNAL', 'GROUND'];
const COLOURS = ['RD', 'BK', 'WH', 'GN'];

/** 300 wires from 12 control connectors J1..J12 out to 30 devices P1..P30. */
function generatedNetlist() {
  const nextCavity = new Map();
  const cavity = (id) => {
    const n = (nextCavity.get(id) ?? 0) + 1;
    nextCavity.set(id, n);
    return String(n);
  };
  const end = (id) => [id, `CONNECTOR ${id}`, `PN-${id}`, cavity(id)];
  const rows = [];
  for (let i = 0; i < 300; i++) {
    const from = `J${1 + (i % 12)}`;
    const to = `P${1 + ((i * 7) % 30)}`;
    rows.push([`W${String(i + 1).padStart(3, '0')}`, ...end(from), ...end(to), `NET_${i}`, TYPES[i % 4], COLOURS[i % 4], '0.5']);
  }
  return rows;
}

const ROWS = generatedNetlist();
let program;
let display;
let session;

before(async () => {
  program = await openProgramForSuite();
  ({ display, session } = program);
});

after(() => program?.close());

const findByText = (selector, text) => findText(session, selector, text);

/** The centre of a connector relative to the canvas's centre, in window pixels. */
function offsetFromCentre(id) {
  return session.execute(
    `const node = document.querySelector('.react-flow__node[data-id="' + arguments[0] + '"]');
     const pane = document.querySelector('.react-flow').getBoundingClientRect();
     if (!node) return null;
     const r = node.getBoundingClientRect();
     return { dx: r.left + r.width / 2 - (pane.left + pane.width / 2), dy: r.top + r.height / 2 - (pane.top + pane.height / 2) };`,
    [id],
  );
}

const searchText = () => session.execute("return document.getElementById('search-input').value");

/** Types a designator into an empty search box and waits until the view has come to rest on it. */
async function searchAndWait(id) {
  // A test that stopped before its clear leaves its text, which this one's would add to.
  if ((await searchText()) !== '') {
    await session.click(elementId(await session.execute("return document.querySelector('[aria-label=\"Clear search\"]')")));
    await waitFor(async () => (await searchText()) === '', { what: 'the search box emptied' });
  }
  const input = elementId(await session.execute("return document.getElementById('search-input')"));
  await session.request('POST', `/element/${input}/value`, { text: id });
  // A loaded machine delays the fit's timer and slows its animation.
  let last;
  try {
    return await waitFor(async () => {
      last = await offsetFromCentre(id);
      return last && Math.abs(last.dx) < 4 && Math.abs(last.dy) < 4 && last;
    }, { what: `the view to centre on ${id}` });
  } catch (e) {
    throw new Error(`${e.message} (searched for "${await searchText()}", last ${JSON.stringify(last)} px from the centre)`);
  }
}

test('a generated harness reaches the visualizer with both panels', async () => {
  const folder = join(display.home, 'Documents');
  mkdirSync(folder, { recursive: true });
  const file = join(folder, 'generated_harness.csv');
  writeFileSync(file, [HEADERS, ...ROWS].map((r) => r.join(',')).join('\n') + '\n');

  const mainWindow = await findWindow(display, WINDOW_TITLE);
  await session.click(await findByText('button', 'Browse Files'));
  await pasteIntoChooser(display, await waitForDialog(display, mainWindow), file);
  await session.click(await findByText('button', 'Generate Diagram'));

  await waitFor(() => session.execute("return document.querySelectorAll('.react-flow__node').length === 42"), {
    what: 'the 42 connectors on the canvas',
  });
  assert.ok(await session.execute("return document.getElementById('search-input') !== null"));
  assert.equal(await session.execute("return document.querySelector('table') === null"), true, 'no Data Panel without a selection');

  // Expand and Collapse: each sub-text keeps to one line, so both labels stand level.
  const labels = await session.execute(
    `return [...document.querySelectorAll('button')].filter((b) => /^(Expand|Collapse)\\(/.test(b.textContent)).map((b) => {
       const [text, sub] = b.querySelectorAll('span span');
       return { top: text.getBoundingClientRect().top, subLines: sub.getClientRects().length, subHeight: sub.getBoundingClientRect().height,
                lineHeight: parseFloat(getComputedStyle(sub).fontSize) * 1.5 };
     });`,
  );
  assert.equal(labels.length, 2);
  assert.equal(labels[0].top, labels[1].top, 'Expand and Collapse stand level');
  for (const l of labels) assert.ok(l.subHeight < l.lineHeight, `a sub-text of ${l.subHeight}px is one line`);
});

test('typing a designator into the search box fits the diagram to it', async () => {
  // No wait for the canvas's first fit: a search made before the library has measured
  // the cards must still end on its connector.
  await waitFor(async () => (await offsetFromCentre('P7')) !== null, { what: 'P7 on the canvas' });
  const before = await offsetFromCentre('P7');
  assert.ok(Math.abs(before.dx) > 20 || Math.abs(before.dy) > 20, 'P7 starts away from the centre');
  await searchAndWait('P7');
  assert.equal(await searchText(), 'P7');
  // The fit zooms in on the one connector: it now fills a good part of the canvas.
  const share = await session.execute(
    `const n = document.querySelector('.react-flow__node[data-id="P7"]').getBoundingClientRect();
     const p = document.querySelector('.react-flow').getBoundingClientRect();
     return n.height / p.height;`,
  );
  assert.ok(share > 0.1, `P7 takes ${share} of the canvas height`);

  await session.click(await waitFor(() => session.execute("return document.querySelector('[aria-label=\"Clear search\"]')").then(elementId), {
    what: 'the clear button',
  }));
  assert.equal(await searchText(), '');
});

test('selecting a connector lists its rows in the Data Panel', async () => {
  const expected = ROWS.filter((r) => r[1] === 'J3' || r[5] === 'J3').length;
  await searchAndWait('J3');
  const title = await waitFor(
    async () =>
      elementId(
        await session.execute(
          `const node = document.querySelector('.react-flow__node[data-id="J3"]');
           return node && [...node.querySelectorAll('div')].find((d) => d.textContent.trim() === 'J3') || null;`,
        ),
      ),
    { what: 'the title of J3' },
  );
  await session.click(title);

  const summary = `1 items selected (${expected} rows found)`;
  await findByText('span', summary);
  const table = await session.execute(
    `const heads = [...document.querySelectorAll('thead th')].map((th) => th.firstChild.textContent);
     const rows = [...document.querySelectorAll('tbody tr')].map((tr) => [...tr.children].map((td) => td.textContent));
     return { heads, rows };`,
  );
  assert.deepEqual(table.heads.slice(0, 2), ['ID', 'From_ID']);
  assert.equal(table.rows.length, expected);
  const from = table.heads.indexOf('From_ID');
  const to = table.heads.indexOf('To_ID');
  assert.ok(table.rows.every((r) => r[from] === 'J3' || r[to] === 'J3'));

  // Both panels float over the canvas: it keeps its size while the strip covers its bottom edge.
  const boxes = await session.execute(
    `const box = (el) => { const r = el.getBoundingClientRect(); return { top: r.top, bottom: r.bottom, left: r.left, right: r.right }; };
     return { canvas: box(document.querySelector('.react-flow')), strip: box(document.querySelector('table').closest('.z-20')),
              side: box(document.getElementById('search-input').closest('.z-20')), height: window.innerHeight, width: window.innerWidth };`,
  );
  assert.equal(boxes.strip.bottom, boxes.height);
  assert.deepEqual([boxes.strip.left, boxes.strip.right], [0, boxes.width]);
  assert.ok(boxes.strip.top < boxes.canvas.bottom && boxes.canvas.bottom === boxes.height);
  assert.ok(boxes.side.left > boxes.canvas.left && boxes.side.top > boxes.canvas.top);
});
