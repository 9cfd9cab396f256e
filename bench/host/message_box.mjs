// make bench-message-box: the time from the page's alert to its native box on
// screen, in the real window under Xvfb, for the re-import refusal of a project
// whose mapping names a 1.6 MB column, against the same alert with a short
// column name, measured alternately in the same run. Prints ms / ratio lines.
import { resolve } from 'node:path';
import { Session, dismissDialog, startDisplay, startDriver, waitForNoWindow } from '../../tests/e2e/webdriver.mjs';

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
// Long enough to see the time the box once took (over a minute).
const LIMIT_MS = Number(process.env.BENCH_LIMIT_MS ?? 300000);
const BOX_TITLE = 'Quarnel';
const PREFIX =
  "Re-import failed due to invalid mapping or missing columns. Please check your data or use 'Edit Data Mapping'. Error: ";
// A column name as a crafted project holds it: words of mixed scripts without end.
const LONG_NAME = 'Leitung Ø 1,5 mm² 線束 '.repeat(Math.ceil(1_600_000 / 21)).slice(0, 1_600_000);

process.env.QUARNEL_EXE ??= resolve(process.argv[2] ?? 'build', 'quarnel');

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function boxId(display) {
  try {
    return (await display.x('xdotool', ['search', '--onlyvisible', '--name', `^${BOX_TITLE}$`])).trim().split('\n')[0];
  } catch {
    return '';
  }
}

/** ms from the alert to its box on screen; the box is closed again afterwards. */
async function timeToBox(display, session, name) {
  const text = `${PREFIX}The sheet has no column "${name}".`;
  await session.execute('window.__benchText = arguments[0];', [text]);
  const start = performance.now();
  await session.execute('alert(window.__benchText); return 0;');
  let id = '';
  while (!(id = await boxId(display))) {
    if (performance.now() - start > LIMIT_MS) throw new Error(`no box within ${LIMIT_MS} ms`);
    await new Promise((r) => setTimeout(r, 20));
  }
  const ms = performance.now() - start;
  try {
    await dismissDialog(display, id, 'Return');
    await waitForNoWindow(display, BOX_TITLE);
  } catch (e) {
    // A box with a huge text may never take its key: the figure stands, the session ends.
    console.error(`the box did not close: ${e.message}`);
    return { ms, stuck: true };
  }
  return { ms, stuck: false };
}

const display = await startDisplay();
const driver = await startDriver(display);
const session = await Session.start(driver);
try {
  await session.waitForLoad();
  await timeToBox(display, session, 'Wire ID');
  const long = [];
  const short = [];
  for (let i = 0; i < RUNS; ++i) {
    short.push((await timeToBox(display, session, 'Wire ID')).ms);
    const crafted = await timeToBox(display, session, LONG_NAME);
    long.push(crafted.ms);
    if (crafted.stuck) break;
  }
  console.log(`ms box_1_6mb_column ${median(long).toFixed(1)}`);
  console.log(`ms box_short_column ${median(short).toFixed(1)}`);
  console.log(`ratio box_1_6mb_vs_short ${(median(long) / median(short)).toFixed(2)}`);
} finally {
  await session.delete().catch(() => {});
  await driver.close();
  await display.close();
}
