// The update in the real window, against a local HTTPS server on 127.0.0.1:18443
// (the test build's endpoint) with packages signed by minisign under the test
// build's key. The program runs from a copy, so the build itself is never replaced.
// The About dialog is opened through the test build's door until the menu bar
// hosts it; the button is pressed with the real pointer (xdotool).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Session, WINDOW_TITLE, findWindow, startDisplay, startDriver, waitFor } from '../e2e/webdriver.mjs';

const testnet = resolve(process.env.QUARNEL_TESTNET_DIR ?? 'build-testnet');
const shots = join(testnet, 'e2e-screenshots');
const INSTALLED = 'Install complete! Restarting...';

let display;
let driver;
let server;
let work;
let program;
let routes;

function startServer() {
  const child = spawn('node', [
    resolve('tests/support/update_server.mjs'), join(testnet, 'testnet-cert.pem'), join(testnet, 'testnet-cert.key'),
    routes, '18443',
  ], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((res, rej) => {
    child.once('exit', (code) => rej(new Error(`the update server ended with ${code}`)));
    child.stdout.once('data', () => res(child));
  });
}

const sign = (file) => {
  execFileSync('minisign', ['-S', '-s', join(testnet, 'update-signing.key'), '-m', file, '-x', `${file}.minisig`]);
  return readFileSync(`${file}.minisig`).toString('base64');
};

function offer(packageFile, signature, pieceDelayMs = 0) {
  const manifest = {
    version: '0.5.0',
    notes: 'Test release',
    pub_date: '2026-12-01T10:00:00Z',
    platforms: { 'linux-x86_64': { url: 'https://127.0.0.1:18443/pkg', signature } },
  };
  writeFileSync(routes, JSON.stringify({
    '/update.json': { text: JSON.stringify(manifest), type: 'application/json' },
    '/pkg': { file: packageFile, pieceDelayMs },
  }));
}

// The new build: a small program that says it ran, with which arguments, padded
// to several download chunks (the loader ignores the bytes after the image).
function newBuild(marker) {
  const source = join(work, 'new.c');
  writeFileSync(source, `#include <stdio.h>
int main(int argc, char** argv) {
  FILE* out = fopen(${JSON.stringify(marker)}, "w");
  fprintf(out, "new build");
  for (int i = 1; i < argc; ++i) fprintf(out, " %s", argv[i]);
  fclose(out);
  return 0;
}
`);
  const elf = join(work, 'new-build');
  execFileSync('cc', ['-O2', '-o', elf, source]);
  writeFileSync(elf, Buffer.concat([readFileSync(elf), Buffer.alloc(3 * 1024 * 1024)]));
  return elf;
}

async function screenshot(session, name) {
  mkdirSync(shots, { recursive: true });
  // Two frames, so what the page shows has been painted.
  await session.executeAsync('const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));');
  writeFileSync(join(shots, `${name}.png`), await session.screenshot());
}

async function pressCheckForUpdates(session) {
  const rect = await session.execute(`
    const button = [...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent.includes('Check for Updates'));
    const r = button.getBoundingClientRect();
    return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`);
  const id = await findWindow(display, WINDOW_TITLE);
  await display.x('xdotool', ['mousemove', '--window', id, String(rect.x), String(rect.y), 'click', '1']);
}

const statusText = (session) =>
  session.execute(`return document.querySelector('[data-testid=update-status]')?.textContent ?? null`);

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'quarnel-update-e2e-'));
  mkdirSync(join(work, 'app'));
  program = join(work, 'app', 'quarnel');
  copyFileSync(join(testnet, 'quarnel'), program);
  chmodSync(program, 0o755);
  routes = join(work, 'routes.json');
  writeFileSync(routes, '{}');
  server = await startServer();
  display = await startDisplay();
  driver = await startDriver(display);
});

after(async () => {
  await driver?.close();
  await display?.close();
  server?.kill('SIGTERM');
  if (work) rmSync(work, { recursive: true, force: true });
});

test('About shows the version; a tampered package is refused and a signed new build is installed and started', async () => {
  const marker = join(work, 'came-back');
  const build = newBuild(marker);
  const signature = sign(build);
  const tampered = join(work, 'tampered');
  const bytes = readFileSync(build);
  bytes[bytes.length - 10] ^= 1;
  writeFileSync(tampered, bytes);
  const original = readFileSync(program);

  const session = await Session.start(driver, { binary: program });
  await session.waitForLoad();
  await waitFor(() => session.execute('return Boolean(window.__quarnelTestDoor)'), { what: 'the test door' });
  await session.execute('window.__quarnelTestDoor.openAbout()');
  const version = await waitFor(
    () => session.execute(`return document.querySelector('[data-testid=about-version]')?.textContent`),
    { what: 'the About dialog' },
  );
  assert.equal(version, '0.4.4');
  await screenshot(session, 'about');

  // One byte changed: refused, and the program on disk stays as it was.
  offer(tampered, signature);
  await pressCheckForUpdates(session);
  const refused = 'Error checking for update: The signature verification failed';
  await waitFor(async () => (await statusText(session)) === refused, { what: 'the refusal', timeoutMs: 30000 });
  await screenshot(session, 'tampered');
  assert.deepEqual(readFileSync(program), original);
  assert.equal(existsSync(marker), false);

  // The signed build: progress, the install line, then the program comes back as it.
  // Slow enough that a percentage line stays up for its screenshot (about 5 s in all).
  offer(build, signature, 100);
  await pressCheckForUpdates(session);
  await waitFor(async () => /^Downloading: \d+%$/.test((await statusText(session)) ?? ''), {
    what: 'a percentage line',
    intervalMs: 20,
  });
  await screenshot(session, 'downloading');
  await waitFor(() => existsSync(marker), { what: 'the new build to start', timeoutMs: 30000 });
  // The lines the page showed, as the test door wrote them down up to the end.
  const statusFile = join(display.home, '.local', 'share', 'com.quarnelwire.app', 'update-statuses.json');
  const statuses = JSON.parse(readFileSync(statusFile, 'utf8'));
  assert.deepEqual(readFileSync(program), readFileSync(build), 'the executable was replaced by the new build');
  assert.match(readFileSync(marker, 'utf8'), /^new build/);
  // The refused package never read as installed: "Finished" comes only once a package is verified.
  const refusedRun = statuses.slice(statuses.indexOf('Checking for updates...'), statuses.lastIndexOf('Checking for updates...'));
  assert.ok(refusedRun.includes(refused), `the refused run: ${refusedRun}`);
  assert.equal(refusedRun.includes(INSTALLED), false, `the refused run: ${refusedRun}`);
  const fromThisRun = statuses.slice(statuses.lastIndexOf('Checking for updates...'));
  assert.equal(fromThisRun[1], 'Update 0.5.0 found! Downloading...');
  const percentages = fromThisRun.filter((s) => /^Downloading: \d+%$/.test(s));
  assert.ok(percentages.length >= 2, `several percentage lines: ${percentages}`);
  assert.equal(percentages.at(-1), 'Downloading: 100%');
  assert.equal(fromThisRun.at(-1), INSTALLED);
  await session.delete();
});
