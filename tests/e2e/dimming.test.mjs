// Dimming in the real window: selecting a connector dims the other cards to
// 0.14 and the wires that do not touch it to 0.14, and what is drawn is pixel
// for pixel what the same cards and wires at element opacity 0.14 look like;
// the cards' shadow picture looks as the blurred box-shadow it replaces, on
// the selected, the bright and the dimmed cards alike.
// Screenshots go beside the program; chromium decodes them for the comparison.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { elementId, importNetlist, screenshot, waitForStill } from './canvasPage.mjs';
import { pixelDifference } from './pixels.mjs';
import { openProgramForSuite, waitFor } from './webdriver.mjs';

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

/** Opacity of every card and every wire's stroke as drawn (element times stroke). */
function looks() {
  return session.execute(`
    const cards = [...document.querySelectorAll('.react-flow__node')].map((n) => ({
      id: n.dataset.id, opacity: getComputedStyle(n.firstElementChild).opacity,
    }));
    const wires = [...document.querySelectorAll('.react-flow__edge .react-flow__edge-path')].map((p) => {
      const s = getComputedStyle(p);
      return { id: p.closest('.react-flow__edge').dataset.id, opacity: String(Math.round(Number(s.opacity) * Number(s.strokeOpacity) * 100) / 100) };
    });
    return { cards, wires };`);
}

/** Replaces the page's trial rules (the page's own policy refuses inline style elements). */
function useRules(css) {
  return session.execute(`
    window.__trialSheet ??= new CSSStyleSheet();
    if (!document.adoptedStyleSheets.includes(window.__trialSheet)) document.adoptedStyleSheets = [...document.adoptedStyleSheets, window.__trialSheet];
    window.__trialSheet.replaceSync(arguments[0]);`, [css]);
}

test('a selected connector dims the other cards and wires to 0.14', async () => {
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

test('the shadow picture draws as the blurred box-shadow on selected, bright and dimmed cards', async () => {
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

test('the dimmed drawing is what element opacity 0.14 draws', async () => {
  const drawn = await screenshot(session, 'dimming-selected.png');
  // The same dimmed cards and wires at element opacity 0.14, without any fade.
  await session.execute(`
    for (const n of document.querySelectorAll('.react-flow__node')) {
      if (getComputedStyle(n.firstElementChild).opacity === '0.14') n.firstElementChild.classList.add('reference-card');
    }
    for (const p of document.querySelectorAll('.react-flow__edge path')) {
      if (getComputedStyle(p).strokeOpacity === '0.14') p.classList.add('reference-path');
    }`);
  await useRules(`
    .reference-card { transition: none !important; --quarnel-card-opacity: 1 !important; opacity: 0.14 !important; }
    .reference-path { transition: none !important; stroke-opacity: 1 !important; opacity: 0.14 !important; }`);
  await waitForStill(session);
  const reference = await screenshot(session, 'dimming-reference-opacity.png');
  const { max, count } = await pixelDifference(browser, drawn, reference);
  assert.ok(count >= 0, 'both screenshots have one size');
  // Rounding of the blend may differ by a step; any other look would differ by far more.
  assert.ok(max <= 2, `the dimmed drawing differs from opacity 0.14 by up to ${max} in ${count} pixels`);
});

