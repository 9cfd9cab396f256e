// Steps that the shell suites and the shell benchmark share: finding and
// clicking by text, menus, real key presses, an import through the native
// dialog, screenshots beside the program.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { WINDOW_TITLE, findWindow, pasteIntoChooser, pressKeys, programPath, waitFor, waitForDialog } from './webdriver.mjs';

export const elementId = (ref) => (ref ? Object.values(ref)[0] : null);

/** The first element matching `selector` whose trimmed text is `text`; waits for it. */
export function findByText(session, selector, text, { timeoutMs } = {}) {
  return waitFor(
    async () =>
      elementId(
        await session.execute(
          'return [...document.querySelectorAll(arguments[0])].find((el) => el.textContent.trim() === arguments[1]) || null',
          [selector, text],
        ),
      ),
    { what: `${selector} "${text}"`, timeoutMs },
  );
}

export async function clickText(session, selector, text) {
  await session.click(await findByText(session, selector, text));
}

/** Opens a menu of the bar and chooses one of its items. */
export async function chooseMenu(session, menu, item) {
  await clickText(session, '[data-menu-bar] button[aria-haspopup]', menu);
  await clickText(session, `[role=menu][aria-label="${menu}"] [role=menuitem]`, item);
}

export const phaseOf = (session) => session.execute("return document.querySelector('[data-phase]')?.dataset.phase ?? null");

export async function waitForPhase(session, phase, timeoutMs) {
  await waitFor(async () => (await phaseOf(session)) === phase, { what: `the ${phase} screen`, timeoutMs });
}

/** Keys pressed on the real window through X, as a user presses them. */
export async function pressOnWindow(display, ...keys) {
  await pressKeys(display, await findWindow(display, WINDOW_TITLE), ...keys);
}

/** Answers the next native file dialog of the main window with a path. */
export async function answerDialog(display, path, { locationBar = true } = {}) {
  const main = await findWindow(display, WINDOW_TITLE);
  const dialog = await waitForDialog(display, main);
  await pasteIntoChooser(display, dialog, path, { locationBar });
  // The location bar's completion can take the first Return: press it again until the dialog goes.
  let looks = 0;
  await waitFor(
    async () => {
      const open = (await display.x('xdotool', ['search', '--onlyvisible', '--name', '.'])).split('\n').includes(dialog);
      if (open && looks++ > 0) await pressKeys(display, dialog, 'Return');
      return !open;
    },
    { what: 'the file dialog answered', intervalMs: 1500 },
  );
}

/** Browse Files on the upload screen, the file picked, the proposed mapping generated. */
export async function importNetlist(session, display, path, { timeoutMs = 60000 } = {}) {
  await clickText(session, 'button', 'Browse Files');
  await answerDialog(display, path);
  await clickText(session, 'button', 'Generate Diagram');
  await waitForPhase(session, 'VISUALIZER', timeoutMs);
  await waitFor(() => session.execute("return document.querySelectorAll('.react-flow__node').length > 0"), {
    what: 'the connectors on the canvas',
    timeoutMs,
  });
}

/** Records the key presses that reach the page, after the page's own handlers. */
export function recordKeys(session) {
  return session.execute(`
    if (!window.__keysSeen) window.addEventListener('keydown', (e) => window.__keysSeen.push({ key: e.key, ctrl: e.ctrlKey, prevented: e.defaultPrevented }));
    window.__keysSeen = [];`);
}

export const keysSeen = (session) => session.execute('return window.__keysSeen');

/** Beside the program, or where QUARNEL_SCREENSHOTS says (the test build's suites put theirs in build/). */
export const screenshotFolder = () => process.env.QUARNEL_SCREENSHOTS ?? join(dirname(programPath()), 'e2e-screenshots');

export async function screenshot(session, name) {
  // The picture is the last painted frame: let the page paint what it shows now.
  await session.executeAsync('const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 50)));');
  const png = await session.screenshot();
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  mkdirSync(screenshotFolder(), { recursive: true });
  writeFileSync(join(screenshotFolder(), name), png);
  return png;
}
