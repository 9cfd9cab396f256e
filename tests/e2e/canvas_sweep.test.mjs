// The canvas after "Clean Up Routing" in the real window: wires that a later
// expansion shows route themselves once their connector is drawn anew;
// deleting the wire under the pointer ends the hover isolation; pin labels
// and the minimap keep their sizes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { WINDOW_TITLE, findWindow, openProgramForSuite, pressKeys, waitFor } from './webdriver.mjs';
import { CANVAS_PIXEL, CLICK, buttonByText, elementId, importNetlist, pointer, screenshot, wirePoint as sharedWirePoint } from './canvasPage.mjs';

// It reads the wire drawing's model, which only the test build has: make test-shell-testnet.
const skip = process.env.QUARNEL_TESTNET_DIR ? false : 'needs the test build: make test-shell-testnet';

const HEADERS = ['ID', 'From_ID', 'From_Cavity', 'To_ID', 'To_Cavity', 'Signal_Name', 'Wire_color'];
const LONG_NAME = 'CHASSIS_GROUND_RETURN_FOR_THE_REAR_LEFT_LAMP_CLUSTER';
// Colour codes of A's wires W1..W12, with the stroke each draws in and whether it has the black underlay.
const COLOURS = [
  ['RD', 'rgb(239, 68, 68)', false],
  ['BU', 'rgb(59, 130, 246)', false],
  ['BN', 'rgb(120, 53, 15)', false],
  ['VT', 'rgb(168, 85, 247)', false],
  ['GY/RD', 'rgb(156, 163, 175)', false],
  ['GY-RD', 'rgb(156, 163, 175)', false],
  ['WH', 'rgb(229, 231, 235)', true],
  ['WHT', 'rgb(229, 231, 235)', true],
  ['WHITE', 'rgb(229, 231, 235)', true],
  ['BLK/WHT', 'rgb(31, 41, 55)', false],
  ['RD', 'rgb(239, 68, 68)', false],
  ['RD', 'rgb(239, 68, 68)', false],
];

/**
 * A (12 pins) feeds M (6 pins) and C, and M feeds C: M stands in the layer
 * between A and C, in the way of the default runs of the wires from A's lower
 * pins to C, while a run past M stays clear. Z feeds A, so that A stands clear
 * of the side panel.
 */
function netlist() {
  const rows = [['W0', 'Z', '1', 'A', '13', 'NET_Z', 'BK']];
  for (let i = 1; i <= 12; i++) {
    rows.push([`W${i}`, 'A', String(i), i <= 3 ? 'M' : 'C', String(i), i === 1 ? LONG_NAME : `NET_${i}`, COLOURS[i - 1][0]]);
  }
  for (let i = 4; i <= 6; i++) rows.push([`W${i + 9}`, 'M', String(i), 'C', String(i + 9), `NET_M${i}`, 'GN']);
  return rows;
}

let program;
let session;

before(async () => {
  if (skip) return;
  program = await openProgramForSuite();
  ({ session } = program);
  await importNetlist(program, 'sweep_harness.csv', HEADERS, netlist());
  await waitFor(() => session.execute("return document.querySelectorAll('.react-flow__node').length === 4"), {
    what: 'the 4 connectors',
  });
  await screenshot(session, 'canvas-sweep-imported.png');
});

after(() => program?.close());

// In a page script: a drawn wire's course as path data "M sx sy L runX sy L runX ty L tx ty".
const PATH_OF = 'const pathOf = (c) => `M ${c[0]} ${c[1]} L ${c[2]} ${c[3]} L ${c[4]} ${c[5]} L ${c[6]} ${c[7]}`;';

/** The path data of every drawn wire from node `from`, by wire id. */
function pathsFrom(from) {
  return session.execute(`${PATH_OF}
    const paths = {};
    for (const w of window.__quarnelWires.wires()) if (w.source === arguments[0]) paths[w.id] = pathOf(w.course);
    return paths;`, [from]);
}

/** A's 12 wires drawn from 12 separate pin rows: A is expanded and measured. */
async function expandedPathsOfA() {
  return waitFor(async () => {
    const paths = await pathsFrom('A');
    const rows = new Set(Object.values(paths).map((d) => d.split(' ')[2]));
    return Object.keys(paths).length === 12 && rows.size === 12 && paths;
  }, { what: 'the 12 wires of A drawn from their own pin rows' });
}

async function pressPinsButton(id, title) {
  const button = await waitFor(
    () => session.execute(`return document.querySelector('.react-flow__node[data-id="${id}"] [title="${title}"]')`).then(elementId),
    { what: `${title} of ${id}` },
  );
  await session.click(button);
}

const cleanUpRouting = async () => session.click(await session.findElement('#clean_routing'));

test('wires shown by expanding a connector after a sweep take the routed runs', { skip }, async () => {
  await pressPinsButton('A', 'Expand Pins');
  const defaults = await expandedPathsOfA();

  await cleanUpRouting();
  const routed = await waitFor(async () => {
    const paths = await pathsFrom('A');
    return Object.keys(paths).some((id) => paths[id] !== defaults[id]) && paths;
  }, { what: 'the sweep to move some of the runs of A' });
  assert.equal(Object.keys(routed).length, 12);
  await screenshot(session, 'canvas-sweep-routed.png');

  // Collapsed, A's wires become trunks; expanded again, they are shown anew after the sweep.
  await pressPinsButton('A', 'Collapse Pins');
  await waitFor(async () => Object.keys(await pathsFrom('A')).length === 2, { what: 'A drawn with two trunks' });
  await pressPinsButton('A', 'Expand Pins');
  await expandedPathsOfA();
  await waitFor(async () => JSON.stringify(await pathsFrom('A')) === JSON.stringify(routed), {
    what: 'the wires shown anew on the routed runs',
  }).catch(async (e) => {
    await screenshot(session, 'canvas-sweep-reexpanded.png');
    assert.deepEqual(await pathsFrom('A'), routed, e.message);
  });
  await screenshot(session, 'canvas-sweep-reexpanded.png');
});

/** Every drawn wire's path data, once each pin of every node holds its own wire end (all expanded, measured). */
function allExpandedPaths(wires) {
  return waitFor(() => session.execute(`${PATH_OF}
    const ends = window.__quarnelWires.wires().map((w) => {
      const n = pathOf(w.course).split(' ');
      return { id: w.id, from: w.source, to: w.target, d: n.join(' '), sy: n[2], ty: n[n.length - 1] };
    });
    if (ends.length !== arguments[0]) return null;
    const distinct = (key, y) => {
      const groups = new Map();
      for (const e of ends) groups.set(e[key], [...(groups.get(e[key]) ?? []), e[y]]);
      return [...groups.values()].every((ys) => new Set(ys).size === ys.length);
    };
    if (!distinct('from', 'sy') || !distinct('to', 'ty')) return null;
    return Object.fromEntries(ends.map((e) => [e.id, e.d]));`, [wires]), { what: `the ${wires} wires drawn from their own pin rows` });
}

test('after a sweep, Collapse and Expand of all connectors give wires on the routed runs', { skip }, async () => {
  await cleanUpRouting();
  await session.click(await buttonByText(session, 'Collapse(Single Line Diagram)'));
  await waitFor(async () => Object.keys(await pathsFrom('A')).length === 2, { what: 'A drawn with two trunks' });
  await session.click(await buttonByText(session, 'Expand(Connector Pinouts)'));
  // Shown after the sweep, every wire has routed itself once its ends were drawn: a new sweep moves none.
  const shown = await allExpandedPaths(16);
  await cleanUpRouting();
  assert.deepEqual(await allExpandedPaths(16), shown);
  await screenshot(session, 'canvas-sweep-expand-all.png');
  await session.click(await buttonByText(session, 'Collapse(Single Line Diagram)'));
  await pressPinsButton('A', 'Expand Pins');
  await expandedPathsOfA();
});

test('harness colour codes draw in their table colours, white ones on a black underlay', { skip }, async () => {
  const drawn = await session.execute(`
    return window.__quarnelWires.wires()
      .filter((w) => w.source === 'A')
      .map((w) => [Number(w.id.slice(1)), w.stroke, w.underlay])
      .sort((a, b) => a[0] - b[0]);`);
  assert.deepEqual(drawn, COLOURS.map(([, stroke, underlay], i) => [i + 1, stroke, underlay]));
  // As painted: across each wire of A at the middle of its longest run, the wire's colour
  // in the middle and, for a white one, black at its sides (the underlay one unit wider each way).
  const paintedAcross = () => session.execute(`${CANVAS_PIXEL}
    return window.__quarnelWires.wires().filter((w) => w.source === 'A').map((w) => {
      const c = w.course;
      let best = null;
      for (let i = 0; i + 3 < c.length; i += 2) {
        const len = Math.abs(c[i + 2] - c[i]) + Math.abs(c[i + 3] - c[i + 1]);
        if (c[i + 1] === c[i + 3] && (!best || len > best.len)) best = { len, x: (c[i] + c[i + 2]) / 2, y: c[i + 1] };
      }
      const side = w.width / 2 + 0.5;
      return { id: w.id, stroke: w.stroke, underlay: w.underlay, middle: canvasPixel(best.x, best.y), side: canvasPixel(best.x, best.y + side) };
    });`);
  // The rim may be less than a pixel wide at the fitted zoom: mostly covered is enough.
  const near = (px, [er, eg, eb]) => Math.abs(px[0] - er) <= 3 && Math.abs(px[1] - eg) <= 3 && Math.abs(px[2] - eb) <= 3 && px[3] > 100;
  const rgb = (wire) => wire.stroke.match(/[0-9]+/g).map(Number);
  const underlaid = (wire) => near(wire.middle, rgb(wire)) && near(wire.side, [0, 0, 0]);
  // The model runs ahead of the canvas, painted on the next frame: wait for that painting.
  const across = await waitFor(async () => {
    const wires = await paintedAcross();
    return wires.every((wire) => !wire.underlay || underlaid(wire)) && wires;
  }, { what: 'the white wires of A painted on their underlays' }).catch(paintedAcross);
  for (const wire of across) {
    if (!wire.underlay) continue;
    assert.ok(near(wire.middle, rgb(wire)), `${wire.id} painted ${wire.stroke} in its middle: ${wire.middle}`);
    assert.ok(near(wire.side, [0, 0, 0]), `${wire.id} has its black underlay at its side: ${wire.side}`);
  }
  await screenshot(session, 'canvas-wire-colours.png');
});

const wirePoint = (id) => sharedWirePoint(session, id);
const isolated = () => session.execute('return window.__quarnelWires.wires().some((w) => w.opacity !== 1)');

test('deleting the wire under the pointer ends the hover isolation', { skip }, async () => {
  const ids = Object.keys(await pathsFrom('A'));
  let target = null;
  for (const id of ids) {
    const p = await wirePoint(id);
    if (p) {
      target = { id, ...p };
      break;
    }
  }
  assert.ok(target, 'a wire of A can be pointed at');
  await pointer(session, target.x, target.y, ...CLICK);
  await waitFor(isolated, { what: 'the hover isolation' });
  await pressKeys(program.display, await findWindow(program.display, WINDOW_TITLE), 'BackSpace');
  await waitFor(() => session.execute('return !window.__quarnelWires.wires().some((w) => w.id === arguments[0])', [target.id]), {
    what: `wire ${target.id} deleted`,
  });
  // Nothing is selected or hovered any more: every wire back at full strength.
  await waitFor(async () => !(await isolated()), { what: 'the hover isolation ended' });
  await screenshot(session, 'canvas-hovered-wire-deleted.png');
});

test('a long pin label is cut at 240 px and the minimap drawing fills its box', { skip }, async () => {
  const label = await session.execute(`
    const span = [...document.querySelectorAll('.react-flow__node[data-id="A"] span[title]')].find((s) => s.title.includes(arguments[0]));
    const style = getComputedStyle(span);
    return { text: span.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight), cut: span.scrollWidth > span.clientWidth };`, [LONG_NAME]);
  assert.deepEqual(label, { text: 240, cut: true });

  const minimap = await session.execute(`
    const box = document.querySelector('.react-flow__minimap');
    const svg = box.querySelector('svg').getBoundingClientRect();
    const outer = box.getBoundingClientRect();
    return { inner: [box.clientWidth, box.clientHeight], drawing: [svg.width, svg.height],
      offset: [svg.left - outer.left - box.clientLeft, svg.top - outer.top - box.clientTop] };`);
  assert.deepEqual(minimap, { inner: [160, 120], drawing: [160, 120], offset: [0, 0] });
  await screenshot(session, 'canvas-label-and-minimap.png');
});

test('a connection dragged from a collapsed card to another adds a wire between them', { skip }, async () => {
  const fromMtoC = () => session.execute(`${PATH_OF}
    return window.__quarnelWires.wires().filter((w) => w.source === 'M' && w.target === 'C').map((w) => pathOf(w.course));`);
  await session.click(await buttonByText(session, 'Expand(Connector Pinouts)'));
  const before = await waitFor(async () => {
    const d = await fromMtoC();
    return d.length === 3 && d;
  }, { what: 'the 3 wires from M to C' });
  await session.click(await buttonByText(session, 'Collapse(Single Line Diagram)'));
  await waitFor(() => session.execute("return document.querySelector('[title=\"Collapse Pins\"]') === null"), { what: 'every card collapsed' });

  /** The window point of a card's connection point on one side, and how many points that side draws. */
  const point = (node, type) => session.execute(`
    const side = arguments[1] === 'source' ? 'right' : 'left';
    const points = document.querySelectorAll('.react-flow__node[data-id="' + arguments[0] + '"] .react-flow__handle-' + side);
    const r = points[0].getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, count: points.length };`, [node, type]);
  const from = await point('M', 'source');
  const to = await point('C', 'target');
  // Over the card, every pin's point is live: the drag starts from the one on top.
  await pointer(session, from.x - 30, from.y);
  await waitFor(async () => (await point('M', 'source')).count === 6, { what: 'the live points of M' });
  const move = (x, y) => ({ type: 'pointerMove', duration: 50, origin: 'viewport', x: Math.round(x), y: Math.round(y) });
  const actions = (...steps) => session.request('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps }],
  });
  const shown = (selector) => session.execute('return document.querySelector(arguments[0]) !== null', [selector]);
  await pointer(session, from.x, from.y, { type: 'pointerDown', button: 0 }, move((from.x + to.x) / 2, from.y + 40));
  await waitFor(() => shown('.react-flow__connectionline'), { what: 'the connection line drawn from M' });
  // The one move that enters C ends on its point, with no move after it: the point
  // has to be live and measured by then, however late the machine's next frame.
  await actions(move(to.x, to.y));
  await waitFor(() => shown('.react-flow__node[data-id="C"] .react-flow__handle.target.connectingto.valid'), {
    what: "C's point taking the connection",
  });
  await actions({ type: 'pointerUp', button: 0 });

  await session.click(await buttonByText(session, 'Expand(Connector Pinouts)'));
  const after = await waitFor(async () => {
    const d = await fromMtoC();
    return d.length === 4 && d;
  }, { what: 'a fourth wire from M to C' });
  const added = after.filter((d) => !before.includes(d));
  assert.equal(added.length, 1);
  // From M's last pin (its live point on top) to C's first pin: the library ends a drop on a stack of points on the first.
  const rowYs = (node) => session.execute(`
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    const [, ty, zoom] = document.querySelector('.react-flow__viewport').style.transform.match(/-?[0-9.]+/g).map(Number);
    return [...document.querySelectorAll('.react-flow__node[data-id="' + arguments[0] + '"] .quarnel-pin-row')]
      .map((row) => { const r = row.getBoundingClientRect(); return (r.top + r.height / 2 - frame.top - ty) / zoom; });`, [node]);
  const n = added[0].split(' ').filter((t) => t !== 'M' && t !== 'L').map(Number);
  const [mRows, cRows] = [await rowYs('M'), await rowYs('C')];
  const nearest = (rows, y) => rows.reduce((best, ry, i) => (Math.abs(ry - y) < Math.abs(rows[best] - y) ? i : best), 0);
  assert.deepEqual([nearest(mRows, n[1]), nearest(cRows, n[n.length - 1])], [mRows.length - 1, 0]);
  await screenshot(session, 'canvas-connection-drawn.png');
});
