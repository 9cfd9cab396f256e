// The user road, on a fresh home folder in the real window: the example
// workspace, a project opened, a connector dragged and saved with Ctrl+S, a new
// project from the example netlist, the theme, Find, the exports, Version Info,
// a bug report sent to a local HTTPS server, and the window closed with 0.
// Needs the test build (its certificate and report site): make test-userroad.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  Session, WINDOW_TITLE, closeWindow, findWindow, pressKeys, programPath, startDisplay, startDriver, waitFor, waitForNoWindow,
} from './webdriver.mjs';
import {
  answerDialog, chooseMenu, clickText, findByText, phaseOf, pressOnWindow, screenshot, waitForPhase,
} from './shellSteps.mjs';
import { startReportServer } from './reportServer.mjs';
import { findButton } from './exportSteps.mjs';

const testnet = process.env.QUARNEL_TESTNET_DIR;
const skip = testnet ? false : 'needs the test build: make test-userroad';

let driver;
let display;
let session;
let server;
let workspace;
let exportsFolder;

let statusFile;

before(async () => {
  if (skip) return;
  server = await startReportServer(testnet);
  display = await startDisplay();
  // The program runs under a wrapper that keeps its exit status.
  statusFile = join(display.home, 'exit-status');
  const wrapper = join(display.home, 'quarnel-recording-status');
  writeFileSync(wrapper, `#!/bin/sh\n"${programPath()}" "$@"\necho $? > "${statusFile}"\n`, { mode: 0o755 });
  driver = await startDriver(display);
  session = await Session.start(driver, { binary: wrapper });
  await session.waitForLoad();
  workspace = join(display.home, 'Documents', 'Quarnel_Example_Project');
  exportsFolder = join(workspace, 'Exports');
});

after(async () => {
  await session?.delete();
  await driver?.close();
  await display?.close();
  await server?.close();
});

const shot = (name) => screenshot(session, `userroad-${name}.png`);
const nodeIds = () => session.execute("return [...document.querySelectorAll('.react-flow__node')].map((n) => n.dataset.id).sort()");

/** Answers the "Export Complete" question with Cancel (the file is not opened). */
async function declineToOpen() {
  await pressKeys(display, await findWindow(display, 'Export Complete'), 'Escape');
  await waitForNoWindow(display, 'Export Complete');
}

test('start: the example workspace is written under Documents', { skip }, async () => {
  await waitForPhase(session, 'UPLOAD');
  const files = ['Example_Project.qnl', 'Input/Example_Harness.csv', 'Exports/BOM_Report.csv'];
  await waitFor(() => files.every((file) => existsSync(join(workspace, file))), { what: 'the example files' });
  await shot('01-start');
});

test('File > Open... the example project: its connectors are drawn', { skip }, async () => {
  await chooseMenu(session, 'File', 'Open...');
  await answerDialog(display, join(workspace, 'Example_Project.qnl'));
  await waitForPhase(session, 'VISUALIZER');
  const project = JSON.parse(readFileSync(join(workspace, 'Example_Project.qnl'), 'utf8'));
  const expected = project.harnessState.nodes.map((n) => String(n.id)).sort();
  await waitFor(async () => JSON.stringify(await nodeIds()) === JSON.stringify(expected), { what: 'the project\'s connectors' });
  await shot('02-opened-project');
});

test('drag a connector, Ctrl+S: "Saved" shows, the caption names the file, the file holds the new place', { skip }, async () => {
  const path = join(workspace, 'Example_Project.qnl');
  const target = await session.execute(`
    const n = document.querySelector('.react-flow__node');
    const r = n.getBoundingClientRect();
    return { id: n.dataset.id, x: r.left + r.width / 2, y: r.top + 12 };`);
  const before = JSON.parse(readFileSync(path, 'utf8')).harnessState.nodes.find((n) => String(n.id) === target.id).position;
  const move = (x, y, duration = 0) => ({ type: 'pointerMove', duration, origin: 'viewport', x: Math.round(x), y: Math.round(y) });
  const steps = [move(target.x, target.y), { type: 'pointerDown', button: 0 }];
  for (let i = 1; i <= 10; i++) steps.push(move(target.x + i * 12, target.y + i * 8, 16));
  steps.push({ type: 'pointerUp', button: 0 });
  await session.request('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps }] });

  await pressOnWindow(display, 'ctrl+s');
  await waitFor(() => session.execute("return document.querySelector('[data-saved-badge]').className.includes('opacity-100')"), {
    what: 'the Saved badge',
  });
  assert.match(await session.execute("return document.querySelector('[data-caption]').textContent"), /^Example_Project\.qnl {2}- Last Saved: \S/);
  const after = await waitFor(() => {
    const node = JSON.parse(readFileSync(path, 'utf8')).harnessState.nodes.find((n) => String(n.id) === target.id);
    return (node.position.x !== before.x || node.position.y !== before.y) && node.position;
  }, { what: 'the saved position' });
  assert.ok(after.x > before.x, `moved right: ${before.x} -> ${after.x}`);
  await shot('03-saved');
});

test('File > New Project, Browse the example CSV, map and Generate', { skip }, async () => {
  await chooseMenu(session, 'File', 'New Project');
  await waitForPhase(session, 'UPLOAD');
  assert.equal(await session.execute("return document.querySelector('[data-caption]').textContent"), 'Untitled Project ');
  await shot('04-new-project');
  await clickText(session, 'button', 'Browse Files');
  await answerDialog(display, join(workspace, 'Input', 'Example_Harness.csv'));
  await waitForPhase(session, 'SANITIZE');
  await shot('05-mapping');
  await clickText(session, 'button', 'Generate Diagram');
  await waitForPhase(session, 'VISUALIZER');
  await waitFor(async () => (await nodeIds()).length > 0, { what: 'the generated connectors' });
  await shot('06-generated');
});

test('View > Dark Theme, then Tools > Find... focuses the search', { skip }, async () => {
  await chooseMenu(session, 'View', 'Dark Theme');
  await waitFor(() => session.execute("return document.querySelector('[data-phase]').classList.contains('dark')"), { what: 'the dark theme' });
  await session.execute("document.querySelector('[data-click-away]')?.click()");
  await chooseMenu(session, 'Tools', 'Find...');
  await waitFor(() => session.execute("return document.activeElement?.id === 'search-input'"), { what: 'the search box focused' });
  await shot('07-dark-find');
});

test('Export > Generate BOM writes a CSV through the save dialog', { skip }, async () => {
  await chooseMenu(session, 'Export', 'Generate BOM');
  await findByText(session, 'h2, h3, div', 'Export Bill of Materials');
  await shot('08-bom');
  await clickText(session, 'button', 'Export CSV');
  const path = join(exportsFolder, 'userroad_bom.csv');
  await answerDialog(display, path, { locationBar: false });
  await declineToOpen();
  await waitFor(() => existsSync(path), { what: 'the BOM file' });
  assert.match(readFileSync(path, 'utf8').split('\n')[0], /Part Number/i);
});

test('Export > Export Build PDF writes a PDF', { skip }, async () => {
  await chooseMenu(session, 'Export', 'Export Build PDF');
  await session.click(await findButton(session, 'Full Harness (All Data)'));
  const path = join(exportsFolder, 'userroad_build.pdf');
  await answerDialog(display, path, { locationBar: false });
  await declineToOpen();
  await waitFor(() => existsSync(path) && readFileSync(path).subarray(0, 5).toString() === '%PDF-', { what: 'the PDF file' });
  await shot('09-pdf-written');
});

test('Export > Export Web Viewer writes an HTML file that carries the harness', { skip }, async () => {
  await chooseMenu(session, 'Export', 'Export Web Viewer');
  const path = join(exportsFolder, 'userroad_viewer.html');
  await answerDialog(display, path, { locationBar: false });
  await declineToOpen();
  await waitFor(() => existsSync(path) && readFileSync(path, 'utf8').includes('id="quarnel-viewer-data"'), { what: 'the viewer file' });
  await shot('10-viewer-written');
});

test('Help > Version Info shows 0.4.4', { skip }, async () => {
  await chooseMenu(session, 'Help', 'Version Info');
  const about = await waitFor(() => session.execute("return document.querySelector('[role=dialog][aria-label=\"About Quarnel\"]')?.textContent ?? null"), {
    what: 'the About dialog',
  });
  assert.match(about, /0\.4\.4/);
  await shot('11-about');
  await session.execute("document.querySelector('[data-testid=about-overlay]').click()");
});

test('Help > Report a Bug sends the report to the local server', { skip }, async () => {
  await chooseMenu(session, 'Help', 'Report a Bug');
  const text = await findByText(session, 'h2', 'Report a Bug');
  assert.ok(text);
  await session.execute(`
    const set = (el, value) => {
      const proto = Object.getPrototypeOf(el);
      Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, value);
      el.dispatchEvent(new Event('input', { bubbles: true }));
    };
    set(document.querySelector('textarea[name=description]'), 'The user road found nothing wrong.');
    set(document.querySelector('input[name=email]'), 'road@example.com');`);
  await clickText(session, 'button', 'Send Report');
  await findByText(session, 'p', 'Report Sent');
  const [report] = server.reports;
  assert.equal(report.headers['x-quarnel-app'], 'v0.4.4');
  assert.deepEqual(Object.keys(report.body), ['description', 'email', 'appVersion', 'os', 'machineFingerprint', 'timestamp']);
  assert.equal(report.body.description, 'The user road found nothing wrong.');
  assert.match(report.body.machineFingerprint, /^[0-9a-f]{64}$/);
  await shot('12-report-sent');
});

test('closing the window ends the program with 0', { skip }, async () => {
  assert.equal(await phaseOf(session), 'VISUALIZER');
  const id = await findWindow(display, WINDOW_TITLE);
  await closeWindow(display, id);
  await waitForNoWindow(display, WINDOW_TITLE);
  const status = await waitFor(() => existsSync(statusFile) && readFileSync(statusFile, 'utf8').trim(), { what: 'the exit status' });
  assert.equal(status, '0');
});
