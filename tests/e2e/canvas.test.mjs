// The harness canvas in the real window: a generated netlist goes through the
// upload and mapping screens and is drawn; the pointer over a wire turns it
// orange and dims every other wire; a click selects a wire and Backspace
// deletes it. Screenshots go beside the program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import {
  WINDOW_TITLE, findWindow, openProgramForSuite, pasteIntoChooser, pressKeys, programPath, waitFor, waitForDialog,
} from './webdriver.mjs';

const HEADERS = ['ID', 'From_ID', 'From_Description', 'From_Cavity', 'To_ID', 'To_Description', 'To_Cavity',
  'Signal_Name', 'Signal_Type', 'Wire_color', 'Wire_gauge'];
const COLOURS = ['RD', 'BK', 'WH', 'GN', 'BU', 'YE'];
const TYPES = ['POWER', 'GROUND', 'CAN', 'SIGNAL'];

/** 48 wires from four controllers J1..J4 to eight devices P1..P8, and a splice. */
function netlist() {
  const used = {};
  const cavity = (id) => String((used[id] = (used[id] ?? 0) + 1));
  const rows = [];
  for (let i = 0; i < 48; i++) {
    const from = `J${1 + (i % 4)}`;
    const to = i % 12 === 11 ? 'SP1' : `P${1 + ((i * 5) % 8)}`;
    rows.push([`W${String(i + 1).padStart(2, '0')}`, from, `UNIT ${from}`, cavity(from), to, `DEVICE ${to}`,
      to === 'SP1' ? '' : cavity(to), `NET_${i}`, TYPES[i % 4], COLOURS[i % 6], '0.5']);
  }
  return rows;
}

const shots = join(dirname(programPath()), 'e2e-screenshots');
let program;
let display;
let session;

before(async () => {
  program = await openProgramForSuite();
  ({ display, session } = program);
  mkdirSync(shots, { recursive: true });
});

after(() => program?.close());

const elementId = (ref) => (ref ? Object.values(ref)[0] : null);

async function screenshot(name) {
  const png = await session.screenshot();
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  writeFileSync(join(shots, name), png);
  return png;
}

function pointer(x, y, ...press) {
  const move = { type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) };
  return session.request('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [move, ...press] }],
  });
}

const click = [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }];

/** A window point over the empty pane, away from the panels. */
function emptyPanePoint() {
  return session.execute(`
    for (let y = 120; y < innerHeight - 200; y += 20)
      for (let x = innerWidth - 400; x > 300; x -= 20)
        if (document.elementFromPoint(x, y)?.classList.contains('react-flow__pane')) return { x, y };
    return null;`);
}

/** A window point on the longest segment of a drawn wire, and the id of the wire on top there. */
function wirePoint() {
  // Canvas units to window pixels through the viewport's own translate and scale (WebKit's
  // getScreenCTM leaves out the CSS transforms of the surrounding elements).
  return session.execute(`
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    const [tx, ty, zoom] = document.querySelector('.react-flow__viewport').style.transform.match(/-?[0-9.]+/g).map(Number);
    for (const g of document.querySelectorAll('.react-flow__edge')) {
      const path = g.querySelector('.react-flow__edge-path');
      const n = path.getAttribute('d').split(' ').filter((t) => t !== 'M' && t !== 'L').map(Number);
      let best = null;
      for (let i = 0; i + 3 < n.length; i += 2) {
        const len = Math.abs(n[i + 2] - n[i]) + Math.abs(n[i + 3] - n[i + 1]);
        if (!best || len > best.len) best = { len, x: (n[i] + n[i + 2]) / 2, y: (n[i + 1] + n[i + 3]) / 2 };
      }
      const p = { x: frame.left + tx + best.x * zoom, y: frame.top + ty + best.y * zoom };
      const hit = document.elementFromPoint(p.x, p.y)?.closest('.react-flow__edge');
      if (hit) return { id: hit.dataset.id, x: p.x, y: p.y };
    }
    return null;`);
}

/**
 * Stroke, width and opacity of every drawn wire as the page computes them now;
 * the opacity is the stroke's as drawn (the element's times its stroke's).
 */
function wireLooks() {
  return session.execute(`
    return [...document.querySelectorAll('.react-flow__edge')].map((g) => {
      const s = getComputedStyle(g.querySelector('.react-flow__edge-path'));
      const opacity = String(Math.round(Number(s.opacity) * Number(s.strokeOpacity) * 100) / 100);
      return { id: g.dataset.id, stroke: s.stroke, width: s.strokeWidth, opacity };
    });`);
}

test('a generated netlist is drawn as connectors, a splice point and wires', async () => {
  const folder = join(display.home, 'Documents');
  mkdirSync(folder, { recursive: true });
  const file = join(folder, 'canvas_harness.csv');
  const rows = netlist();
  writeFileSync(file, [HEADERS, ...rows].map((r) => r.join(',')).join('\n') + '\n');

  const mainWindow = await findWindow(display, WINDOW_TITLE);
  const browse = await waitFor(
    async () => elementId(await session.execute("return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Browse Files') || null")),
    { what: 'Browse Files' },
  );
  await session.click(browse);
  await pasteIntoChooser(display, await waitForDialog(display, mainWindow), file);
  const generate = await waitFor(
    async () => elementId(await session.execute("return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Generate Diagram') || null")),
    { what: 'Generate Diagram' },
  );
  await session.click(generate);

  // 4 controllers, 8 devices, 1 splice; collapsed after an import, so each pair of connectors is one trunk.
  await waitFor(() => session.execute("return document.querySelectorAll('.react-flow__node').length === 13"), {
    what: 'the 13 connectors',
  });
  const pairs = new Set(rows.map((r) => [r[1], r[4]].sort().join('\u0000'))).size;
  await waitFor(() => session.execute('return document.querySelectorAll(".react-flow__edge").length === arguments[0]', [pairs]), {
    what: `${pairs} trunks`,
  });
  assert.ok(await session.execute("return [...document.querySelectorAll('.react-flow__node')].some((n) => n.textContent.includes('SPLICE POINT'))"));
  assert.ok(await session.execute("return document.querySelector('.react-flow__minimap') !== null && document.querySelector('.react-flow__controls') !== null"));
  const png = await screenshot('canvas-trunks.png');
  assert.ok(png.length > 20_000, 'the screenshot holds a drawing');
});

test('hovering a wire turns it orange, 4 wide, and dims every other wire', async () => {
  // Expanding J1 splits its trunks into coloured wires.
  const expand = await waitFor(
    () => session.execute("return document.querySelector('.react-flow__node[data-id=\"J1\"] [title=\"Expand Pins\"]')").then(elementId),
    { what: 'the Expand Pins button of J1' },
  );
  await session.click(expand);
  await waitFor(() => session.execute("return document.querySelectorAll('.react-flow__node[data-id=\"J1\"] [title=\"Collapse Pins\"]').length === 1"), {
    what: 'J1 expanded',
  });
  await screenshot('canvas-expanded.png');
  // The click on the button also selected J1; a click on the empty pane ends the selection's dimming.
  const empty = await emptyPanePoint();
  await pointer(empty.x, empty.y, ...click);
  await waitFor(async () => (await wireLooks()).every((l) => l.opacity === '1'), { what: 'no wire dimmed' });

  const target = await waitFor(wirePoint, { what: 'a point on a wire' });
  await pointer(target.x, target.y);
  const hovered = await waitFor(async () => {
    const looks = await wireLooks();
    const mine = looks.find((l) => l.id === target.id);
    const others = looks.filter((l) => l.id !== target.id);
    const settled = mine.stroke === 'rgb(217, 111, 45)' && mine.width === '4px' && mine.opacity === '1'
      && others.every((l) => l.opacity === '0.14');
    return settled && looks;
  }, { what: `wire ${target.id} highlighted and the others dimmed` });
  assert.ok(hovered.length > 1);
  await screenshot('canvas-hover.png');

  await pointer(empty.x, empty.y);
  await waitFor(async () => (await wireLooks()).every((l) => l.opacity === '1' && l.stroke !== 'rgb(217, 111, 45)'), {
    what: 'every wire back to its own look',
  });
});

test('a click selects a wire, blue, and Backspace deletes it', async () => {
  const drawn = () => session.execute("return document.querySelectorAll('.react-flow__edge').length");
  const before = await drawn();
  const target = await waitFor(wirePoint, { what: 'a point on a wire' });
  await pointer(target.x, target.y, ...click);
  const empty = await emptyPanePoint();
  await pointer(empty.x, empty.y);
  await waitFor(async () => {
    const looks = await wireLooks();
    const mine = looks.find((l) => l.id === target.id);
    return mine.stroke === 'rgb(59, 130, 246)' && looks.filter((l) => l.id !== target.id).every((l) => l.opacity === '0.14');
  }, { what: `wire ${target.id} selected and the others dimmed` });

  // A trunk carries its first wire's id: deleting it leaves a trunk of one wire fewer under the next id.
  const trunk = await session.execute('return document.querySelector(`.react-flow__edge[data-id="${arguments[0]}"] .react-flow__edge-path`).style.strokeWidth === "4"', [target.id]);
  await pressKeys(display, await findWindow(display, WINDOW_TITLE), 'BackSpace');
  await waitFor(() => session.execute('return document.querySelector(`.react-flow__edge[data-id="${arguments[0]}"]`) === null', [target.id]), {
    what: `wire ${target.id} deleted`,
  });
  if (!trunk) assert.equal(await drawn(), before - 1);
});
