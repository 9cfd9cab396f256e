// Help > Report a Bug in the real window, sent to the test build's report site
// on 127.0.0.1 (its own HTTPS server, trusted by the test build only): the
// request's body, headers and CORS preflight; a refusal, a server that is
// down and a slow one keep the form; a late answer never fills a fresh form.
// A render made to throw (the test build's crash door) shows the crash screen
// with its event id and crash report, and recovers to a working start screen.
// Needs the test build: make test-shell-testnet.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openProgramForSuite, waitFor } from './webdriver.mjs';
import { chooseMenu, clickText, findByText, screenshot } from './shellSteps.mjs';
import { PAGE_ORIGIN, startReportServer } from './reportServer.mjs';

const testnet = process.env.QUARNEL_TESTNET_DIR;
const skip = testnet ? false : 'needs the test build: make test-shell-testnet';

let program;
let session;
let server;

before(async () => {
  if (skip) return;
  server = await startReportServer(testnet);
  program = await openProgramForSuite();
  ({ session } = program);
});

after(async () => {
  await program?.close().catch(() => {});
  await server?.close();
});

const dialogText = () => session.execute("return document.querySelector('[role=dialog][aria-label=\"Bug report\"]')?.textContent ?? null");
const fields = () =>
  session.execute(`return { description: document.querySelector('textarea[name=description]')?.value ?? null,
    email: document.querySelector('input[name=email]')?.value ?? null,
    disabled: document.querySelector('textarea[name=description]')?.disabled ?? null,
    error: document.querySelector('[role=dialog] [role=alert]')?.textContent ?? null }`);

/** Opens the form from the Help menu and types into it the way the page's inputs take typing. */
async function openAndFill(description, email = '') {
  await chooseMenu(session, 'Help', 'Report a Bug');
  await findByText(session, 'h2', 'Report a Bug');
  await session.execute(
    `const set = (el, value) => {
       Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
       el.dispatchEvent(new Event('input', { bubbles: true }));
     };
     set(document.querySelector('textarea[name=description]'), arguments[0]);
     set(document.querySelector('input[name=email]'), arguments[1]);`,
    [description, email],
  );
}

const close = () => clickText(session, '[role=dialog] button', 'Cancel').catch(() => session.execute("document.querySelector('[role=dialog] [aria-label=Close]').click()"));

test('a report reaches the site with its headers, its body in order and the machine id', { skip }, async () => {
  server.answerWith({ status: 201 });
  await openAndFill('  Wires vanish after re-import  ', '  me@example.com ');
  await clickText(session, 'button', 'Send Report');
  await findByText(session, 'p', 'Report Sent');
  await screenshot(session, 'bugreport-sent.png');
  assert.equal(server.reports.length, 1);
  const [report] = server.reports;
  assert.equal(report.headers['x-quarnel-app'], 'v0.4.4');
  assert.equal(report.headers['content-type'], 'application/json');
  assert.equal(report.headers.origin, PAGE_ORIGIN);
  assert.deepEqual(Object.keys(report.body), ['description', 'email', 'appVersion', 'os', 'machineFingerprint', 'timestamp']);
  assert.equal(report.text, JSON.stringify(report.body), 'written compactly');
  assert.equal(report.body.description, 'Wires vanish after re-import');
  assert.equal(report.body.email, 'me@example.com');
  assert.equal(report.body.appVersion, '0.4.4');
  assert.match(report.body.os, /Linux/);
  assert.match(report.body.machineFingerprint, /^[0-9a-f]{64}$/);
  assert.match(report.body.timestamp, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  assert.ok(server.preflights.some((p) => p.origin === PAGE_ORIGIN && /x-quarnel-app/i.test(p.headers)), 'the preflight');
  await clickText(session, '[role=dialog] button', 'Close');
});

test('a refusal shows the server\'s error text and keeps the form for another try', { skip }, async () => {
  server.answerWith({ status: 500, body: '{"error":"Reports are paused"}' });
  await openAndFill('Second report');
  await clickText(session, 'button', 'Send Report');
  await waitFor(async () => (await fields()).error === 'Reports are paused', { what: 'the error text' });
  assert.deepEqual(await fields(), { description: 'Second report', email: '', disabled: false, error: 'Reports are paused' });
  server.answerWith({ status: 404, body: '<html>gone</html>' });
  await clickText(session, 'button', 'Send Report');
  await waitFor(async () => (await fields()).error === 'Server responded with 404', { what: 'the status text' });
  await screenshot(session, 'bugreport-refused.png');
  await close();
});

test('a server that is down: the web view\'s own failure text, the form kept', { skip }, async () => {
  await server.close();
  try {
    await openAndFill('While the site is down');
    await clickText(session, 'button', 'Send Report');
    const shown = await waitFor(async () => (await fields()).error, { what: 'a failure text' });
    assert.ok(shown.length > 0);
    assert.equal((await fields()).description, 'While the site is down');
    await close();
  } finally {
    server = await startReportServer(testnet);
  }
});

test('a slow server: Sending... with the form locked; closed and opened again, its late answer leaves the fresh form alone', { skip }, async () => {
  server.answerWith({ status: 201, delayMs: 1500 });
  // Counts the requests the page has seen answered.
  await session.execute(`window.__answered = 0; const send = window.fetch;
    window.fetch = (...args) => send(...args).finally(() => setTimeout(() => window.__answered++, 0));`);
  await openAndFill('Slow one');
  await clickText(session, 'button', 'Send Report');
  await waitFor(async () => (await fields()).disabled === true, { what: 'the form locked' });
  assert.match(await dialogText(), /Sending\.\.\./);
  await session.execute("document.querySelector('[role=dialog] [aria-label=Close]').click()");
  await chooseMenu(session, 'Help', 'Report a Bug');
  await findByText(session, 'h2', 'Report a Bug');
  await waitFor(() => session.execute('return window.__answered === 1'), { what: 'the slow answer taken by the page' });
  assert.doesNotMatch(await dialogText(), /Report Sent/);
  assert.deepEqual(await fields(), { description: '', email: '', disabled: false, error: null });
});

/** What the crash screen shows, or null while it is not shown. */
const crashScreen = () =>
  session.execute(`const s = document.querySelector('[data-crash-screen]');
    return s && { heading: s.querySelector('h1')?.textContent ?? null, event: s.querySelector('p')?.textContent ?? null,
      buttons: [...s.querySelectorAll(':scope > div > button')].map((b) => b.textContent.trim()) };`);

/** Makes the next render throw (the test build's door) and waits for the crash screen; its event id. */
async function crash() {
  await waitFor(() => session.execute('return Boolean(window.__quarnelCrashDoor)'), { what: 'the crash door' });
  await session.execute('window.__quarnelCrashDoor.throwInRender()');
  const shown = await waitFor(crashScreen, { what: 'the crash screen' });
  assert.equal(shown.heading, 'An unexpected error occurred.');
  assert.deepEqual(shown.buttons, ['Try to Recover', 'Report This Crash']);
  const id = /^Sentry Event: ([0-9a-f]{32})$/.exec(shown.event)?.[1];
  assert.ok(id, `the event line: ${shown.event}`);
  return id;
}

test('a render that throws shows the crash screen with its event id and report; Try to Recover brings back a working start screen', { skip }, async () => {
  const id = await crash();
  // The crash report opens at once over it, written for this event.
  await findByText(session, 'h2', 'Crash Detected');
  assert.equal((await fields()).description, `A crash was detected (Sentry: ${id}). Please describe what you were doing:\n\n`);
  assert.match(await dialogText(), new RegExp(`Something went wrong.*Sentry ID: ${id}`, 's'));
  assert.equal(await session.execute('return typeof window.__openBugReport'), 'undefined', 'the root screen is gone');
  await screenshot(session, 'crash-screen.png');
  server.answerWith({ status: 201 });
  const sent = server.reports.length;
  await clickText(session, 'button', 'Send Report');
  await findByText(session, 'p', 'Report Sent');
  assert.equal(server.reports.length, sent + 1);
  assert.equal(server.reports.at(-1).body.description, `A crash was detected (Sentry: ${id}). Please describe what you were doing:`);
  await clickText(session, '[role=dialog] button', 'Close');
  await screenshot(session, 'crash-screen-bare.png');

  // Closed, the form opens again from the screen's own button.
  await clickText(session, '[data-crash-screen] button', 'Report This Crash');
  await findByText(session, 'h2', 'Crash Detected');
  await close();

  await clickText(session, '[data-crash-screen] button', 'Try to Recover');
  await findByText(session, 'h1', 'Intelligent Wire Harness Visualizer');
  assert.equal(await crashScreen(), null);
  await findByText(session, 'button', 'Browse Files');
  await chooseMenu(session, 'Help', 'Report a Bug');
  await findByText(session, 'h2', 'Report a Bug');
  assert.equal((await fields()).description, '');
  await close();
  await screenshot(session, 'crash-recovered.png');

  // The same fault again: the crash screen returns with a new event id.
  assert.notEqual(await crash(), id);
  await findByText(session, 'h2', 'Crash Detected');
  await close();
  await clickText(session, '[data-crash-screen] button', 'Try to Recover');
  await findByText(session, 'h1', 'Intelligent Wire Harness Visualizer');
});
