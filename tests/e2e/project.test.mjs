// Projects in the real window: the example workspace written at the first
// start and left alone at the next, Browse starting in its Input folder, a
// project saved and opened again through the File menu and the native
// dialogs, a bill of materials exported and opened with the default program
// for .csv, and a changed netlist re-imported, each through the program's own
// menus, buttons, pointer and dialogs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  Session, WINDOW_TITLE, dismissDialog, endProgram, findWindow, pasteIntoChooser, programPath, startDisplay, startDriver, waitFor, waitForDialog,
  waitForNoWindow,
} from './webdriver.mjs';
import { chooseMenu } from './shellSteps.mjs';

const examples = join(dirname(fileURLToPath(import.meta.url)), '../../ui/workspace/examples');
const shipped = (name) => readFileSync(join(examples, name));
const shots = join(dirname(programPath()), 'e2e-screenshots');

let display;
let driver;
let session;
let workspace;
let documents;
let opened;

before(async () => {
  display = await startDisplay();
  driver = await startDriver(display);
  documents = join(display.home, 'Documents');
  workspace = join(documents, 'Quarnel_Example_Project');
  mkdirSync(shots, { recursive: true });
  // The default program for .csv: records the file it was asked to open.
  opened = join(display.home, 'opened.txt');
  const recorder = join(display.home, 'record-open');
  writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$@" >> '${opened}'\n`);
  chmodSync(recorder, 0o755);
  const applications = join(display.home, '.local/share/applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(join(applications, 'record-open.desktop'),
    `[Desktop Entry]\nType=Application\nName=Record Open\nExec=${recorder} %f\nMimeType=text/csv;\nNoDisplay=true\n`);
  writeFileSync(join(display.home, '.config/mimeapps.list'), '[Default Applications]\ntext/csv=record-open.desktop\n');
});

after(async () => {
  if (session) await endProgram(display, session).catch(() => {});
  await driver?.close();
  await display?.close();
});

async function startProgram() {
  const started = await Session.start(driver);
  await started.waitForLoad();
  await waitFor(() => started.execute("return document.querySelector('[data-phase]') !== null"), { what: 'the start screen' });
  return started;
}

const page = (script, args = []) => session.execute(script, args);
const phase = () => page("return document.querySelector('[data-phase]')?.dataset.phase");
const remembered = (key) => page('return localStorage.getItem(arguments[0])', [key]);
/** Where each drawn connector stands, read from the canvas: id → {x, y}. */
const positions = () =>
  page(`return Object.fromEntries([...document.querySelectorAll('.react-flow__node')].map((n) => {
    const [, x, y] = /translate\\(([-\\d.e]+)px, *([-\\d.e]+)px\\)/.exec(n.style.transform);
    return [n.dataset.id, { x: Number(x), y: Number(y) }];
  }))`);

function assertSamePositions(actual, expected) {
  for (const [id, { x, y }] of Object.entries(expected)) {
    assert.ok(actual[id], id);
    assert.ok(Math.abs(actual[id].x - x) < 0.01 && Math.abs(actual[id].y - y) < 0.01, `${id}: ${JSON.stringify(actual[id])} is not ${JSON.stringify({ x, y })}`);
  }
}

/** Drags a connector by its card with the pointer, as a user moves it; waits until it has moved. */
async function dragConnector(id, dx, dy) {
  const before = (await positions())[id];
  const grab = await page(`const card = document.querySelector('.react-flow__node[data-id="' + arguments[0] + '"]');
    const r = card.getBoundingClientRect();
    for (const [fx, fy] of [[0.5, 0.1], [0.3, 0.1], [0.5, 0.5], [0.2, 0.3]]) {
      const x = r.left + r.width * fx, y = r.top + r.height * fy;
      const hit = document.elementFromPoint(x, y);
      if (hit && hit.closest('.react-flow__node') === card && !hit.closest('button')) return { x: Math.round(x), y: Math.round(y) };
    }
    return null;`, [id]);
  assert.ok(grab, `a free point on ${id}`);
  const move = (x, y, duration) => ({ type: 'pointerMove', duration, origin: 'viewport', x: Math.round(x), y: Math.round(y) });
  await session.request('POST', '/actions', {
    actions: [{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [move(grab.x, grab.y, 0), { type: 'pointerDown', button: 0 }, move(grab.x + 8, grab.y + 4, 50),
        move(grab.x + dx / 2, grab.y + dy / 2, 150), move(grab.x + dx, grab.y + dy, 150), { type: 'pointerUp', button: 0 }],
    }],
  });
  await session.request('DELETE', '/actions');
  return waitFor(async () => {
    const now = (await positions())[id];
    return (now.x !== before.x || now.y !== before.y) && now;
  }, { what: `${id} moved` });
}

async function clickButton(text) {
  const ref = await waitFor(
    () => page('return [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0] && !b.disabled) || null', [text]),
    { what: `the button "${text}"` },
  );
  await session.click(Object.values(ref)[0]);
}

let lastDialog = null;
/** The next native dialog over the main window (not the one answered before). */
async function nextDialog() {
  const main = await findWindow(display, WINDOW_TITLE);
  const id = await waitFor(async () => {
    const found = await waitForDialog(display, main);
    return found !== lastDialog && found;
  }, { what: 'a new dialog' });
  lastDialog = id;
  return id;
}

/** Answers the next open dialog with a path. */
async function openInChooser(path) {
  await pasteIntoChooser(display, await nextDialog(), path);
}

async function screenshot(name) {
  writeFileSync(join(shots, name), await session.screenshot());
}

test('the first start writes the example workspace as shipped; the next start leaves a changed file alone', async () => {
  session = await startProgram();
  const places = [['Input/Example_Harness.csv', 'Example_Harness.csv'], ['Example_Project.qnl', 'Example_Project.qnl'], ['Exports/BOM_Report.csv', 'BOM_Report.csv']];
  await waitFor(() => places.every(([place]) => existsSync(join(workspace, place))), { what: 'the example files' });
  for (const [place, name] of places) assert.deepEqual(readFileSync(join(workspace, place)), shipped(name), place);
  // The folder is remembered after the files are written: on a busy machine, a while after.
  await waitFor(async () => (await remembered('quarnel-last-opened-folder')) === join(workspace, 'Input'), { what: 'the Input folder remembered' });

  // The shipped project holds the rows the host's own reader gives for the shipped netlist.
  const read = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.__QUARNEL__.invoke('parse_spreadsheet', { path: arguments[0] }).then((rows) => done(JSON.stringify(rows)), (e) => done(String(e)));`,
    [join(workspace, 'Input/Example_Harness.csv')],
  );
  assert.equal(read, JSON.stringify(JSON.parse(shipped('Example_Project.qnl')).appState.rawRows));

  await endProgram(display, session);
  writeFileSync(join(workspace, 'Input/Example_Harness.csv'), 'Wire ID,From,To\nmine,J1,J2\n');
  rmSync(join(workspace, 'Exports/BOM_Report.csv'));
  session = await startProgram();
  await waitFor(() => existsSync(join(workspace, 'Exports/BOM_Report.csv')), { what: 'the missing example written again' });
  assert.equal(readFileSync(join(workspace, 'Input/Example_Harness.csv'), 'utf8'), 'Wire ID,From,To\nmine,J1,J2\n');
  writeFileSync(join(workspace, 'Input/Example_Harness.csv'), shipped('Example_Harness.csv'));
});

test('Browse Files opens in the workspace Input folder', async () => {
  await clickButton('Browse Files');
  // A bare name is taken from the folder the dialog opened in.
  await pasteIntoChooser(display, await nextDialog(), 'Example_Harness.csv');
  await waitFor(async () => (await phase()) === 'SANITIZE', { what: 'the mapping screen' });
  assert.match(await page('return document.body.textContent'), /We found 20 columns/);
});

let savedPositions;
test('a project saved and opened through the native dialogs comes back with the same positions', async () => {
  await chooseMenu(session, 'File', 'Open...');
  await openInChooser(join(workspace, 'Example_Project.qnl'));
  await waitFor(() => page("return document.querySelectorAll('.react-flow__node').length === 11"), { what: 'the 11 connectors' });
  const moved = await dragConnector('JS100', 140, 70);
  savedPositions = await positions();
  // A search text beyond ASCII, with quotes, a backslash and JSON's own marks, is saved with the project.
  const search = 'Stecker µ–Ü "q" \\ {} [] ,:';
  const input = Object.values(await page("return document.getElementById('search-input')"))[0];
  await session.request('POST', `/element/${input}/value`, { text: search });
  await waitFor(() => page("return document.getElementById('search-input').value === arguments[0]", [search]), { what: 'the search text' });

  const saved = join(documents, 'saved_harness.qnl');
  await chooseMenu(session, 'File', 'Save As...');
  await pasteIntoChooser(display, await nextDialog(), saved, { locationBar: false });
  await waitFor(async () => existsSync(saved) && (await remembered('quarnel-current-project-path')) === saved, { what: 'the saved project' });
  // The file is the page's two-space JSON as UTF-8, byte for byte: no mark, no prefix, no quoting.
  const savedText = readFileSync(saved, 'utf8');
  const savedProject = JSON.parse(savedText);
  assert.deepEqual([...readFileSync(saved).subarray(0, 2)], [0x7b, 0x0a]);
  assert.equal(savedText, JSON.stringify(savedProject, null, 2));
  assert.equal(savedProject.harnessState.searchQuery, search);
  const entries = Object.fromEntries(savedProject.harnessState.nodes.map((n) => [n.id, n.position]));
  assertSamePositions(entries, { JS100: moved });
  assertSamePositions(entries, savedPositions);

  // The side panel's Revert Last Saved Layout puts a moved connector back where the file has it.
  await dragConnector('JS100', -200, 90);
  await clickButton('Revert Last Saved Layout');
  await waitFor(async () => Math.abs((await positions()).JS100.x - moved.x) < 0.01, { what: 'the reverted layout' });
  assertSamePositions(await positions(), savedPositions);

  await chooseMenu(session, 'File', 'New Project');
  await waitFor(async () => (await phase()) === 'UPLOAD', { what: 'the empty project' });
  await chooseMenu(session, 'File', 'Open...');
  await openInChooser(saved);
  await waitFor(() => page("return document.querySelectorAll('.react-flow__node').length === 11"), { what: 'the reopened connectors' });
  assertSamePositions(await positions(), savedPositions);
});

// The host hands a project to the page without its indentation: a file that is
// not JSON must still be refused, with the loaded diagram and its path kept.
test('a project file that is not JSON is refused with the load alert, and the diagram and its path stay', async () => {
  const saved = join(documents, 'saved_harness.qnl');
  const text = readFileSync(saved, 'utf8');
  const before = await positions();
  for (const [name, bad] of [
    ['comma_missing.qnl', text.replace('"phase": "VISUALIZER",', '"phase": "VISUALIZER"')],
    ['two_values.qnl', text.replace('"version": 1,', '"version": 1 2,')],
    ['cut_short.qnl', text.slice(0, Math.floor(text.length / 2))],
  ]) {
    writeFileSync(join(documents, name), bad);
    await chooseMenu(session, 'File', 'Open...');
    await openInChooser(join(documents, name));
    const box = await findWindow(display, 'Quarnel');
    await dismissDialog(display, box, 'Return');
    await waitForNoWindow(display, 'Quarnel');
    assert.equal(await remembered('quarnel-current-project-path'), saved, name);
    assertSamePositions(await positions(), before);
  }
});

test('a BOM exported through the save dialog, and OK on "open it now" opens it with the default program', async () => {
  await chooseMenu(session, 'Export', 'Generate BOM');
  await waitFor(() => page("return document.querySelectorAll('tr[data-bom-id]').length === 27"), { what: 'the 27 BOM lines' });
  await screenshot('project-bom-dialog.png');
  await clickButton('Export CSV');
  const bom = join(documents, 'harness_bom.csv');
  await pasteIntoChooser(display, await nextDialog(), bom, { locationBar: false });
  const question = await nextDialog();
  assert.equal((await display.x('xdotool', ['getwindowname', question])).trim(), 'Export Complete');
  await dismissDialog(display, question, 'Return');
  await waitFor(() => existsSync(opened) && readFileSync(opened, 'utf8').includes(bom), { what: 'the default program for .csv' });
  assert.deepEqual(readFileSync(bom), shipped('BOM_Report.csv'));
  await waitFor(async () => !(await page("return document.querySelector('#bom-title') !== null")), { what: 'the dialog to close' });
});

test('a re-imported changed netlist shows its counts, and Apply keeps the layout', async () => {
  const lines = readFileSync(join(examples, 'Example_Harness.csv'), 'utf8').trimEnd().split('\n');
  const changed = lines
    .filter((line) => !line.startsWith('25,'))
    .map((line) => (line.startsWith('1,') ? line.replace(',RED,16,', ',GRN,16,') : line));
  changed.push('26,JS100,ECU MAIN,DT06-12SA,12,0462-201-20141,W12S,JS106,NEW LAMP,DT06-2S,1,0462-201-20141,,,LAMP,SIGNAL,WHT,20,GXL-20-WHT,');
  const path = join(display.home, 'changed_harness.csv');
  writeFileSync(path, `${changed.join('\n')}\n`);

  await chooseMenu(session, 'Tools', 'Re-import Source Data');
  await openInChooser(path);
  const counts = await waitFor(
    () => page("return document.querySelectorAll('li').length === 3 ? [...document.querySelectorAll('li')].map((li) => li.textContent) : null"),
    { what: 'the Re-import Summary' },
  );
  assert.deepEqual(counts, ['+ 1 wires added', '- 1 wires removed', '~ 1 wires modified']);
  await screenshot('project-reimport-summary.png');
  await clickButton('Apply Changes');
  await waitFor(() => page("return document.querySelectorAll('.react-flow__node').length === 12"), { what: 'the new connector' });
  assertSamePositions(await positions(), savedPositions);
  assert.equal(await page("return document.querySelector('[role=status]')?.textContent"), 'Source data successfully re-imported!');
  await screenshot('project-reimport-applied.png');
});
