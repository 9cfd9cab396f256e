// The built pages a user gets, and every exported web viewer with them, carry
// none of the doors that the test build opens for its suites.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { programPath } from './webdriver.mjs';

const DOOR_NAMES = ['__quarnelExportDoor', '__quarnelAutomation', 'automation-dialogs', '__quarnelTestDoor', '__quarnelCrashDoor', '__quarnelWires'];

// The program's page is index.html with the two modules the host serves beside it.
for (const page of ['index.html', 'page-start.js', 'page-later.js', 'viewer.html']) {
  test(`the normal ${page} holds no test door`, () => {
    const text = readFileSync(join(dirname(programPath()), 'ui', page), 'utf8');
    assert.deepEqual(DOOR_NAMES.filter((name) => text.includes(name)), []);
  });
}
