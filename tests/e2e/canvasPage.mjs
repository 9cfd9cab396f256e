// What the real-window canvas suites do alike: bring a netlist through the
// upload and mapping screens, move and click the pointer, read the drawn
// wires and keep screenshots beside the program.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { WINDOW_TITLE, findWindow, pasteIntoChooser, programPath, waitFor, waitForDialog } from './webdriver.mjs';

export const elementId = (ref) => (ref ? Object.values(ref)[0] : null);

export const CLICK = [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }];

/** Moves the pointer to a window point, then does `press` there. */
export function pointer(session, x, y, ...press) {
  const move = { type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) };
  return session.request('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [move, ...press] }],
  });
}

/** Saves a screenshot under build/e2e-screenshots and gives its bytes. */
export async function screenshot(session, name) {
  const shots = join(dirname(programPath()), 'e2e-screenshots');
  mkdirSync(shots, { recursive: true });
  const png = await session.screenshot();
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  writeFileSync(join(shots, name), png);
  return png;
}

/** The button whose text is `text`, once it is shown. */
export function buttonByText(session, text) {
  return waitFor(
    async () => elementId(await session.execute('return [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]) || null', [text])),
    { what: `the button ${text}` },
  );
}

/** Writes the netlist as a .csv in Documents, picks it with "Browse Files" and generates the diagram. */
export async function importNetlist({ display, session }, fileName, headers, rows) {
  const folder = join(display.home, 'Documents');
  mkdirSync(folder, { recursive: true });
  const file = join(folder, fileName);
  writeFileSync(file, [headers, ...rows].map((r) => r.join(',')).join('\n') + '\n');
  const mainWindow = await findWindow(display, WINDOW_TITLE);
  await session.click(await buttonByText(session, 'Browse Files'));
  await pasteIntoChooser(display, await waitForDialog(display, mainWindow), file);
  await session.click(await buttonByText(session, 'Generate Diagram'));
}

/**
 * Every drawn wire as the wire drawing shows it now: id, ends, trunk, course
 * (corners in canvas units), stroke "rgb(r, g, b)", width, opacity, underlay, label.
 */
export function drawnWires(session) {
  return session.execute('return window.__quarnelWires ? window.__quarnelWires.wires() : []');
}

/** Script text: `toWindow(x, y)` maps canvas units to window pixels through the library's viewport transform. */
const TO_WINDOW = `
  const frame = document.querySelector('.react-flow').getBoundingClientRect();
  const [tx, ty, zoom] = document.querySelector('.react-flow__viewport').style.transform.match(/-?[0-9.]+/g).map(Number);
  const toWindow = (x, y) => ({ x: frame.left + tx + x * zoom, y: frame.top + ty + y * zoom });`;

/**
 * A window point on the longest segment of a drawn wire, over the bare pane,
 * where that wire is the one the pointer finds; with the view's zoom.
 */
export function wirePoint(session, wanted = null) {
  return session.execute(`${TO_WINDOW}
    for (const w of window.__quarnelWires.wires()) {
      if (arguments[0] && w.id !== arguments[0]) continue;
      const n = w.course;
      let best = null;
      for (let i = 0; i + 3 < n.length; i += 2) {
        const len = Math.abs(n[i + 2] - n[i]) + Math.abs(n[i + 3] - n[i + 1]);
        if (!best || len > best.len) best = { len, x: (n[i] + n[i + 2]) / 2, y: (n[i + 1] + n[i + 3]) / 2, flat: n[i + 1] === n[i + 3] };
      }
      const p = toWindow(best.x, best.y);
      const onPane = document.elementFromPoint(p.x, p.y)?.classList.contains('react-flow__pane');
      if (onPane && window.__quarnelWires.at(p.x, p.y) === w.id) return { id: w.id, x: p.x, y: p.y, flat: best.flat, zoom };
    }
    return null;`, [wanted]);
}

/** Script text: `canvasPixel(x, y)` is the wire canvas's [r, g, b, a] at a point in canvas units. */
export const CANVAS_PIXEL = `${TO_WINDOW}
  const wireCanvas = document.querySelector('.quarnel-wire-canvas');
  const wireBox = wireCanvas.getBoundingClientRect();
  const wireScale = wireCanvas.width / wireBox.width;
  const wireContext = wireCanvas.getContext('2d');
  const canvasPixel = (x, y) => {
    const p = toWindow(x, y);
    return [...wireContext.getImageData(Math.floor((p.x - wireBox.left) * wireScale), Math.floor((p.y - wireBox.top) * wireScale), 1, 1).data];
  };`;

/** The wire canvas's pixel [r, g, b, a] at a window point (its bitmap is in device pixels). */
export function wirePixel(session, x, y) {
  return session.execute(`
    const canvas = document.querySelector('.quarnel-wire-canvas');
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    const px = Math.floor((arguments[0] - box.left) * scale);
    const py = Math.floor((arguments[1] - box.top) * scale);
    return [...canvas.getContext('2d').getImageData(px, py, 1, 1).data];`, [x, y]);
}

/**
 * Waits until the page stands still: every card measured (the library hides a
 * card until then, and fits the view once it has them all), no fade or other
 * finite animation runs and the view has not moved for `quietMs` of the page's
 * own time, over painted frames. A busy machine only makes this take longer.
 */
export function waitForStill(session, { quietMs = 300 } = {}) {
  return waitFor(
    () =>
      session.executeAsync(
        `const [quietMs, done] = [arguments[0], arguments[arguments.length - 1]];
        const moving = () => document.getAnimations().some((a) => a.playState === 'running' && a.effect?.getComputedTiming().endTime !== Infinity)
          || document.querySelector('.react-flow__node[style*="visibility: hidden"]') !== null;
        const view = () => document.querySelector('.react-flow__viewport')?.style.transform ?? null;
        const start = performance.now();
        const first = view();
        const frame = () => {
          if (moving() || view() !== first) return done(false);
          if (performance.now() - start >= quietMs) return done(true);
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);`,
        [quietMs],
      ),
    { what: 'the page to stand still' },
  );
}
