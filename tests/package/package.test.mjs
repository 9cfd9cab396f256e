// The Debian package that `make package` builds: its fields, its files, what
// Debian's own checker (lintian) says of it, and the packaged program started
// once from the extracted package in a real window.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { WINDOW_TITLE, closeWindow, findWindow, startDisplay } from '../e2e/webdriver.mjs';

const folder = resolve(process.env.QUARNEL_PACKAGE_DIR ?? 'build-package');
const deb = join(folder, readdirSync(folder).find((name) => /^quarnel_.*\.deb$/.test(name)) ?? 'missing.deb');
let extracted;

before(() => {
  extracted = mkdtempSync(join(tmpdir(), 'quarnel-package-'));
  execFileSync('dpkg-deb', ['-x', deb, extracted]);
});
after(() => rmSync(extracted, { recursive: true, force: true }));

const field = (name) => execFileSync('dpkg-deb', ['--field', deb, name]).toString().trim();

test('the control fields name the program, its version and the host libraries it needs', () => {
  assert.equal(field('Package'), 'quarnel');
  assert.equal(field('Version'), JSON.parse(readFileSync('package.json', 'utf8')).version);
  assert.equal(field('Architecture'), 'amd64');
  const depends = field('Depends').split(',').map((entry) => entry.trim().split(' ')[0]);
  for (const library of ['libgtk-3-0', 'libwebkit2gtk-4.1-0', 'libsoup-3.0-0', 'libsodium23', 'libzip4', 'glib-networking']) {
    assert.ok(depends.includes(library), `${library} in ${depends}`);
  }
});

test('it holds the program, its desktop entry and its hicolor icon', () => {
  const contents = execFileSync('dpkg-deb', ['--contents', deb]).toString();
  for (const path of ['./usr/bin/quarnel', './usr/share/applications/com.quarnelwire.app.desktop',
    './usr/share/icons/hicolor/scalable/apps/quarnel.svg']) {
    assert.ok(contents.includes(path), path);
  }
  assert.ok(statSync(join(extracted, 'usr/bin/quarnel')).mode & 0o111, 'executable');
  const entry = readFileSync(join(extracted, 'usr/share/applications/com.quarnelwire.app.desktop'), 'utf8');
  assert.match(entry, /^\[Desktop Entry\]$/m);
  assert.match(entry, /^Exec=quarnel$/m);
  assert.match(entry, /^Icon=quarnel$/m);
  assert.match(entry, /^Type=Application$/m);
  assert.match(readFileSync(join(extracted, 'usr/share/icons/hicolor/scalable/apps/quarnel.svg'), 'utf8'), /<svg/);
});

test('it carries its copyright file, changelog and manual page', () => {
  const doc = join(extracted, 'usr/share/doc/quarnel');
  const copyright = readFileSync(join(doc, 'copyright'), 'utf8');
  assert.match(copyright, /^Format: https:\/\/www\.debian\.org\/doc\/packaging-manuals\/copyright-format\/1\.0\/$/m);
  // What the executable carries: the page's libraries, the JSON library and the embedded fonts.
  for (const part of ['node_modules/react/*', 'node_modules/@xyflow/react/*', 'node_modules/jspdf/*', 'nlohmann-json/*',
    'fonts/DejaVuSans.ttf']) {
    assert.ok(copyright.includes(`Files: ${part}`), part);
  }
  for (const licence of ['Expat', 'ISC', 'bitstream-vera']) assert.match(copyright, new RegExp(`^License: ${licence}$`, 'm'));
  const version = JSON.parse(readFileSync('package.json', 'utf8')).version;
  const changelog = gunzipSync(readFileSync(join(doc, 'changelog.gz'))).toString();
  assert.ok(changelog.startsWith(`quarnel (${version}) `), changelog.split('\n')[0]);
  const manual = gunzipSync(readFileSync(join(extracted, 'usr/share/man/man1/quarnel.1.gz'))).toString();
  assert.match(manual, /^\.TH QUARNEL 1 /m);
});

test('lintian reports no error', () => {
  const checked = spawnSync('lintian', ['--fail-on', 'error', '--tag-display-limit', '0', deb], { encoding: 'utf8' });
  assert.equal(checked.error, undefined, 'lintian runs');
  const tags = `${checked.stdout}${checked.stderr}`;
  assert.doesNotMatch(tags, /^E: /m, tags);
  assert.equal(checked.status, 0, tags);
});

test('the packaged program opens its window and ends with status 0 when it is closed', async () => {
  const display = await startDisplay();
  const program = spawn(join(extracted, 'usr/bin/quarnel'), [], { env: display.env, stdio: 'ignore' });
  try {
    const ended = new Promise((res) => program.once('exit', (code, signal) => res({ code, signal })));
    const id = await findWindow(display, WINDOW_TITLE, { pid: program.pid });
    await closeWindow(display, id);
    assert.deepEqual(await ended, { code: 0, signal: null });
  } finally {
    if (program.exitCode === null) program.kill('SIGTERM');
    await display.close();
  }
});
