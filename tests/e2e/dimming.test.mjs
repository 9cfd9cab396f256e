// Dimming in the real window: selecting a connector dims the other cards to
// 0.14 and the wires that do not touch it to 0.14, and what is drawn is pixel
// for pixel what the same cards and wires at element opacity 0.14 look like;
// the cards' shadow picture looks as the blurred box-shadow it replaces, on
// the selected, the bright and the dimmed cards alike.
// Screenshots go beside the program; chromium decodes them for the comparison.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { CANVAS_PIXEL, elementId, importNetlist, screenshot, waitForStill } from './canvasPage.mjs';
import { pixelDifference } from './pixels.mjs';
import { openProgramForSuite, waitFor } from './webdriver.mjs';

// It reads the wire drawing's model, which only the test build has: make test-shell-testnet.
const skip = process.env.QUARNEL_TESTNET_DIR ? false : 'needs the test build: make test-shell-testnet';

const HEADERS = ['ID', 'From_ID', 'From_Description', 'From_Cavity', 'To_ID', 'To_Description', 'To_Cavity',
  'Signal_Name', 'Signal_Type', 'Wire_color', 'Wire_gauge'];
const COLOURS = ['RD', 'BK', 'WH', 'GN', 'BU', 'YE'];

/** 24 wires from two controllers J1, J2 to six devices P1..P6. */
function netlist() {
  const used = {};
  const cavity = (id) => String((used[id] = (used[id] ?? 0) + 1));
  return Array.from({ length: 24 }, (_, i) => {
    const from = `J${1 + (i % 2)}`;
    const to = `P${1 + (i % 6)}`;
    return [`W${i + 1}`, from, `UNIT ${from}`, cavity(from), to, `DEVICE ${to}`, cavity(to), `NET_${i}`, 'SIGNAL', COLOURS[i % 6], '0.5'];
  });
}

// The blurred shadows as they were drawn before the picture.
const BOX_SHADOWS = `
  .quarnel-card-shadow::before, .quarnel-card-shadow-selected::before { display: none !important; }
  .quarnel-card-shadow { box-shadow: 0 4px 15px rgba(0, 0, 0, 0.1); }
  .quarnel-card-shadow-selected { box-shadow: 0 4px 15px rgba(217, 111, 45, 0.35); }`;
const NO_SHADOWS = '.quarnel-card-shadow::before, .quarnel-card-shadow-selected::before { display: none !important; }';

let program;
let session;
let browser;

before(async () => {
  if (skip) return;
  program = await openProgramForSuite();
  ({ session } = program);
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--headless', '--no-sandbox', '--disable-gpu'] });
});

after(async () => {
  await browser?.close();
  await program?.close();
});

/** The button whose text starts with `text`. */
const button = (text) => waitFor(
  async () => elementId(await session.execute(
    "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith(arguments[0])) || null", [text])),
  { what: text },
);

/** Opacity of every card as drawn and of every wire as the wire drawing paints it. */
function looks() {
  return session.execute(`
    const cards = [...document.querySelectorAll('.react-flow__node')].map((n) => ({
      id: n.dataset.id, opacity: getComputedStyle(n.firstElementChild).opacity,
    }));
    const wires = (window.__quarnelWires?.wires() ?? []).map((w) => ({ id: w.id, opacity: String(w.opacity) }));
    return { cards, wires };`);
}

/** Replaces the page's trial rules (the page's own policy refuses inline style elements). */
function useRules(css) {
  return session.execute(`
    window.__trialSheet ??= new CSSStyleSheet();
    if (!document.adoptedStyleSheets.includes(window.__trialSheet)) document.adoptedStyleSheets = [...document.adoptedStyleSheets, window.__trialSheet];
    window.__trialSheet.replaceSync(arguments[0]);`, [css]);
}

test('a selected connector dims the other cards and wires to 0.14', { skip }, async () => {
  await importNetlist(program, 'dimming.csv', HEADERS, netlist());
  await waitFor(() => session.execute("return document.querySelectorAll('.react-flow__node').length === 8"), { what: 'the 8 connectors' });
  // Expanded, so every wire is drawn in its own colour (and W3, W9, ... with the "WH" underlay).
  await session.click(await button('Expand'));
  await waitFor(() => session.execute("return document.querySelectorAll('[title=\"Expand Pins\"]').length === 0"), { what: 'every connector expanded' });
  await session.click(await button('Zoom to Fit'));
  await waitForStill(session, { quietMs: 1000 });

  // P1 is joined to J1 only (wires W1, W7, ...).
  await session.click(elementId(await session.execute("return document.querySelector('.react-flow__node[data-id=\"P1\"]')")));
  const dimmed = await waitFor(async () => {
    const { cards, wires } = await looks();
    const bright = (id) => ['P1', 'J1'].includes(id);
    const cardsRight = cards.every((c) => c.opacity === (bright(c.id) ? '1' : '0.14'));
    const p1Wires = new Set(netlist().filter((r) => r[4] === 'P1').map((r) => r[0]));
    const wiresRight = wires.every((w) => w.opacity === (p1Wires.has(w.id) ? '1' : '0.14'));
    return cardsRight && wiresRight && { cards, wires };
  }, { what: 'the other cards and wires at 0.14' });
  assert.ok(dimmed.wires.some((w) => w.opacity === '0.14') && dimmed.cards.some((c) => c.opacity === '0.14'));
  await waitForStill(session); // every fade has ended
});

test('the shadow picture draws as the blurred box-shadow on selected, bright and dimmed cards', { skip }, async () => {
  // P1 selected (the accent shadow), J1 bright and the rest dimmed.
  const pictured = await screenshot(session, 'card-shadow-picture.png');
  await useRules(BOX_SHADOWS);
  await waitForStill(session);
  const blurred = await screenshot(session, 'card-shadow-box-shadow.png');
  await useRules(NO_SHADOWS);
  await waitForStill(session);
  const bare = await screenshot(session, 'card-shadow-none.png');
  await useRules('');

  // Beyond a few steps of rounding, only the smoothed rim of a card's rounded
  // corners may differ (where the card's edge and the shadow's meet); without
  // any shadow the cards' whole fringes differ.
  const SLACK = 3;
  const same = await pixelDifference(browser, pictured, blurred, SLACK);
  const missing = await pixelDifference(browser, bare, blurred, SLACK);
  assert.ok(same.count >= 0 && missing.count >= 0, 'the screenshots have one size');
  assert.ok(missing.over > 5000, `without any shadow only ${missing.over} pixels differ`);
  assert.ok(same.over < missing.over / 10, `the picture differs from the blurred shadow in ${same.over} pixels`);
});

test('the dimmed drawing is what element opacity 0.14 draws', { skip }, async () => {
  const drawn = await screenshot(session, 'dimming-selected.png');
  // The same dimmed cards at element opacity 0.14, without any fade.
  await session.execute(`
    for (const n of document.querySelectorAll('.react-flow__node')) {
      if (getComputedStyle(n.firstElementChild).opacity === '0.14') n.firstElementChild.classList.add('reference-card');
    }`);
  await useRules(`
    .reference-card { transition: none !important; --quarnel-card-opacity: 1 !important; opacity: 0.14 !important; }`);
  await waitForStill(session);
  const reference = await screenshot(session, 'dimming-reference-opacity.png');
  const { max, count } = await pixelDifference(browser, drawn, reference);
  assert.ok(count >= 0, 'both screenshots have one size');
  // Rounding of the blend may differ by a step; any other look would differ by far more.
  assert.ok(max <= 2, `the dimmed drawing differs from opacity 0.14 by up to ${max} in ${count} pixels`);

  // The wires are painted at 0.14: on the middle of each dimmed wire's longest run the
  // wire canvas holds alpha 0.14, or 1 - 0.86² where the underlay lies beneath a white
  // wire (as its two strokes at 0.14 each); a bright one is opaque.
  const alphas = await session.execute(`${CANVAS_PIXEL}
    return window.__quarnelWires.wires().map((w) => {
      const c = w.course;
      let best = null;
      for (let i = 0; i + 3 < c.length; i += 2) {
        const len = Math.abs(c[i + 2] - c[i]) + Math.abs(c[i + 3] - c[i + 1]);
        if (!best || len > best.len) best = { len, x: (c[i] + c[i + 2]) / 2, y: (c[i + 1] + c[i + 3]) / 2 };
      }
      return { id: w.id, opacity: w.opacity, underlay: w.underlay, alpha: canvasPixel(best.x, best.y)[3] };
    });`);
  const dim = alphas.filter((a) => a.opacity === 0.14);
  const bright = alphas.filter((a) => a.opacity === 1);
  assert.ok(dim.length > 0 && bright.length > 0);
  const at014 = dim.filter((a) => Math.abs(a.alpha - (a.underlay ? 66 : 36)) <= 2).length;
  assert.ok(at014 >= dim.length * 0.8, `dimmed wires painted at 0.14: ${JSON.stringify(dim)}`);
  assert.ok(dim.every((a) => a.alpha <= 70), `no dimmed wire painted brighter: ${JSON.stringify(dim)}`);
  // (a run between two device pixels is smoothed over both: most, not all, of it covers the middle one)
  assert.ok(bright.every((a) => a.alpha > 150), `bright wires painted opaque: ${JSON.stringify(bright)}`);
});

