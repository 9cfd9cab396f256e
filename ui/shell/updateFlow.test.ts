import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFakePlatform, type FakePlatform } from '../platform/fake';
import type { DownloadEvent } from '../platform';
import {
  CHECKING_TEXT,
  INSTALLED_TEXT,
  LATEST_TEXT,
  checkForUpdates,
  foundText,
  isBusyStatus,
} from './updateFlow';

const started = (contentLength: number | null): DownloadEvent => ({ event: 'Started', data: { contentLength } });
const chunk = (chunkLength: number): DownloadEvent => ({ event: 'Progress', data: { chunkLength } });
const finished: DownloadEvent = { event: 'Finished' };

let fake: FakePlatform;
let statuses: Array<string | null>;
const setStatus = (status: string | null) => statuses.push(status);
const current = () => statuses[statuses.length - 1];

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  fake = createFakePlatform();
  statuses = [];
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('checkForUpdates', () => {
  it('says the version is the latest for 3000 ms', async () => {
    await checkForUpdates(setStatus, fake);
    expect(statuses).toEqual([CHECKING_TEXT, LATEST_TEXT]);
    vi.advanceTimersByTime(2999);
    expect(current()).toBe(LATEST_TEXT);
    vi.advanceTimersByTime(1);
    expect(current()).toBeNull();
    expect(fake.restarts).toBe(0);
  });

  it.each([
    {
      name: 'with a length: a percentage per chunk, halves rounded up',
      events: [started(200), chunk(50), chunk(51), chunk(99), finished],
      lines: ['Downloading: 25%', 'Downloading: 51%', 'Downloading: 100%'],
    },
    {
      name: 'without a length: no percentage',
      events: [started(null), chunk(10), chunk(20), finished],
      lines: [],
    },
    { name: 'an empty package: the finish alone', events: [finished], lines: [] },
  ])('downloads, installs and relaunches $name', async ({ events, lines }) => {
    fake.updates.release = { version: '0.5.0' };
    fake.updates.events = events;
    await checkForUpdates(setStatus, fake);
    expect(statuses).toEqual([CHECKING_TEXT, foundText('0.5.0'), ...lines, INSTALLED_TEXT]);
    expect(foundText('0.5.0')).toBe('Update 0.5.0 found! Downloading...');
    expect(fake.installs).toBe(1);
    expect(fake.restarts).toBe(1);
    vi.advanceTimersByTime(60_000);
    expect(current()).toBe(INSTALLED_TEXT);
    const calls = fake.calls.map((call) => call.cmd);
    expect(calls).toEqual(['plugin:updater|check', 'plugin:updater|download_and_install', 'plugin:process|restart']);
    expect(fake.calls[0].args).toEqual({});
    expect(fake.calls[1].args).toEqual({ rid: 1, onEvent: expect.any(Number) });
  });

  it.each([
    {
      name: 'the check fails with a text',
      setUp: (f: FakePlatform) => (f.updates.checkError = 'Could not fetch a valid release JSON from the remote'),
      line: 'Error checking for update: Could not fetch a valid release JSON from the remote',
      found: false,
    },
    {
      name: 'the download fails after the update was found',
      setUp: (f: FakePlatform) => {
        f.updates.release = { version: '0.5.0' };
        f.updates.events = [started(10), chunk(10), finished];
        f.updates.installError = 'The signature verification failed';
      },
      line: 'Error checking for update: The signature verification failed',
      found: true,
    },
  ])('shows the error for 5000 ms when $name', async ({ setUp, line, found }) => {
    setUp(fake);
    await checkForUpdates(setStatus, fake);
    expect(statuses[0]).toBe(CHECKING_TEXT);
    expect(statuses.includes(foundText('0.5.0'))).toBe(found);
    expect(current()).toBe(line);
    expect(console.error).toHaveBeenCalledTimes(1);
    expect(fake.restarts).toBe(0);
    vi.advanceTimersByTime(4999);
    expect(current()).toBe(line);
    vi.advanceTimersByTime(1);
    expect(current()).toBeNull();
  });

  it('shows an Error by its message, a failed relaunch too', async () => {
    const broken = {
      updater: { check: () => Promise.reject(new Error('network down')) },
      process: fake.process,
    };
    await checkForUpdates(setStatus, broken);
    expect(current()).toBe('Error checking for update: network down');
    fake.updates.release = { version: '1.0.0' };
    const noRelaunch = { updater: fake.updater, process: { ...fake.process, relaunch: () => Promise.reject(new Error('no exec')) } };
    await checkForUpdates(setStatus, noRelaunch);
    expect(current()).toBe('Error checking for update: no exec');
  });

  it('never cancels a clearing timer: an earlier one clears a later status', async () => {
    await checkForUpdates(setStatus, fake);
    vi.advanceTimersByTime(2000);
    fake.updates.checkError = 'offline';
    await checkForUpdates(setStatus, fake);
    expect(current()).toBe('Error checking for update: offline');
    vi.advanceTimersByTime(1000);
    expect(current()).toBeNull();
  });
});

describe('the spinning icon', () => {
  it.each([
    [CHECKING_TEXT, true],
    ['Downloading: 42%', true],
    [foundText('0.5.0'), false],
    [LATEST_TEXT, false],
    [INSTALLED_TEXT, false],
    ['Error checking for update: offline', false],
    [null, false],
  ])('%s spins: %s', (status, spins) => {
    expect(isBusyStatus(status)).toBe(spins);
  });
});
