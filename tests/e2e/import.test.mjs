// From Browse Files to the generated graph in the real program: the native
// open dialog answered with xdotool, the proposed mapping, Generate Diagram.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import XLSX from 'xlsx';
import {
  Session, WINDOW_TITLE, endProgram, findWindow, pasteIntoChooser, programPath, startDisplay, startDriver, waitFor,
  waitForDialog,
} from './webdriver.mjs';

const HEADERS = ['Wire ID', 'From', 'From Pin', 'To', 'To Pin', 'Wire Color', 'Gauge', 'Signal Type'];
const WIRES = [
  ['W1', 'J1', 1, 'J2', 'A', 'RED', 18, 'POWER'],
  ['W2', 'J1', 2, 'J2', 'B', 'BLK', 20, 'GROUND'],
  ['W3', 'J1', 3, 'SP1', '', 'WHT', 20, 'SIGNAL'],
];
let display;
let driver;
let folder;

before(async () => {
  display = await startDisplay();
  driver = await startDriver(display);
  folder = join(display.home, 'netlists');
  mkdirSync(folder, { recursive: true });
});

after(async () => {
  await driver?.close();
  await display?.close();
});

/** A fresh program on the upload screen. */
async function startProgram() {
  const session = await Session.start(driver);
  await session.waitForLoad();
  await waitFor(() => session.execute("return document.querySelector('[data-phase]')?.dataset.phase === 'UPLOAD'"), {
    what: 'the upload screen',
  });
  return session;
}

const end = (session) => endProgram(display, session);

async function clickButton(session, text) {
  const element = await session.request('POST', '/element', { using: 'xpath', value: `//button[normalize-space(.)='${text}']` });
  await session.click(Object.values(element)[0]);
}

/** Browse Files, then the path pasted into the dialog's location bar. */
async function browseTo(session, path) {
  const main = await findWindow(display, WINDOW_TITLE);
  await clickButton(session, 'Browse Files');
  await pasteIntoChooser(display, await waitForDialog(display, main), path);
}

function mappingShown(session) {
  return session.execute(
    "return Object.fromEntries([...document.querySelectorAll('select[aria-label]')].map((s) => [s.getAttribute('aria-label'), s.value]))",
  );
}

const PROPOSED = {
  'Wire/Circuit ID': 'Wire ID',
  'FROM Unique ID / Designator': 'From',
  'TO Unique ID / Designator': 'To',
  'Wire Color': 'Wire Color',
  'Wire Size': 'Gauge',
  'Signal Type': 'Signal Type',
  'FROM Pin/Cavity': 'From Pin',
  'TO Pin/Cavity': 'To Pin',
};

/** `proposed`: the mapping screen's choices beyond PROPOSED; `check`: run on the drawn diagram. */
async function importAndGenerate(path, { proposed = {}, check } = {}) {
  const session = await startProgram();
  try {
    await browseTo(session, path);
    await waitFor(() => session.execute("return document.querySelector('[data-phase]')?.dataset.phase === 'SANITIZE'"), {
      what: 'the mapping screen',
    });
    const mapping = await mappingShown(session);
    assert.deepEqual(Object.fromEntries(Object.entries(mapping).filter(([, header]) => header !== '')), { ...PROPOSED, ...proposed });
    await clickButton(session, 'Generate Diagram');
    await waitFor(() => session.execute("return document.querySelector('[data-phase]')?.dataset.phase === 'VISUALIZER'"), {
      what: 'the visualizer',
    });
    // J1, J2 and the splice point SP1.
    const nodes = await waitFor(
      () => session.execute("return [...document.querySelectorAll('.react-flow__node')].map((n) => n.dataset.id).sort().join(',') || null"),
      { what: 'the connectors on the canvas' },
    );
    assert.equal(nodes, 'J1,J2,SP1');
    await check?.(session);
  } finally {
    await end(session);
  }
}

test('a CSV netlist goes from Browse Files through the proposed mapping to the visualizer', async () => {
  const path = join(folder, 'harness.csv');
  writeFileSync(path, [HEADERS, ...WIRES].map((record) => record.join(',')).join('\n') + '\n');
  await importAndGenerate(path);
});

function writeWorkbook(path, records) {
  const sheet = XLSX.utils.aoa_to_sheet(records);
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, sheet, 'Wires');
  writeFileSync(path, XLSX.write(book, { type: 'buffer', bookType: 'xlsx', bookSST: true }));
}

test('an XLSX netlist with numbers reaches the visualizer the same way', async () => {
  const path = join(folder, 'harness.xlsx');
  writeWorkbook(path, [HEADERS, ...WIRES]);
  await importAndGenerate(path);
});

test('title lines above the header: the same netlist under a title and a date imports the same way, CSV and XLSX', async () => {
  const title = [['Harness XY-400 wire list'], ['2024-05-01']];
  const csv = join(folder, 'titled.csv');
  writeFileSync(csv, [...title, HEADERS, ...WIRES].map((record) => record.join(',')).join('\n') + '\n');
  await importAndGenerate(csv);
  const xlsx = join(folder, 'titled.xlsx');
  writeWorkbook(xlsx, [...title, HEADERS, ...WIRES]);
  await importAndGenerate(xlsx);
});

test('a workbook whose sheet inflates to 1.4 GiB of white space while claiming 1,000 bytes is refused with its text', async () => {
  const claiming = join(folder, 'bomb.xlsx');
  execFileSync(join(dirname(programPath()), 'bench', 'sheet', 'bomb_workbook'), [claiming, join(folder, 'honest.xlsx')]);
  const session = await startProgram();
  try {
    const started = performance.now();
    await browseTo(session, claiming);
    const text = await waitFor(() => session.execute("return document.querySelector('[role=alert]')?.textContent ?? null"), {
      what: 'the error text',
    });
    console.log(`# bomb refused in the window ${Math.round(performance.now() - started)} ms after Browse Files`);
    assert.equal(
      text,
      "Failed to parse file. Zip error: 'xl/worksheets/sheet1.xml' inflates beyond the 1000 bytes its directory entry declares",
    );
    assert.equal(await session.execute("return document.querySelector('[data-phase]').dataset.phase"), 'UPLOAD');
  } finally {
    await end(session);
  }
});

test('an XLSX netlist whose part numbers are stored as numbers imports with them', async () => {
  const path = join(folder, 'numeric_part_numbers.xlsx');
  writeWorkbook(path, [[...HEADERS, 'From PN'], ...WIRES.map((wire) => [...wire, 1897016])]);
  await importAndGenerate(path, {
    proposed: { 'FROM Part Number': 'From PN' },
    check: async (session) => {
      const card = await session.execute("return document.querySelector('.react-flow__node[data-id=\"J1\"]').textContent");
      assert.match(card, /1897016/);
    },
  });
});

test('a file with an unsupported extension shows its error and stays on the upload screen', async () => {
  const path = join(folder, 'harness.txt');
  writeFileSync(path, 'Wire ID,From,To\nW1,J1,J2\n');
  const session = await startProgram();
  try {
    await browseTo(session, path);
    const text = await waitFor(() => session.execute("return document.querySelector('[role=alert]')?.textContent ?? null"), {
      what: 'the error text',
    });
    assert.equal(text, 'Failed to parse file. Unsupported file extension: txt');
    assert.equal(await session.execute("return document.querySelector('[data-phase]').dataset.phase"), 'UPLOAD');
  } finally {
    await end(session);
  }
});

test('splitting combined FROM and TO columns keeps a no-connect N.C. whole: no phantom connector', async () => {
  const path = join(folder, 'combined.csv');
  const records = [['Wire', 'From', 'To'], ['W1', 'J1.1', 'J2.1'], ['W2', 'J1.2', 'J2.2'], ['W3', 'J1.3', 'N.C.'], ['W4', 'J2.3', 'J1.4']];
  writeFileSync(path, records.map((record) => record.join(',')).join('\n') + '\n');
  const session = await startProgram();
  try {
    await browseTo(session, path);
    for (const column of ['From', 'To']) {
      await waitFor(() => session.execute(`return document.querySelector('[data-offer="${column}"] button') !== null`), {
        what: `the offer to split ${column}`,
      });
      await session.click(await session.findElement(`[data-offer="${column}"] button`));
      await waitFor(() => session.execute(`return document.querySelector('[data-applied="${column}"]') !== null`), {
        what: `${column} split`,
      });
    }
    await clickButton(session, 'Generate Diagram');
    const nodes = await waitFor(
      () => session.execute("return [...document.querySelectorAll('.react-flow__node')].map((n) => n.dataset.id).sort().join(',') || null"),
      { what: 'the connectors on the canvas' },
    );
    assert.equal(nodes, 'J1,J2');
  } finally {
    await end(session);
  }
});
