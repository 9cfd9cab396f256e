// The shell in the real window with the 5,000-wire harness open: click on a
// menu button to its menu drawn, Ctrl+F to the search box focused (from the
// key reaching the page to the focus, the 100 ms the panel is given to mount
// included; with the side panel open as at start, and switched off so Ctrl+F
// mounts it), and the menu bar's renders while
// a connector is dragged for 60 frames (with a theme switch as the peer that
// must render it). Prints `ms` and `count` lines.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { openProgramForSuite, waitFor } from '../../tests/e2e/webdriver.mjs';
import { chooseMenu, importNetlist, pressOnWindow } from '../../tests/e2e/shellSteps.mjs';

const RUNS = Number(process.env.BENCH_RUNS ?? 9);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const program = await openProgramForSuite();
const { display, session } = program;

function pointer(actions) {
  return session.request('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
  });
}
const move = (x, y, duration = 0) => ({ type: 'pointerMove', duration, origin: 'viewport', x: Math.round(x), y: Math.round(y) });
const click = (x, y) => pointer([move(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);

async function menuOpen() {
  const at = await session.execute(`
    const b = [...document.querySelectorAll('[data-menu-bar] button[aria-haspopup]')].find((x) => x.textContent === 'File');
    const r = b.getBoundingClientRect();
    window.__menuOpen = null;
    b.addEventListener('pointerdown', (e) => {
      const start = e.timeStamp;
      const seen = new MutationObserver(() => {
        if (!document.querySelector('[role=menu]')) return;
        seen.disconnect();
        // Drawn: the frame that shows the menu has been produced.
        requestAnimationFrame(() => setTimeout(() => (window.__menuOpen = performance.now() - start), 0));
      });
      seen.observe(document.body, { childList: true, subtree: true });
    }, { once: true });
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };`);
  await click(at.x, at.y);
  const ms = await waitFor(() => session.execute('return window.__menuOpen'), { what: 'the File menu' });
  await session.execute("document.querySelector('[data-click-away]').click()");
  await waitFor(() => session.execute("return document.querySelector('[role=menu]') === null"), { what: 'the menu closed' });
  return ms;
}

/** Ctrl+F with the side panel open (as at start), or off, so that Ctrl+F also mounts it. */
async function shortcutFind({ panelOff }) {
  const open = await session.execute("return document.getElementById('search-input') !== null");
  if (!panelOff && !open) {
    await chooseMenu(session, 'View', 'Side Controls');
    await session.execute("document.querySelector('[data-click-away]').click()");
    await waitFor(() => session.execute("return document.getElementById('search-input') !== null"), { what: 'the panel on' });
  }
  if (panelOff && open) {
    await chooseMenu(session, 'View', 'Side Controls');
    await session.execute("document.querySelector('[data-click-away]').click()");
    await waitFor(() => session.execute("return document.getElementById('search-input') === null"), { what: 'the panel off' });
  }
  await session.execute(`
    window.__find = null;
    const onKey = (e) => {
      if (e.key !== 'f') return;
      window.removeEventListener('keydown', onKey, true);
      // The page's own clock: an event's timeStamp need not share its origin.
      const start = performance.now();
      const focused = (f) => {
        if (f.target.id !== 'search-input') return;
        document.removeEventListener('focusin', focused);
        window.__find = performance.now() - start;
      };
      document.addEventListener('focusin', focused);
    };
    window.addEventListener('keydown', onKey, true);`);
  await pressOnWindow(display, 'ctrl+f');
  const ms = await waitFor(() => session.execute('return window.__find'), { what: 'the search box focused' });
  await pressOnWindow(display, 'Escape');
  return ms;
}

/** Counts renders of the menu bar from here on: each render makes new hook objects. */
const startRenderCount = () =>
  session.execute(`
    const el = document.querySelector('[data-menu-bar]');
    const key = Object.keys(el).find((k) => k.startsWith('__reactFiber$'));
    const bar = el[key].return;
    const seen = new WeakSet();
    const states = () => [bar.memoizedState, bar.alternate?.memoizedState].filter(Boolean);
    for (const s of states()) seen.add(s);
    window.__barRenders = 0;
    window.__counting = true;
    const sample = () => {
      for (const s of states()) if (!seen.has(s)) { seen.add(s); window.__barRenders++; }
      if (window.__counting) requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);`);
const stopRenderCount = () =>
  session.executeAsync(`
    const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => { window.__counting = false; done(window.__barRenders); }));`);

async function dragRenders() {
  const node = await session.execute(`
    const frame = document.querySelector('.react-flow').getBoundingClientRect();
    const cx = frame.left + frame.width / 2, cy = frame.top + frame.height / 2;
    const nodes = [...document.querySelectorAll('.react-flow__node')].map((n) => n.getBoundingClientRect())
      .filter((r) => r.width > 20 && r.top > frame.top + 40 && r.bottom < frame.bottom - 250);
    nodes.sort((a, b) => Math.hypot(a.left - cx, a.top - cy) - Math.hypot(b.left - cx, b.top - cy));
    const r = nodes[0];
    return r ? { x: r.left + r.width / 2, y: r.top + 12 } : null;`);
  if (!node) throw new Error('no connector to drag');
  await startRenderCount();
  const steps = [move(node.x, node.y), { type: 'pointerDown', button: 0 }];
  for (let frame = 1; frame <= 60; frame++) steps.push(move(node.x + frame * 3, node.y + frame * 2, 16));
  steps.push({ type: 'pointerUp', button: 0 });
  await pointer(steps);
  return stopRenderCount();
}

async function themeRenders() {
  await startRenderCount();
  await chooseMenu(session, 'View', 'Dark Theme');
  await session.execute("document.querySelector('[data-click-away]').click()");
  return stopRenderCount();
}

try {
  const folder = join(display.home, 'bench');
  mkdirSync(folder, { recursive: true });
  const csv = join(folder, 'harness_5000.csv');
  execFileSync('node', ['bench/out/shell/writeNetlist.js', csv]);
  await importNetlist(session, display, csv, { timeoutMs: 300000 });
  await waitFor(() => session.execute("return document.querySelectorAll('.react-flow__node').length > 50"), {
    what: 'the harness drawn',
    timeoutMs: 300000,
  });

  await menuOpen(); // warm-up
  const opens = [];
  for (let i = 0; i < RUNS; i++) opens.push(await menuOpen());
  console.log(`ms menu_open ${median(opens).toFixed(1)}`);

  for (const [name, panelOff] of [['shortcut_find', false], ['shortcut_find_panel_off', true]]) {
    await shortcutFind({ panelOff }); // warm-up
    const finds = [];
    for (let i = 0; i < RUNS; i++) finds.push(await shortcutFind({ panelOff }));
    console.log(`ms ${name} ${median(finds).toFixed(1)}`);
  }

  console.log(`count menu_bar_renders_drag ${await dragRenders()}`);
  console.log(`count menu_bar_renders_theme_switch ${await themeRenders()}`);
} finally {
  await program.close();
}
