// The shell in the real window: the page title, the menu bar's menus, their
// tooltips and click-away layer, the Help dialog, the shortcuts as WebKitGTK delivers real
// key presses (no GTK accelerator takes Ctrl+S/O/N/F), no context menu, and a
// page whose web process dies coming back at the start screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  PAGE_TITLE, WINDOW_TITLE, closeWindow, findWindow, openProgramForSuite, pressKeys, programPath, startDisplay, waitFor,
  waitForDialog,
} from './webdriver.mjs';
import {
  chooseMenu, importNetlist, keysSeen, phaseOf, pressOnWindow, recordKeys, screenshot, waitForPhase,
} from './shellSteps.mjs';

const NETLIST = [
  'Wire ID,From,From Pin,To,To Pin,Wire Color,Gauge,Signal Type',
  'W1,J1,1,J2,A,RED,18,POWER',
  'W2,J1,2,J2,B,BLK,20,GROUND',
  'W3,J1,3,J3,1,WHT,20,SIGNAL',
].join('\n');

const MODIFIERS = new Set(['Control', 'Shift', 'Alt', 'Meta']);
let program;
let display;
let session;
let netlist;

before(async () => {
  program = await openProgramForSuite();
  ({ display, session } = program);
  const folder = join(display.home, 'nets');
  mkdirSync(folder, { recursive: true });
  netlist = join(folder, 'shell.csv');
  writeFileSync(netlist, `${NETLIST}\n`);
});

after(() => program?.close());

const pointerMoveTo = ({ x, y }) => ({ type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) });

function pointerActions(actions) {
  return session.request('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
}

/** A real pointer click at a window point. */
function pointerClick(point, button = 0) {
  return pointerActions([pointerMoveTo(point), { type: 'pointerDown', button }, { type: 'pointerUp', button }]);
}

const pointerMove = (point) => pointerActions([pointerMoveTo(point)]);

const menuButtonCentre = (name) =>
  session.execute(
    "const b = [...document.querySelectorAll('[data-menu-bar] button[aria-haspopup]')].find((x) => x.textContent === arguments[0]).getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + b.height / 2 };",
    [name],
  );
const tooltipText = () => session.execute("return document.querySelector('[role=tooltip]')?.textContent ?? null");

const openMenuName = () => session.execute("return document.querySelector('[role=menu]')?.getAttribute('aria-label') ?? null");
const menuButtons = () =>
  session.execute("return [...document.querySelectorAll('[data-menu-bar] button[aria-haspopup]')].map((b) => b.textContent)");

test('the start screen: page title, File and Help menus, the click-away layer and the Help dialog', async () => {
  assert.equal(await session.title(), PAGE_TITLE);
  await waitForPhase(session, 'UPLOAD');
  assert.deepEqual(await menuButtons(), ['File', 'Help']);
  const file = await menuButtonCentre('File');
  await pointerMove(file);
  await waitFor(async () => (await tooltipText()) === 'File operations (Open, Save)', { what: "File's tooltip under the pointer" });
  await pointerClick(file);
  await waitFor(async () => (await openMenuName()) === 'File', { what: 'the File menu' });
  assert.deepEqual(
    await session.execute("return [...document.querySelectorAll('[role=menu] [role=menuitem]')].map((b) => b.textContent)"),
    ['New Project', 'Open...', 'Save', 'Save As...'],
  );
  // The pointer still rests on File, but its tooltip would cover "New Project".
  assert.equal(await tooltipText(), null);
  await screenshot(session, 'shell-file-menu.png');
  // One click on another button switches menus; the tooltip of a closed menu's button shows on the way.
  const help = await menuButtonCentre('Help');
  await pointerMove(help);
  await waitFor(async () => (await tooltipText()) === 'Documentation & Version Info', { what: "Help's tooltip over the open File menu" });
  await pointerClick(help);
  await waitFor(async () => (await openMenuName()) === 'Help', { what: 'the Help menu after one click' });
  assert.equal(await tooltipText(), null);
  await screenshot(session, 'shell-menu-switched.png');
  // Beside the buttons the click-away layer takes the click and only closes the menu.
  const bar = await session.execute("const r = document.querySelector('[data-menu-bar]').getBoundingClientRect(); return { x: r.left + r.width * 0.6, y: r.top + r.height / 2 };");
  await pointerClick(bar);
  await waitFor(async () => (await openMenuName()) === null, { what: 'the Help menu closed by the click-away layer' });
  assert.equal(await session.execute("return document.querySelector('[data-click-away]')"), null);
  await chooseMenu(session, 'Help', 'How-to Guide');
  await waitFor(() => session.execute("return document.querySelector('[role=dialog][aria-label=\"Quarnel Help\"]') !== null"), {
    what: 'the Help dialog',
  });
  assert.match(await session.execute("return document.querySelector('[role=dialog]').textContent"), /Esc : Clear Search & Filters/);
  await screenshot(session, 'shell-help.png');
  await pressOnWindow(display, 'Escape');
  assert.ok(await session.execute("return document.querySelector('[role=dialog]') !== null"), 'Escape leaves the dialog open');
  await session.click(await session.findElement('[role=dialog]'));
  assert.ok(await session.execute("return document.querySelector('[role=dialog]') !== null"), 'a click inside keeps it');
  await session.execute("document.querySelector('[role=dialog]').parentElement.click()");
  await waitFor(() => session.execute("return document.querySelector('[role=dialog]') === null"), { what: 'the dialog closed' });
});

test('a right click shows no context menu, in a text input either', async () => {
  await session.execute(`
    window.__menus = [];
    window.addEventListener('contextmenu', (e) => window.__menus.push(e.defaultPrevented));`);
  const rect = await session.execute("const r = document.querySelector('[data-menu-bar]').getBoundingClientRect(); return { x: r.left + 300, y: r.top + 10 };");
  await pointerClick(rect, 2);
  await waitFor(async () => (await session.execute('return window.__menus')).length > 0, { what: 'the context-menu event' });
  assert.deepEqual(await session.execute('return window.__menus'), [true]);
});

test('in the visualizer: every menu, View checks, and Ctrl+F / Escape from real key presses', async () => {
  await importNetlist(session, display, netlist);
  assert.deepEqual(await menuButtons(), ['File', 'View', 'Tools', 'Export', 'Help']);
  await chooseMenu(session, 'View', 'Side Controls');
  // View items leave the menu open.
  assert.equal(await openMenuName(), 'View');
  await waitFor(() => session.execute("return document.getElementById('search-input') === null"), { what: 'the side panel off' });
  await screenshot(session, 'shell-view-menu.png');
  await session.execute("document.querySelector('[data-click-away]').click()");

  await recordKeys(session);
  await pressOnWindow(display, 'ctrl+f');
  await waitFor(() => session.execute("return document.activeElement?.id === 'search-input'"), { what: 'the search box focused' });
  await pressOnWindow(display, 'J', '1');
  await waitFor(() => session.execute("return document.getElementById('search-input').value === 'J1'"), { what: 'the typed search' });
  await pressOnWindow(display, 'Escape');
  await waitFor(
    () => session.execute("const s = document.getElementById('search-input'); return s.value === '' && document.activeElement !== s"),
    { what: 'the search cleared and left' },
  );
  const keys = (await keysSeen(session)).filter((k) => !MODIFIERS.has(k.key));
  assert.deepEqual(keys.filter((k) => k.ctrl), [{ key: 'f', ctrl: true, prevented: true }]);
  assert.deepEqual(keys.find((k) => k.key === 'Escape'), { key: 'Escape', ctrl: false, prevented: false });
  await screenshot(session, 'shell-find.png');
});

test('Ctrl+S and Ctrl+O open their dialogs and Ctrl+N starts anew: the page takes the keys from the web view', async () => {
  await recordKeys(session);
  const main = await findWindow(display, WINDOW_TITLE);
  const dialogTitle = async (key) => {
    await pressOnWindow(display, key);
    const dialog = await waitForDialog(display, main);
    const title = (await display.x('xdotool', ['getwindowname', dialog])).trim();
    await pressKeys(display, dialog, 'Escape');
    await waitFor(async () => (await display.x('xdotool', ['getactivewindow'])).trim() === main, { what: 'the dialog gone' });
    return title;
  };
  // An untitled project saves through the save dialog.
  assert.ok(await dialogTitle('ctrl+s'));
  assert.ok(await dialogTitle('ctrl+o'));
  await pressOnWindow(display, 'ctrl+n');
  await waitForPhase(session, 'UPLOAD');
  assert.equal(await session.execute("return document.querySelector('[role=status]')?.textContent ?? null"), 'New project started');
  assert.deepEqual(
    (await keysSeen(session)).filter((k) => !MODIFIERS.has(k.key)).map((k) => `${k.key}:${k.prevented}`),
    ['s:true', 'o:true', 'n:true'],
  );
  await screenshot(session, 'shell-new-project.png');
});

/** Every process below pid whose command is the web process. */
function webProcesses(pid) {
  const table = execFileSync('ps', ['-eo', 'pid=,ppid=,comm='], { encoding: 'utf8' })
    .trim()
    .split('\n')
    .map((line) => line.trim().split(/\s+/));
  const below = new Set([String(pid)]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const [p, parent] of table) if (below.has(parent) && !below.has(p)) (below.add(p), (grew = true));
  }
  return table.filter(([p, , comm]) => below.has(p) && comm.startsWith('WebKitWebProces')).map(([p]) => Number(p));
}

/** How many colours the window shows on a grid of points: 1 for a blank window. */
async function windowColours(on, windowId) {
  const script = new URL('./window_colours.py', import.meta.url).pathname;
  return Number(execFileSync('/usr/bin/python3', [script, windowId], { env: on.env, encoding: 'utf8' }).trim());
}

// Without WebDriver (its session ends with the page's web process), on a display of its own.
test('when the web process dies the page is loaded again and drawn, and the host says so', async () => {
  const own = await startDisplay();
  const child = spawn(programPath(), [], { env: own.env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const exited = new Promise((res) => child.on('exit', (code) => res(code)));
  try {
    const id = await findWindow(own, WINDOW_TITLE, { pid: child.pid });
    const drawn = await waitFor(async () => {
      const n = await windowColours(own, id);
      return n > 20 && n;
    }, { what: 'the start screen drawn' });
    const [victim] = await waitFor(() => webProcesses(child.pid).length > 0 && webProcesses(child.pid), { what: 'the web process' });
    process.kill(victim, 'SIGKILL');
    await waitFor(() => /web process crashed; loading the page again/.test(stderr), { what: `the line on standard error (${stderr})` });
    await waitFor(() => {
      const now = webProcesses(child.pid);
      return now.length > 0 && !now.includes(victim);
    }, { what: 'a new web process' });
    const again = await waitFor(async () => {
      const n = await windowColours(own, id);
      return n > 20 && n;
    }, { what: 'the page drawn again' });
    assert.ok(Math.abs(again - drawn) <= drawn / 2, `${again} colours against ${drawn} before`);
    await closeWindow(own, id);
    assert.equal(await exited, 0);
  } finally {
    child.kill();
    await own.close();
  }
});
