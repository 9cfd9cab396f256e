// The command bridge in the real window: calls from the page, the grants and
// the file-system scope, native boxes and dialogs answered with xdotool.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  Session, WINDOW_TITLE, dismissDialog, findWindow, pasteIntoChooser, startDisplay, startDriver, waitFor, waitForDialog,
  waitForNoWindow,
} from './webdriver.mjs';

let display;
let driver;
let session;

before(async () => {
  display = await startDisplay();
  driver = await startDriver(display);
  session = await Session.start(driver);
  await session.waitForLoad();
});

after(async () => {
  await session?.delete();
  await driver?.close();
  await display?.close();
});

/** Runs each [cmd, args, options] from the page; each settles as {ok, value} or {ok: false, error}. */
async function invoke(...calls) {
  return session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const bytes = (a) => (a && a.__bytes ? new Uint8Array(a.__bytes) : a);
     Promise.all(arguments[0].map(([cmd, args, options]) =>
       window.__QUARNEL__.invoke(cmd, bytes(args), options).then(
         (value) => ({ ok: true, value }), (error) => ({ ok: false, error }))))
       .then(done);`,
    [calls],
  );
}

/** Starts a call that a dialog will answer; its answer lands in window.__answers[name]. */
async function start(name, cmd, args) {
  await session.execute(
    `window.__answers = window.__answers || {};
     window.__QUARNEL__.invoke(arguments[1], arguments[2]).then(
       (value) => { window.__answers[arguments[0]] = { ok: true, value }; },
       (error) => { window.__answers[arguments[0]] = { ok: false, error }; });`,
    [name, cmd, args],
  );
}

function answerOf(name) {
  return waitFor(() => session.execute('return (window.__answers || {})[arguments[0]] || null', [name]), {
    what: `the answer of ${name}`,
  });
}

const documents = () => join(display.home, 'Documents');

test('an own command travels from the page and back; unknown names and bad arguments get their texts', async () => {
  const [fingerprint, unknown, badPath, missing] = await invoke(
    ['get_machine_fingerprint_cmd', { ignored: true }],
    ['Parse_spreadsheet', {}],
    ['open_file_system', { path: 5 }],
    ['parse_spreadsheet', {}],
  );
  assert.equal(fingerprint.ok, true);
  assert.match(fingerprint.value, /^([0-9a-f]{64}|unknown-machine)$/);
  assert.notEqual(fingerprint.value, readFileSync('/etc/machine-id', 'utf8').trim());
  assert.deepEqual(unknown, { ok: false, error: 'Command Parse_spreadsheet not found' });
  assert.deepEqual(badPath, {
    ok: false,
    error: 'invalid args `path` for command `open_file_system`: invalid type: integer `5`, expected a string',
  });
  assert.deepEqual(missing, {
    ok: false,
    error: 'invalid args `path` for command `parse_spreadsheet`: command parse_spreadsheet missing required key path',
  });
});

test('a write outside the scope is refused with its text; calls without a grant with the ACL text', async () => {
  const outside = join(display.home, 'elsewhere.qnl');
  const [text, bytes, confirm, title, execute] = await invoke(
    ['plugin:fs|write_text_file', { path: outside, contents: '{}' }],
    ['plugin:fs|write_file', { __bytes: [1, 2, 3] }, { path: outside }],
    ['plugin:dialog|confirm', { message: 'Sure?' }],
    ['plugin:window|set_title', { value: 'x' }],
    ['plugin:shell|execute', { program: 'sh' }],
  );
  assert.deepEqual(text, { ok: false, error: `forbidden path: ${outside}` });
  assert.deepEqual(bytes, { ok: false, error: `forbidden path: ${outside}` });
  assert.deepEqual(confirm, { ok: false, error: 'Command plugin:dialog|confirm not allowed by ACL' });
  assert.deepEqual(title, { ok: false, error: 'Command plugin:window|set_title not allowed by ACL' });
  assert.deepEqual(execute, { ok: false, error: 'Command plugin:shell|execute not allowed by ACL' });
  assert.equal(spawnSync('test', ['-e', outside]).status, 1, 'nothing was written');
});

test('the module commands the interface uses work from the page', async () => {
  const folder = join(documents(), 'Quarnel_Example_Project', 'Exports');
  const [made, doc, local, joined, parent] = await invoke(
    ['plugin:fs|mkdir', { path: folder, recursive: true }],
    ['plugin:path|resolve_directory', { directory: 'document' }],
    ['plugin:path|resolve_directory', { directory: 'appLocalData' }],
    ['plugin:path|join', { paths: [documents(), 'Quarnel_Example_Project', 'Exports'] }],
    ['plugin:path|dirname', { path: join(folder, 'BOM.csv') }],
  );
  assert.deepEqual([made, doc, local, joined, parent].map((r) => r.ok), [true, true, true, true, true]);
  assert.equal(doc.value, documents());
  assert.equal(local.value, join(display.home, '.local/share/com.quarnelwire.app'));
  assert.equal(joined.value, folder);
  assert.equal(parent.value, folder);

  const pdf = Array.from({ length: 200000 }, (_, i) => i % 256);
  const [textWritten, bytesWritten, exists, name, version, identifier, shell] = await invoke(
    ['plugin:fs|write_text_file', { path: join(folder, 'BOM.csv'), contents: '\uFEFFID,Part Number\n1,ä\n' }],
    ['plugin:fs|write_file', { __bytes: pdf }, { path: join(folder, 'Build.pdf') }],
    ['plugin:fs|exists', { path: join(folder, 'BOM.csv') }],
    ['plugin:app|name', {}],
    ['plugin:app|version', {}],
    ['plugin:app|identifier', {}],
    ['plugin:shell|open', { path: 'file:///etc/passwd' }],
  );
  assert.deepEqual([textWritten, bytesWritten, exists].map((r) => r.value), [null, null, true]);
  assert.deepEqual([name.value, version.value, identifier.value], ['Quarnel', '0.4.4', 'com.quarnelwire.app']);
  assert.deepEqual(shell, { ok: false, error: 'not allowed to open address: file:///etc/passwd' });
  assert.deepEqual([...readFileSync(join(folder, 'Build.pdf'))], pdf);
  const [read] = await invoke(['plugin:fs|read_text_file', { path: join(folder, 'BOM.csv') }]);
  assert.deepEqual(read, { ok: true, value: 'ID,Part Number\n1,ä\n' });
});

// A broken emoji (a lone UTF-16 surrogate) in a call's text once made the host
// drop the call: the promise never settled, so a save hung without a word.
test('calls whose texts hold a lone surrogate are answered, the surrogate read as U+FFFD', async () => {
  const file = join(documents(), 'broken-emoji.txt');
  // Made in the page: the driver's own JSON would mend them on the way.
  const [saved, parsed, exists] = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const [file, folder] = arguments;
     const high = String.fromCharCode(0xd83d), low = String.fromCharCode(0xde00);
     const calls = [['plugin:fs|write_text_file', { path: file, contents: 'Wire ' + high + ' W1' }],
                    ['parse_spreadsheet', { path: folder + '/net' + high + '.csv' }],
                    ['plugin:fs|exists', { path: folder + '/' + low }]];
     Promise.all(calls.map(([cmd, args]) => window.__QUARNEL__.invoke(cmd, args).then(
       (value) => ({ ok: true, value }), (error) => ({ ok: false, error }))))
       .then(done);`,
    [file, documents()],
  );
  assert.deepEqual(saved, { ok: true, value: null });
  assert.equal(readFileSync(file, 'utf8'), 'Wire \ufffd W1');
  assert.deepEqual(parsed, { ok: false, error: 'No such file or directory (os error 2)' });
  assert.deepEqual(exists, { ok: true, value: false });
});

// Save sends the project compact and the host indents it: the file must be the
// page's own two-space JSON.stringify, byte for byte, and a text that is not
// compact JSON must be refused with the old file kept.
test('a compact JSON payload with json: true is written as the page indents it, and anything else refused', async () => {
  const file = join(documents(), 'indented.qnl');
  const [written, expected, refused] = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const [file] = arguments;
     const value = {
       version: 1,
       strings: ['q"', '\\\\', '\\\\"', '{}', '[]', '{"a":[1]}', ': ,', 'Stecker µ–Ü', '🔌', String.fromCharCode(0xd800),
                 '\\u0000\\u001f\\n\\t', '\\u2028'],
       empties: [{}, [], [[]], [{}], { a: {} }, { b: [] }, ''],
       numbers: [0, -0, 1e21, 1.5e-7, -12.25, 12345678901234567890],
       literals: [true, false, null, undefined],
       keys: { '': 1, 'a "b"': 2, '\\\\': 3, 'ü': { '{}': [] } },
     };
     const write = (text) => window.__QUARNEL__.invoke('plugin:fs|write_text_file', text, { path: file, json: true })
       .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error }));
     (async () => {
       const written = await write(JSON.stringify(value));
       const refused = await write(JSON.stringify(value, null, 2));
       done([written, JSON.stringify(value, null, 2), refused]);
     })();`,
    [file],
  );
  assert.deepEqual(written, { ok: true, value: null });
  assert.equal(readFileSync(file, 'utf8'), expected);
  assert.deepEqual(refused, { ok: false, error: `failed to write file ${file}: the text is not compact JSON` });
  assert.equal(readFileSync(file, 'utf8'), expected);
});

test('alert returns before its box is closed; the box is titled with the product name', async () => {
  assert.equal(await session.execute("alert('Failed to save file: disk full'); return 'went on';"), 'went on');
  const box = await findWindow(display, 'Quarnel');
  assert.equal(await session.execute('return 1 + 1'), 2, 'the page keeps running while the box is open');
  await dismissDialog(display, box, 'Return');
  await waitForNoWindow(display, 'Quarnel');
});

// GTK once took minutes to lay out a 1.6 MB label, with the whole host frozen:
// the box gets a bounded text, and the bridge answers while it is open.
test('an alert with a 1.6 MB text shows its box and the bridge keeps answering', async () => {
  await session.execute("alert('Leitung Ø 1,5 mm² 線束 '.repeat(80000)); return 0;");
  const box = await findWindow(display, 'Quarnel');
  const [answer] = await invoke(['plugin:app|version', {}]);
  assert.equal(answer.ok, true, JSON.stringify(answer));
  await dismissDialog(display, box, 'Return');
  await waitForNoWindow(display, 'Quarnel');
});

test("the page's confirm asks for the confirm box, which the grants refuse", async () => {
  const answer = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     Promise.resolve(window.confirm('Sure?')).then((value) => done({ ok: true, value }), (error) => done({ ok: false, error }));`,
  );
  assert.deepEqual(answer, { ok: false, error: 'Command plugin:dialog|confirm not allowed by ACL' });
});

test('a question box answers OK as true and Cancel as false', async () => {
  await start('ok', 'plugin:dialog|message', { message: 'Open it now?', title: 'Export Complete', buttons: 'OkCancel' });
  await dismissDialog(display, await findWindow(display, 'Export Complete'), 'Return');
  assert.deepEqual(await answerOf('ok'), { ok: true, value: true });
  await waitForNoWindow(display, 'Export Complete');
  await start('cancel', 'plugin:dialog|message', { message: 'Open it now?', title: 'Export Complete', buttons: 'OkCancel' });
  await dismissDialog(display, await findWindow(display, 'Export Complete'), 'Escape');
  assert.deepEqual(await answerOf('cancel'), { ok: true, value: false });
});

test('a file picked in the open dialog joins the scope; its sibling does not, its folder only for exists', async () => {
  const folder = join(display.home, 'netlists');
  mkdirSync(folder, { recursive: true });
  const picked = join(folder, 'Harness.CSV');
  writeFileSync(picked, 'ID,From\n1,J1\n');
  writeFileSync(join(folder, 'other.csv'), 'secret');
  const [before] = await invoke(['plugin:fs|read_text_file', { path: picked }]);
  assert.deepEqual(before, { ok: false, error: `forbidden path: ${picked}` });

  await start('open', 'plugin:dialog|open', {
    title: 'Pick Netlist',
    filters: [{ name: 'Spreadsheet', extensions: ['csv', 'xlsx'] }],
    defaultPath: documents(),
  });
  await pasteIntoChooser(display, await findWindow(display, 'Pick Netlist'), picked);
  assert.deepEqual(await answerOf('open'), { ok: true, value: picked });

  const [read, sibling, exists, mkdir, rows] = await invoke(
    ['plugin:fs|read_text_file', { path: picked }],
    ['plugin:fs|read_text_file', { path: join(folder, 'other.csv') }],
    ['plugin:fs|exists', { path: folder }],
    ['plugin:fs|mkdir', { path: join(folder, 'sub') }],
    ['parse_spreadsheet', { path: picked }],
  );
  assert.deepEqual(read, { ok: true, value: 'ID,From\n1,J1\n' });
  assert.deepEqual(rows, { ok: true, value: [{ From: 'J1', ID: '1' }] });
  assert.deepEqual(sibling, { ok: false, error: `forbidden path: ${join(folder, 'other.csv')}` });
  assert.deepEqual(exists, { ok: true, value: true });
  assert.deepEqual(mkdir, { ok: false, error: `forbidden path: ${join(folder, 'sub')}` });
});

test('a name typed without extension in the save dialog gets the filter extension and can be written', async () => {
  const folder = join(display.home, 'projects');
  mkdirSync(folder, { recursive: true });
  await start('save', 'plugin:dialog|save', {
    title: 'Save Project',
    filters: [{ name: 'Quarnel Project', extensions: ['qnl'] }],
    defaultPath: join(documents(), 'Untitled_Harness.qnl'),
  });
  await pasteIntoChooser(display, await findWindow(display, 'Save Project'), join(folder, 'Harness'), { locationBar: false });
  const chosen = join(folder, 'Harness.qnl');
  assert.deepEqual(await answerOf('save'), { ok: true, value: chosen });
  const [written] = await invoke(['plugin:fs|write_text_file', { path: chosen, contents: '{"version":1}' }]);
  assert.deepEqual(written, { ok: true, value: null });
  assert.equal(readFileSync(chosen, 'utf8'), '{"version":1}');
});

test('a path pasted while the clipboard owner is starved still answers the chooser, also under a question about it', async () => {
  const folder = join(display.home, 'starved');
  mkdirSync(folder, { recursive: true });
  const picked = join(folder, 'Harness.csv');
  const existing = join(folder, 'Harness.qnl');
  writeFileSync(picked, 'ID,From\n1,J1\n');
  writeFileSync(existing, '{}');
  const path = display.env.PATH;
  display.env.PATH = `${fileURLToPath(new URL('./starved', import.meta.url))}:${path}`;
  try {
    await start('starvedOpen', 'plugin:dialog|open', {
      title: 'Pick Netlist',
      filters: [{ name: 'Spreadsheet', extensions: ['csv', 'xlsx'] }],
      defaultPath: folder,
    });
    await pasteIntoChooser(display, await findWindow(display, 'Pick Netlist'), picked);
    assert.deepEqual(await answerOf('starvedOpen'), { ok: true, value: picked });

    await start('starvedSave', 'plugin:dialog|save', {
      title: 'Save Project',
      filters: [{ name: 'Quarnel Project', extensions: ['qnl'] }],
      defaultPath: join(folder, 'Untitled_Harness.qnl'),
    });
    await pasteIntoChooser(display, await findWindow(display, 'Save Project'), existing, { locationBar: false });
    // The chooser asks whether to replace the file, over itself.
    await dismissDialog(display, await waitForDialog(display, await findWindow(display, WINDOW_TITLE)), 'Return');
    assert.deepEqual(await answerOf('starvedSave'), { ok: true, value: existing });
  } finally {
    display.env.PATH = path;
  }
});

test('restart starts the program again with the same arguments and ends this one', async () => {
  // The driver holds one session at a time: this one runs last, on its own.
  await session.delete();
  await waitForNoWindow(display, WINDOW_TITLE);
  session = await Session.start(driver, { args: ['--kept', 'a b'] });
  const pids = async () => {
    const out = await display.x('xdotool', ['search', '--onlyvisible', '--name', `^${WINDOW_TITLE}$`]).catch(() => '');
    const ids = out.trim().split('\n').filter(Boolean);
    return Promise.all(ids.map(async (id) => Number((await display.x('xdotool', ['getwindowpid', id])).trim())));
  };
  let again;
  try {
    await session.waitForLoad();
    const [first] = await waitFor(async () => {
      const running = await pids();
      return running.length === 1 && running;
    }, { what: 'the window of the first process' });
    await session.execute("setTimeout(() => window.__QUARNEL__.invoke('plugin:process|restart'), 50); return null;");
    again = await waitFor(async () => (await pids()).find((pid) => pid !== first), { what: 'the program to start again' });
    const argumentsOf = (pid) => readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').slice(1, -1);
    assert.deepEqual(argumentsOf(again), ['--kept', 'a b']);
    await waitFor(() => spawnSync('kill', ['-0', String(first)]).status !== 0, { what: 'the first process to end' });
  } finally {
    if (again) process.kill(again, 'SIGTERM');
    await session.delete();
  }
});

test('exit ends the program', async () => {
  session = await Session.start(driver);
  await session.waitForLoad();
  const id = await findWindow(display, WINDOW_TITLE);
  const pid = Number((await display.x('xdotool', ['getwindowpid', id])).trim());
  // Called after the script returns, so the driver has its answer before the process ends.
  await session.execute("setTimeout(() => window.__QUARNEL__.invoke('plugin:process|exit', { code: 0 }), 50); return null;");
  await waitFor(() => spawnSync('kill', ['-0', String(pid)]).status !== 0, { what: 'the process to end' });
  await waitForNoWindow(display, WINDOW_TITLE);
});
