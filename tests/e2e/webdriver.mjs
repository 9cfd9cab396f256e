// A small W3C WebDriver client for WebKitWebDriver, plus the virtual display the
// real window runs in. Each test file makes its own display (Xvfb + openbox) and
// its own home folder, so suites can run side by side without sharing windows,
// clipboard or local storage.
//
//   const display = await startDisplay();        // Xvfb + openbox + fresh HOME / XDG folders
//   const driver = await startDriver(display);   // WebKitWebDriver on a free port
//   const session = await Session.start(driver); // starts the program, attached to its window
//   await session.waitForLoad();
//   ... session.execute('return document.title'), findWindow(display, WINDOW_TITLE), display.x('xdotool', [...])
//   native dialogs: waitForDialog(display, mainWindowId), dismissDialog(display, id, 'Return'),
//   pasteIntoChooser(display, id, path); each waits until the dialog has answered
//   await endProgram(display, session); await driver.close(); await display.close();
import { spawn, spawnSync, execFile } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
/** The title of the program's window. */
export const WINDOW_TITLE = 'Quarnel - Intelligent Wire Harness Visualizer';
/** The title of the page the window shows. */
export const PAGE_TITLE = 'Quarnel Harness Visualizer';
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** The program under test: scripts/e2e passes it in QUARNEL_EXE. */
export const programPath = () => resolve(process.env.QUARNEL_EXE ?? 'build/quarnel');

// Waits end on their condition; the limit only stops a run that would never
// end, and is set for a busy or two-core machine, where the page, its driver
// and the other suites share the same cores.
export const WAIT_LIMIT_MS = 60000;

/** Polls fn until it returns a truthy value (or throws after timeoutMs). */
export async function waitFor(fn, { timeoutMs = WAIT_LIMIT_MS, intervalMs = 100, what = 'condition' } = {}) {
  const deadline = Date.now() + timeoutMs;
  let lastError;
  while (Date.now() < deadline) {
    try {
      const value = await fn();
      if (value) return value;
    } catch (e) {
      // A session the driver has dropped answers nothing again: say so at once.
      if (e instanceof WebDriverError && e.error === 'invalid session id') throw e;
      lastError = e;
    }
    await sleep(intervalMs);
  }
  throw new Error(`timed out waiting for ${what}${lastError ? `: ${lastError.message}` : ''}`);
}

function freePort() {
  return new Promise((res, rej) => {
    const server = createServer();
    server.unref();
    server.on('error', rej);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => res(port));
    });
  });
}

function stopChild(child) {
  if (child && child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
}

/**
 * A virtual display with a window manager and a fresh home folder.
 * `env` is the environment for everything started on it.
 */
export async function startDisplay({ width = 1920, height = 1080 } = {}) {
  const root = mkdtempSync(join(tmpdir(), 'quarnel-e2e-'));
  const home = join(root, 'home');
  const runtime = join(root, 'run');
  for (const dir of [home, join(home, '.cache'), join(home, '.config'), join(home, '.local', 'share')])
    mkdirSync(dir, { recursive: true });
  mkdirSync(runtime, { mode: 0o700 });

  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const display = await new Promise((res, rej) => {
    // A display that never says its number fails the suite instead of hanging it.
    const timer = setTimeout(() => {
      stopChild(xvfb);
      rej(new Error('Xvfb did not start'));
    }, 30000);
    let text = '';
    xvfb.stdio[3].on('data', (d) => {
      text += d.toString();
      if (text.includes('\n')) {
        clearTimeout(timer);
        res(`:${text.trim()}`);
      }
    });
    xvfb.on('exit', (code) => {
      clearTimeout(timer);
      rej(new Error(`Xvfb ended with ${code}`));
    });
  });
  const env = {
    ...process.env,
    DISPLAY: display,
    HOME: home,
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local', 'share'),
    XDG_RUNTIME_DIR: runtime,
    GSETTINGS_BACKEND: 'memory',
    NO_AT_BRIDGE: '1',
    // Software rendering would fill a shader cache that the web process writes
    // until it ends, racing the clean-up below.
    MESA_SHADER_CACHE_DISABLE: 'true',
  };
  delete env.WAYLAND_DISPLAY;
  // The window manager is started again if it ends before it has taken the display;
  // a display that never gets one is torn down, so the suite fails instead of hanging.
  let openbox;
  let openboxLog = '';
  const startWindowManager = () => {
    openbox = spawn('openbox', ['--sm-disable'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    openbox.stderr.on('data', (d) => (openboxLog += d.toString()));
  };
  startWindowManager();
  try {
    await waitFor(async () => {
      if (openbox.exitCode !== null || openbox.signalCode !== null) startWindowManager();
      return (await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env })).stdout.includes('window id');
    }, { what: 'the window manager', timeoutMs: 60000 });
  } catch (e) {
    stopChild(openbox);
    stopChild(xvfb);
    rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    throw new Error(`${e.message}${openboxLog ? ` (openbox: ${openboxLog.trim()})` : ''}`);
  }

  return {
    display,
    env,
    home,
    /** Runs an X tool (xdotool, xprop, wmctrl, …) on this display; its standard output. */
    async x(tool, args) {
      return (await run(tool, args, { env })).stdout;
    },
    async close() {
      stopChild(openbox);
      stopChild(xvfb);
      await sleep(50);
      // The program may still be writing its caches: retry what appears meanwhile.
      rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

/**
 * The program's own lines on standard error ("quarnel: ..."; a web process that
 * died says so there) are passed on to the suite's standard error as they come,
 * so a failed run shows what the program said.
 */
function passOnProgramLines(pending, chunk) {
  const lines = (pending + chunk).split('\n');
  for (const line of lines.slice(0, -1)) if (line.startsWith('quarnel:')) process.stderr.write(`[program] ${line}\n`);
  return lines.at(-1);
}

/**
 * WebKitWebDriver on a free local port, with the display's environment. The
 * program it starts writes to the driver's standard error: `log()` holds both.
 */
export async function startDriver(display) {
  const port = await freePort();
  const child = spawn('WebKitWebDriver', [`--port=${port}`], { env: display.env, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  let pending = '';
  child.stderr.on('data', (d) => {
    log += d.toString();
    pending = passOnProgramLines(pending, d.toString());
  });
  const url = `http://127.0.0.1:${port}`;
  try {
    await waitFor(async () => (await fetch(`${url}/status`)).ok, { what: 'WebKitWebDriver' });
  } catch (e) {
    stopChild(child);
    throw e;
  }
  return {
    url,
    log: () => log,
    async close() {
      stopChild(child);
    },
  };
}

export class WebDriverError extends Error {
  constructor(status, value) {
    super(`${value?.error ?? status}: ${value?.message ?? ''}`);
    this.error = value?.error;
  }
}

async function call(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await response.json().catch(() => ({}));
  if (!response.ok) throw new WebDriverError(response.status, json.value);
  return json.value;
}

export class Session {
  constructor(driverUrl, id) {
    this.base = `${driverUrl}/session/${id}`;
    this.id = id;
  }

  /** Starts the program under the driver (no arguments) and attaches to its window. */
  static async start(driver, { binary = programPath(), args = [] } = {}) {
    const value = await call(driver.url, 'POST', '/session', {
      // A page script may take long on a busy machine; the waits say what is too long.
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args }, timeouts: { script: 120000 } } },
    });
    return new Session(driver.url, value.sessionId);
  }

  request(method, path, body) {
    return call(this.base, method, path, body);
  }
  url() {
    return this.request('GET', '/url');
  }
  title() {
    return this.request('GET', '/title');
  }
  /** Runs a function body in the page with `arguments`; its return value. */
  execute(script, args = []) {
    return this.request('POST', '/execute/sync', { script, args });
  }
  /** The last argument is the callback that ends the script with its value. */
  executeAsync(script, args = []) {
    return this.request('POST', '/execute/async', { script, args });
  }
  async findElement(css) {
    const value = await this.request('POST', '/element', { using: 'css selector', value: css });
    return Object.values(value)[0];
  }
  elementText(elementId) {
    return this.request('GET', `/element/${elementId}/text`);
  }
  click(elementId) {
    return this.request('POST', `/element/${elementId}/click`, {});
  }
  /**
   * PNG bytes of the page. A busy machine can make the driver's snapshot fail
   * with "unknown error" while the page is well: once the page answers a script
   * again, it is taken once more.
   */
  async screenshot() {
    try {
      return Buffer.from(await this.request('GET', '/screenshot'), 'base64');
    } catch (e) {
      if (!(e instanceof WebDriverError) || e.error !== 'unknown error') throw e;
      await this.executeAsync('const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done(null)));');
      return Buffer.from(await this.request('GET', '/screenshot'), 'base64');
    }
  }
  windowRect() {
    return this.request('GET', '/window/rect');
  }
  async waitForLoad() {
    await waitFor(async () => (await this.execute('return document.readyState')) === 'complete', { what: 'the page' });
  }
  async delete() {
    await this.request('DELETE', '').catch(() => {});
  }
}

function searchArgs(title, pid) {
  return ['search', '--onlyvisible', ...(pid ? ['--pid', String(pid)] : []), '--name', `^${title}$`];
}

/** The X window id of the window titled `title` (of process `pid` when given); waits for it. */
export async function findWindow(display, title, { pid } = {}) {
  const out = await waitFor(async () => (await display.x('xdotool', searchArgs(title, pid))).trim(), {
    what: `a window titled "${title}"`,
  });
  return out.split('\n')[0];
}

/** Waits until no visible window is titled `title`. */
export async function waitForNoWindow(display, title) {
  await waitFor(
    async () => {
      try {
        return (await display.x('xdotool', searchArgs(title))).trim() === '';
      } catch {
        return true; // xdotool search fails when nothing matches
      }
    },
    { what: `the window "${title}" to go` },
  );
}

/** Width and height of an X window, from xwininfo. */
export async function windowSize(display, windowId) {
  const info = await display.x('xwininfo', ['-id', windowId]);
  return {
    width: Number(/Width: (\d+)/.exec(info)[1]),
    height: Number(/Height: (\d+)/.exec(info)[1]),
  };
}

/** The window manager's states of a window (e.g. _NET_WM_STATE_MAXIMIZED_VERT). */
export async function windowStates(display, windowId) {
  const out = await display.x('xprop', ['-id', windowId, '_NET_WM_STATE']);
  return out.includes('=') ? out.split('=')[1].split(',').map((s) => s.trim()) : [];
}

/** Asks the window manager to close the window, as its close button does. */
export async function closeWindow(display, windowId) {
  await display.x('wmctrl', ['-i', '-c', windowId]);
}

/** Ends the program of a session and waits until its window is gone. */
export async function endProgram(display, session) {
  await session.delete();
  await waitForNoWindow(display, WINDOW_TITLE);
}

/** Activates a window and presses each key (xdotool names: 'Return', 'ctrl+l'). */
export async function pressKeys(display, windowId, ...keys) {
  await display.x('xdotool', ['windowactivate', '--sync', windowId]);
  for (const key of keys) await display.x('xdotool', ['key', '--clearmodifiers', key]);
}

/** The dialog that the program opened over its main window: the program's window that now has the focus. */
export async function waitForDialog(display, mainWindowId) {
  const pid = (await display.x('xdotool', ['getwindowpid', mainWindowId])).trim();
  return waitFor(
    async () => {
      const active = (await display.x('xdotool', ['getactivewindow'])).trim();
      if (active === mainWindowId) return null;
      return (await display.x('xdotool', ['getwindowpid', active])).trim() === pid && active;
    },
    { what: 'the dialog' },
  );
}

// A dialog's answer is checked by its outcome, and the keys are sent again when the
// dialog did not take them: a busy program may not yet listen when they arrive.
const DIALOG_ATTEMPTS = 5;
const DIALOG_ANSWER_MS = 20000;
// How long Return may take before a chooser's accept button is pressed instead.
const CHOOSER_RETURN_MS = 3000;

/** Whether the X window is still shown (a destroyed window counts as gone). */
async function isShown(display, windowId) {
  try {
    return (await display.x('xwininfo', ['-id', windowId])).includes('IsViewable');
  } catch {
    return false;
  }
}

async function activeWindow(display) {
  try {
    return (await display.x('xdotool', ['getactivewindow'])).trim();
  } catch {
    return '';
  }
}

/**
 * Focuses the dialog and presses the keys, each only while the dialog still has the
 * focus: a key meant for it must never land in the window below. False if it lost it.
 */
async function pressKeysInDialog(display, windowId, ...keys) {
  if (!(await isShown(display, windowId))) return false;
  // --sync waits for the focus without end when the window manager refuses it.
  await run('xdotool', ['windowactivate', '--sync', windowId], { env: display.env, timeout: 5000 }).catch(() => {});
  for (const key of keys) {
    if ((await activeWindow(display)) !== windowId) return false;
    await display.x('xdotool', ['key', '--clearmodifiers', key]);
  }
  return true;
}

/** The window a dialog belongs to (its WM_TRANSIENT_FOR), as a decimal id like xdotool's; '' if none. */
async function ownerOf(display, windowId) {
  const out = await display.x('xprop', ['-id', windowId, 'WM_TRANSIENT_FOR']).catch(() => '');
  const hex = /window id # (0x[0-9a-f]+)/i.exec(out);
  return hex ? String(Number(hex[1])) : '';
}

/**
 * The dialog has answered: it is gone, or another window of its program, not the
 * one below it, came up over it (a question about the answer, such as replacing a file).
 */
async function waitForAnswer(display, { windowId, pid, owner }, timeoutMs = DIALOG_ANSWER_MS) {
  try {
    return await waitFor(
      async () => {
        if (!(await isShown(display, windowId))) return true;
        const active = await activeWindow(display);
        if (!active || active === windowId || active === owner) return false;
        const activePid = (await display.x('xdotool', ['getwindowpid', active]).catch(() => '')).trim();
        return activePid === pid;
      },
      { what: 'the dialog to answer', timeoutMs },
    );
  } catch {
    return false;
  }
}

/**
 * Runs `attempt(dialog)` until the dialog answers, at most DIALOG_ATTEMPTS times;
 * `attempt` returns false when the dialog was not ready to take its keys.
 */
async function answerDialog(display, windowId, what, attempt) {
  const dialog = {
    windowId,
    pid: (await display.x('xdotool', ['getwindowpid', windowId])).trim(),
    owner: await ownerOf(display, windowId),
  };
  for (let tries = 1; ; tries += 1) {
    const sent = await attempt(dialog);
    if (sent && (await waitForAnswer(display, dialog))) return;
    if (!(await isShown(display, windowId))) return;
    if (tries === DIALOG_ATTEMPTS) throw new Error(`the dialog ${windowId} did not take ${what} in ${tries} tries`);
  }
}

/**
 * Presses a key that closes a dialog or message box (Return for its default button,
 * Escape to cancel) and waits until it is gone; pressed again while it stays.
 */
export async function dismissDialog(display, windowId, key = 'Return') {
  await answerDialog(display, windowId, key, () => pressKeysInDialog(display, windowId, key));
}

/** Owns `selection` (clipboard, primary) with `text` and waits until it is served. */
async function setSelection(display, selection, text) {
  spawnSync('xclip', ['-selection', selection], { input: text, env: display.env, stdio: ['pipe', 'ignore', 'ignore'] });
  await waitFor(async () => (await readSelection(display, selection)) === text, { what: `the ${selection} selection` });
}

/** The text of an X selection; null when nobody owns it or the owner does not answer. */
async function readSelection(display, selection) {
  try {
    return (await run('xclip', ['-selection', selection, '-o'], { env: display.env, timeout: 5000 })).stdout;
  } catch {
    return null;
  }
}

/**
 * Answers a file chooser with a path, pasted through the clipboard (typed keys
 * trigger the entry's completion): into the location entry of an open dialog, or
 * into the name field of a save dialog. "/" moves the focus to that entry in both
 * (and opens it where hidden, unlike ctrl+l, which hides a focused one); the
 * paste arrives later than the keys after it, so the entry's text is read back
 * through the primary selection that selecting it all makes, and only then is
 * Return pressed. `locationBar: false` marks a save dialog, whose accept button
 * differs; the keys that fill the entry are the same for both.
 */
export async function pasteIntoChooser(display, windowId, text, { locationBar = true } = {}) {
  await answerDialog(display, windowId, `the path ${text}`, async (dialog) => {
    await setSelection(display, 'clipboard', text);
    await setSelection(display, 'primary', '');
    if (!(await pressKeysInDialog(display, windowId, 'slash', 'ctrl+a', 'ctrl+v'))) return false;
    // 'lost': the dialog lost the focus, so this attempt ends at once.
    const pasted = await waitFor(
      async () => {
        if (!(await pressKeysInDialog(display, windowId, 'ctrl+a'))) return 'lost';
        return (await readSelection(display, 'primary')) === text && 'pasted';
      },
      { what: 'the pasted path', timeoutMs: DIALOG_ANSWER_MS, intervalMs: 200 },
    ).catch(() => 'missing');
    if (pasted !== 'pasted' || !(await pressKeysInDialog(display, windowId, 'Return'))) return false;
    // Return in the location entry is not taken while the chooser still reads the
    // folder; its accept button is (the host labels it "_Open" or "_Save").
    if (await waitForAnswer(display, dialog, CHOOSER_RETURN_MS)) return true;
    return pressKeysInDialog(display, windowId, locationBar ? 'alt+o' : 'alt+s');
  });
}

/**
 * One program window for a whole suite: a display, its driver and a session on the
 * loaded page. `close` ends them in order, waiting for the window to go first, since
 * the program may still be writing into the home folder until then.
 */
export async function openProgramForSuite() {
  const display = await startDisplay();
  let driver;
  let session;
  try {
    driver = await startDriver(display);
    session = await Session.start(driver);
    await session.waitForLoad();
  } catch (e) {
    await session?.delete().catch(() => {});
    await driver?.close();
    await display.close();
    throw e;
  }
  return {
    display,
    driver,
    session,
    async close() {
      await session.delete();
      await waitForNoWindow(display, WINDOW_TITLE);
      await driver.close();
      await display.close();
    },
  };
}
