// The road and memory figures of `make bench-window`, for the program's window:
// picking the CSV to the mapping screen, Generate to the diagram drawn, Edit Data
// Mapping and Generate again, and the web process's peak resident memory.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const ROAD = readFileSync(join(here, 'road.js'), 'utf8');

const runAsync = (session, call) => session.executeAsync(`${call}.then(arguments[0], (e) => arguments[0]({ error: String(e?.message ?? e) }))`);

async function pageStep(session, call) {
  const result = await runAsync(session, call);
  if (result?.error) throw new Error(`road: ${result.error}`);
  return result;
}

/** Watches the page's road; call before "Browse Files". */
export const startRoad = (session) => session.execute(ROAD);

/** The dialog's answer to the mapping screen shown (after the path went into the dialog). */
export const pickToMapping = (session) => pageStep(session, 'window.__road.mapping()');

/** "Generate Diagram" to the diagram drawn. */
export const generateToDrawn = (session) => pageStep(session, 'window.__road.generate("Generate Diagram")');

/** Tools > Edit Data Mapping to the mapping screen shown. */
export const editMapping = (session) =>
  pageStep(
    session,
    `(async () => {
      const find = (css, text) => [...document.querySelectorAll(css)].find((el) => el.textContent.trim() === text);
      find('[data-menu-bar] button[aria-haspopup]', 'Tools').click();
      const frame = () => new Promise((r) => requestAnimationFrame(r));
      while (!find('[role=menuitem]', 'Edit Data Mapping')) await frame();
      const t0 = performance.now();
      find('[role=menuitem]', 'Edit Data Mapping').click();
      while (!find('h2', 'Map Your Data')) await frame();
      await frame();
      await frame();
      return { total: performance.now() - t0 };
    })()`,
  );

function status(pid) {
  try {
    return readFileSync(`/proc/${pid}/status`, 'utf8');
  } catch {
    return '';
  }
}
const field = (text, name) => new RegExp(`^${name}:\\s*(\\S+)`, 'm').exec(text)?.[1];

/**
 * Peak resident memory (MB) of the web processes under the WebDriver on
 * `driverUrl`; with `now`, their largest resident memory at this moment.
 */
export function webProcessPeakMb(driverUrl, { now = false } = {}) {
  const port = new URL(driverUrl).port;
  const procs = readdirSync('/proc').filter((p) => /^\d+$/.test(p));
  const cmdline = (pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
    } catch {
      return [];
    }
  };
  const driver = procs.find((pid) => {
    const args = cmdline(pid);
    return args[0]?.endsWith('WebKitWebDriver') && args.includes(`--port=${port}`);
  });
  if (!driver) throw new Error('road: the WebDriver process is gone');
  const descends = (pid) => {
    for (let p = pid, hops = 0; p && p !== '0' && hops < 20; p = field(status(p), 'PPid'), hops++) if (p === driver) return true;
    return false;
  };
  let peakKb = 0;
  for (const pid of procs) {
    const text = status(pid);
    if (field(text, 'Name') !== 'WebKitWebProces' || !descends(pid)) continue;
    peakKb = Math.max(peakKb, Number(field(text, now ? 'VmRSS' : 'VmHWM') ?? 0));
  }
  if (peakKb === 0) throw new Error('road: no web process found');
  return peakKb / 1024;
}
