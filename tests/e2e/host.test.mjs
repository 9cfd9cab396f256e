// The real program in a real window: window, embedded page, content security,
// local storage across runs, and the exit status when the window is closed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  PAGE_TITLE, Session, WINDOW_TITLE, closeWindow, endProgram, findWindow, programPath, startDisplay, startDriver, waitFor,
  windowSize, windowStates,
} from './webdriver.mjs';

let display;
let driver;

before(async () => {
  display = await startDisplay();
  driver = await startDriver(display);
});

// Each test starts from a display without a program window.
const end = (session) => endProgram(display, session);

after(async () => {
  await driver?.close();
  await display?.close();
});

test('the window opens maximized with its title, restores to 1280x800 and shows the embedded page', async () => {
  const session = await Session.start(driver);
  try {
    await session.waitForLoad();
    assert.equal(await session.url(), 'quarnel://localhost/index.html');
    assert.equal(await session.title(), PAGE_TITLE);

    const id = await findWindow(display, WINDOW_TITLE);
    const states = await waitFor(async () => {
      const s = await windowStates(display, id);
      return s.includes('_NET_WM_STATE_MAXIMIZED_VERT') && s;
    }, { what: 'the window to be maximized' });
    assert.ok(states.includes('_NET_WM_STATE_MAXIMIZED_HORZ'));

    await display.x('wmctrl', ['-i', '-r', id, '-b', 'remove,maximized_vert,maximized_horz']);
    const size = await waitFor(async () => {
      const s = await windowSize(display, id);
      return s.width === 1280 && s;
    }, { what: 'the restored size' });
    assert.deepEqual(size, { width: 1280, height: 800 });
    assert.equal((await display.x('xdotool', ['getwindowname', id])).trim(), WINDOW_TITLE);
  } finally {
    await end(session);
  }
});

test("the page's own script runs and an injected inline script is refused", async () => {
  const session = await Session.start(driver);
  try {
    await session.waitForLoad();
    // The start page is drawn by the page's own module script, which may render after the load.
    const heading = await waitFor(() => session.findElement('h1').catch(() => null), { what: 'the heading' });
    assert.equal(await session.elementText(heading), 'Intelligent Wire Harness Visualizer');

    const outcome = await session.executeAsync(`
      const done = arguments[arguments.length - 1];
      let violation = null;
      const finish = () => done({ injected: window.__injected === true, violation });
      // The report comes as a task of its own: the answer waits for it, however busy the page.
      document.addEventListener('securitypolicyviolation', (e) => { violation = e.effectiveDirective; finish(); });
      const s = document.createElement('script');
      s.textContent = 'window.__injected = true;';
      document.head.appendChild(s);
      setTimeout(finish, 20000);
    `);
    assert.deepEqual(outcome, { injected: false, violation: 'script-src-elem' });
  } finally {
    await end(session);
  }
});

test('the page fetches its own assets; other hosts are refused by connect-src', async () => {
  const session = await Session.start(driver);
  try {
    await session.waitForLoad();
    const answers = await session.executeAsync(`
      const done = arguments[arguments.length - 1];
      const get = async (path) => {
        const r = await fetch(path);
        const text = await r.text();
        return { status: r.status, type: r.headers.get('content-type'), csp: r.headers.has('content-security-policy'),
                 nonce: /<style[^>]* nonce="(\\d+)"/.exec(text)?.[1] ?? null, icon: text.includes('clip_quarnel_icon') };
      };
      // connect-src: the configured origins pass, any other host is refused.
      const blocked = [];
      document.addEventListener('securitypolicyviolation', (e) => blocked.push(e.blockedURI));
      const reach = async () => {
        const csp = (await fetch('/index.html')).headers.get('content-security-policy');
        const connect = /connect-src ([^;]*)/.exec(csp)[1].split(' ');
        const tried = [connect[1] + '/api/reports/bug', connect[2].replace('*.', 'o1.') + '/api/1/envelope/',
                       'https://example.invalid/x'];
        await Promise.all(tried.map((u) => fetch(u, { method: 'POST' }).catch(() => null)));
        // Reports come as tasks of their own: wait for the first, then let any other arrive.
        for (let waited = 0; blocked.length === 0 && waited < 20000; waited += 50) await new Promise((r) => setTimeout(r, 50));
        await new Promise((r) => setTimeout(r, 100));
        return blocked;
      };
      Promise.all([get('/viewer.html'), get('/favicon.svg'), reach()]).then(done, (e) => done(String(e)));
    `);
    const [viewer, icon, blocked] = answers;
    assert.equal(viewer.status, 200);
    assert.match(viewer.type, /^text\/html/);
    assert.equal(viewer.csp, true);
    assert.match(viewer.nonce, /^\d+$/);
    assert.deepEqual(icon, { status: 200, type: 'image/svg+xml', csp: false, nonce: null, icon: true });
    assert.deepEqual(blocked, ['https://example.invalid/x']);
  } finally {
    await end(session);
  }
});

test('a file dropped on the window leaves the page as it was', async () => {
  const session = await Session.start(driver);
  const file = join(display.home, 'dropped.csv');
  writeFileSync(file, 'Wire ID,From,To\nW1,J1,J2\n');
  const source = spawn('/usr/bin/python3', [new URL('./drag_source.py', import.meta.url).pathname, pathToFileURL(file).href], {
    env: display.env,
    stdio: 'ignore',
  });
  try {
    await session.waitForLoad();
    const id = await findWindow(display, 'quarnel-e2e-drag-source');
    await display.x('xdotool', ['windowactivate', '--sync', id]);
    const geometry = await display.x('xdotool', ['getwindowgeometry', '--shell', id]);
    const at = (name) => Number(new RegExp(`${name}=(\\d+)`).exec(geometry)[1]);
    const [x, y] = [at('X') + 100, at('Y') + 100];
    await display.x('xdotool', ['mousemove', String(x), String(y), 'mousedown', '1', 'sleep', '0.3',
      'mousemove', String(x + 30), String(y + 30), 'sleep', '0.3', 'mousemove', '900', '500', 'sleep', '0.3',
      'mousemove', '960', '540', 'sleep', '0.5', 'mouseup', '1', 'sleep', '1']);
    assert.equal(await session.url(), 'quarnel://localhost/index.html');
    assert.equal(await session.elementText(await session.findElement('h1')), 'Intelligent Wire Harness Visualizer');
  } finally {
    source.kill();
    await end(session);
  }
});

test('local storage survives a restart', async () => {
  const first = await Session.start(driver);
  try {
    await first.waitForLoad();
    await first.execute("localStorage.setItem('quarnel-e2e', 'kept')");
  } finally {
    // Closing the window is how a user ends the program.
    await closeWindow(display, await findWindow(display, WINDOW_TITLE));
    await end(first);
  }
  const second = await Session.start(driver);
  try {
    await second.waitForLoad();
    assert.equal(await second.execute("return localStorage.getItem('quarnel-e2e')"), 'kept');
  } finally {
    await end(second);
  }
});

test('a start-up failure ends with 101 and one line on standard error', async () => {
  const env = { ...display.env };
  delete env.DISPLAY;
  const child = spawn(programPath(), [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const code = await new Promise((res) => child.on('exit', res));
  assert.equal(code, 101);
  assert.equal(stderr.trim().split('\n').length, 1, stderr);
});

test('a normal run listens on no port, ignores its arguments and ends with 0 when the window is closed', async () => {
  const child = spawn(programPath(), ['--unknown', 'index.html'], { env: display.env, stdio: 'ignore' });
  const exited = new Promise((res) => child.on('exit', (code, signal) => res({ code, signal })));
  const id = await findWindow(display, WINDOW_TITLE, { pid: child.pid });
  await waitFor(async () => (await windowStates(display, id)).includes('_NET_WM_STATE_MAXIMIZED_VERT'), {
    what: 'the window to be maximized',
  });
  const listening = execFileSync('ss', ['-ltnupH'], { encoding: 'utf8' })
    .split('\n')
    .filter((line) => line.includes(`pid=${child.pid},`));
  assert.deepEqual(listening, []);

  await closeWindow(display, id);
  assert.deepEqual(await exited, { code: 0, signal: null });
});
