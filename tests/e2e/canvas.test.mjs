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
import { drawnWires, wirePixel, wirePoint as sharedWirePoint } from './canvasPage.mjs';

// It reads the wire drawing's model, which only the test build has: make test-shell-testnet.
const skip = process.env.QUARNEL_TESTNET_DIR ? false : 'needs the test build: make test-shell-testnet';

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
  if (skip) return;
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

/** A window point over the empty pane, on no wire, away from the panels. */
function emptyPanePoint() {
  return session.execute(`
    for (let y = 120; y < innerHeight - 200; y += 20)
      for (let x = innerWidth - 400; x > 300; x -= 20)
        if (document.elementFromPoint(x, y)?.classList.contains('react-flow__pane') && !window.__quarnelWires?.at(x, y)) return { x, y };
    return null;`);
}

const wirePoint = (id) => sharedWirePoint(session, id);

/** Stroke, width and opacity of every drawn wire as the drawing shows it now. */
const wireLooks = () => drawnWires(session);

const ORANGE = 'rgb(217, 111, 45)';
/** A canvas pixel of that colour, mostly covered (a thin line's middle pixel is partly covered at a small zoom). */
const paintedAs = ([r, g, b, a], [er, eg, eb]) => a > 100 && Math.abs(r - er) <= 8 && Math.abs(g - eg) <= 8 && Math.abs(b - eb) <= 8;
const BLUE = 'rgb(59, 130, 246)';

test('a generated netlist is drawn as connectors, a splice point and wires', { skip }, async () => {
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
  await waitFor(async () => {
    const wires = await drawnWires(session);
    return wires.length === pairs && wires.every((w) => w.trunk);
  }, { what: `${pairs} trunks` });
  assert.ok(await session.execute("return [...document.querySelectorAll('.react-flow__node')].some((n) => n.textContent.includes('SPLICE POINT'))"));
  assert.ok(await session.execute("return document.querySelector('.react-flow__minimap') !== null && document.querySelector('.react-flow__controls') !== null"));
  const png = await screenshot('canvas-trunks.png');
  assert.ok(png.length > 20_000, 'the screenshot holds a drawing');
});

test('hovering a wire turns it orange, 4 wide, and dims every other wire', { skip }, async () => {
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
  await waitFor(async () => (await wireLooks()).every((l) => l.opacity === 1), { what: 'no wire dimmed' });

  const target = await waitFor(() => wirePoint(), { what: 'a point on a wire' });
  await pointer(target.x, target.y);
  const hovered = await waitFor(async () => {
    const looks = await wireLooks();
    const mine = looks.find((l) => l.id === target.id);
    const others = looks.filter((l) => l.id !== target.id);
    const settled = mine.stroke === ORANGE && mine.width === 4 && mine.opacity === 1 && others.every((l) => l.opacity === 0.14);
    return settled && looks;
  }, { what: `wire ${target.id} highlighted and the others dimmed` });
  assert.ok(hovered.length > 1);
  // What is painted: the hovered wire opaque orange, and no other wire brighter than its 0.14.
  await waitFor(async () => paintedAs(await wirePixel(session, target.x, target.y), [217, 111, 45]), {
    what: 'the hovered wire painted orange',
  });
  // Every opaque pixel of the wire canvas lies on the hovered wire (its 4 units and a pixel of smoothing).
  const strayPixels = () => session.execute(`
    const canvas = document.querySelector('.quarnel-wire-canvas');
    const box = canvas.getBoundingClientRect();
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    const ratio = canvas.width / box.width;
    const [tx, ty, zoom] = document.querySelector('.react-flow__viewport').style.transform.match(/-?[0-9.]+/g).map(Number);
    const c = window.__quarnelWires.wires().find((x) => x.id === arguments[0]).course;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const reach = 2 + 1.5 / zoom;
    let bright = 0;
    let off = 0;
    for (let py = 0; py < canvas.height; py++) {
      for (let px = 0; px < canvas.width; px++) {
        if (data[(py * canvas.width + px) * 4 + 3] <= 120) continue;
        bright++;
        const x = (box.left + (px + 0.5) / ratio - frame.left - tx) / zoom;
        const y = (box.top + (py + 0.5) / ratio - frame.top - ty) / zoom;
        let near = false;
        for (let i = 0; i + 3 < c.length && !near; i += 2) {
          const inX = x >= Math.min(c[i], c[i + 2]) - reach && x <= Math.max(c[i], c[i + 2]) + reach;
          const inY = y >= Math.min(c[i + 1], c[i + 3]) - reach && y <= Math.max(c[i + 1], c[i + 3]) + reach;
          near = inX && inY;
        }
        if (!near) off++;
      }
    }
    return { bright, off };`, [target.id]);
  // Read between frames, the canvas may still hold a frame of the other wires' fade.
  const onlyHovered = (stray) => stray.bright > 0 && stray.off <= stray.bright / 50;
  const stray = await waitFor(async () => {
    const found = await strayPixels();
    return onlyHovered(found) && found;
  }, { what: 'only the hovered wire painted bright' }).catch(strayPixels);
  assert.ok(onlyHovered(stray), `only the hovered wire is painted bright: ${JSON.stringify(stray)}`);
  await screenshot('canvas-hover.png');

  await pointer(empty.x, empty.y);
  await waitFor(async () => (await wireLooks()).every((l) => l.opacity === 1 && l.stroke !== ORANGE), {
    what: 'every wire back to its own look',
  });
});

test('the pointer finds a wire 10 units beside its course and not 11', { skip }, async () => {
  // A point on a horizontal run with room on one side: nothing else within 11 units there.
  const spot = await waitFor(() => session.execute(`
    const [tx, ty, zoom] = document.querySelector('.react-flow__viewport').style.transform.match(/-?[0-9.]+/g).map(Number);
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    const door = window.__quarnelWires;
    for (const w of door.wires()) {
      const c = w.course;
      for (let i = 0; i + 3 < c.length; i += 2) {
        if (c[i + 1] !== c[i + 3] || Math.abs(c[i + 2] - c[i]) < 60) continue;
        const x = frame.left + tx + ((c[i] + c[i + 2]) / 2) * zoom;
        const y = frame.top + ty + c[i + 1] * zoom;
        for (const side of [1, -1]) {
          const near = y + side * Math.floor(10 * zoom);
          const far = y + side * Math.ceil(11 * zoom);
          const bare = (py) => document.elementFromPoint(x, py)?.classList.contains('react-flow__pane');
          if (door.at(x, y) === w.id && bare(near) && bare(far) && door.at(x, near) === w.id && door.at(x, far) === null) {
            return { id: w.id, x, near, far, y };
          }
        }
      }
    }
    return null;`), { what: 'a wire with room beside it' });
  const hovered = () => session.execute('return window.__quarnelWires.wires().find((w) => w.stroke === arguments[0])?.id ?? null', [ORANGE]);
  await pointer(spot.x, spot.near);
  await waitFor(async () => (await hovered()) === spot.id, { what: `wire ${spot.id} under the pointer 10 units away` });
  assert.equal(await session.execute('return document.querySelector(".react-flow__pane").style.cursor'), 'pointer');
  await pointer(spot.x, spot.far);
  await waitFor(async () => (await hovered()) === null, { what: 'no wire under the pointer 11 units away' });
  assert.equal(await session.execute('return document.querySelector(".react-flow__pane").style.cursor'), '');
});

test('after a pan and a zoom a wire still meets its pin', { skip }, async () => {
  // A wire's source end against the right edge of its card's connection point, as painted.
  const pinEnd = (id) => session.execute(`
    const w = window.__quarnelWires.wires().find((x) => x.id === arguments[0]);
    const node = document.querySelector('.react-flow__node[data-id="' + w.source + '"]');
    const handles = [...node.querySelectorAll('.react-flow__handle-right')];
    const [tx, ty, zoom] = document.querySelector('.react-flow__viewport').style.transform.match(/-?[0-9.]+/g).map(Number);
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    const sx = frame.left + tx + w.course[0] * zoom;
    const sy = frame.top + ty + w.course[1] * zoom;
    const h = handles.map((el) => el.getBoundingClientRect()).sort((a, b) => Math.hypot(a.right - sx, a.top + a.height / 2 - sy) - Math.hypot(b.right - sx, b.top + b.height / 2 - sy))[0];
    return { x: h.right, y: h.top + h.height / 2, dx: h.right - sx, dy: h.top + h.height / 2 - sy, zoom, mid: { x: frame.left + frame.width / 2, y: frame.top + frame.height / 2 } };`, [id]);
  const painted = async (end) => {
    const alpha = [];
    for (const dx of [-2, 2]) alpha.push((await wirePixel(session, end.x + dx, end.y))[3]);
    return Math.max(...alpha);
  };
  const wire = await waitFor(() => wirePoint(), { what: 'a wire' });
  const before = await pinEnd(wire.id);
  assert.ok(Math.abs(before.dx) < 1.5 && Math.abs(before.dy) < 1.5, `the wire starts at its pin (${before.dx}, ${before.dy})`);
  // The hover before this test fades out over 0.4 s: wait for the wire to be painted in full again.
  await waitFor(async () => (await painted(before)) > 60, { what: 'the wire painted at its pin' });

  const empty = await emptyPanePoint();
  await session.request('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', duration: 0, origin: 'viewport', x: empty.x, y: empty.y },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerMove', duration: 200, origin: 'viewport', x: empty.x - 60, y: empty.y - 40 },
      { type: 'pointerUp', button: 0 },
    ] }],
  });
  await session.request('DELETE', '/actions');
  // The wheel over the pane zooms in around the pointer.
  const zoomAt = await emptyPanePoint();
  await pointer(zoomAt.x, zoomAt.y);
  await session.request('POST', '/actions', {
    actions: [{ type: 'wheel', id: 'wheel', actions: [
      { type: 'scroll', duration: 0, origin: 'viewport', x: zoomAt.x, y: zoomAt.y, deltaX: 0, deltaY: -240 },
    ] }],
  });
  await waitFor(async () => (await pinEnd(wire.id)).zoom !== before.zoom, { what: 'the view zoomed' });
  // A wire whose pin is now in view.
  const shown = await waitFor(() => session.execute(`
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    const [tx, ty, zoom] = document.querySelector('.react-flow__viewport').style.transform.match(/-?[0-9.]+/g).map(Number);
    const w = window.__quarnelWires.wires().find((x) => {
      const px = frame.left + tx + x.course[0] * zoom;
      const py = frame.top + ty + x.course[1] * zoom;
      return px > frame.left + 40 && px < frame.right - 40 && py > frame.top + 40 && py < frame.bottom - 40;
    });
    return w ? w.id : null;`), { what: 'a wire with its pin in view' });
  const after = await pinEnd(shown);
  assert.ok(after.zoom > before.zoom, 'the view zoomed in');
  assert.ok(Math.abs(after.dx) < 1.5 && Math.abs(after.dy) < 1.5, `after the pan and zoom the wire starts at its pin (${after.dx}, ${after.dy})`);
  await waitFor(async () => (await painted(after)) > 60, { what: 'the wire painted at its pin after the pan and zoom' });
  await screenshot('canvas-pan-zoom.png');
  // Back to the whole diagram for the next steps.
  await session.click(elementId(await session.execute("return document.querySelector('.react-flow__controls-fitview')")));
  await waitFor(async () => (await pinEnd(shown)).zoom !== after.zoom, { what: 'the fit' });
});

test('a click selects a wire, blue, and Backspace deletes it', { skip }, async () => {
  const drawn = async () => (await drawnWires(session)).length;
  const before = await drawn();
  const target = await waitFor(() => wirePoint(), { what: 'a point on a wire' });
  await pointer(target.x, target.y, ...click);
  const empty = await emptyPanePoint();
  await pointer(empty.x, empty.y);
  await waitFor(async () => {
    const looks = await wireLooks();
    const mine = looks.find((l) => l.id === target.id);
    return mine.stroke === BLUE && looks.filter((l) => l.id !== target.id).every((l) => l.opacity === 0.14);
  }, { what: `wire ${target.id} selected and the others dimmed` });

  // A trunk carries its first wire's id: deleting it leaves a trunk of one wire fewer under the next id.
  const trunk = (await drawnWires(session)).find((w) => w.id === target.id).trunk;
  // The selected wire painted blue where it was clicked, once its 0.4 s fade has run
  // (a slow machine reads it mid-way).
  await waitFor(async () => paintedAs(await wirePixel(session, target.x, target.y), [59, 130, 246]), {
    what: 'the selected wire painted blue at the click',
  });
  await pressKeys(display, await findWindow(display, WINDOW_TITLE), 'BackSpace');
  await waitFor(async () => !(await drawnWires(session)).some((w) => w.id === target.id), {
    what: `wire ${target.id} deleted`,
  });
  if (!trunk) assert.equal(await drawn(), before - 1);
});
