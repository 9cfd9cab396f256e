import { afterEach, describe, expect, it, vi } from 'vitest';
import { NO_HOST_TEXT, hasHost, hostPlatform } from './host';
import { createFakePlatform } from './fake';
import { platform, setPlatform } from './index';

afterEach(() => {
  vi.unstubAllGlobals();
  setPlatform(hostPlatform);
});

describe('host transport', () => {
  it('imports without a host and fails every call softly with a text', async () => {
    expect(hasHost()).toBe(false);
    await expect(platform.fs.exists('/x')).rejects.toBe(NO_HOST_TEXT);
    await expect(platform.invoke('get_machine_fingerprint_cmd')).rejects.toBe(NO_HOST_TEXT);
  });

  it('hands each call to the page bridge with its names and shapes', async () => {
    const invoke = vi.fn(async () => null);
    vi.stubGlobal('window', { __QUARNEL__: { invoke } });
    expect(hasHost()).toBe(true);
    const bytes = new Uint8Array([37, 80, 68, 70]);
    await platform.fs.writeFile('/d/a.pdf', bytes);
    await platform.fs.writeTextFile('/d/a.qnl', '{}');
    await platform.fs.writeTextFile('/d/b.qnl', '{"a":[]}', { json: true });
    await platform.fs.mkdir('/d/x', { recursive: true });
    await platform.dialog.open({ filters: [{ name: 'Quarnel Project', extensions: ['qnl'] }] });
    await platform.dialog.message('Saved', { kind: 'info' });
    await platform.path.join('/d', 'x');
    await platform.process.relaunch();
    expect(invoke.mock.calls).toEqual([
      ['plugin:fs|write_file', bytes, { path: '/d/a.pdf' }],
      ['plugin:fs|write_text_file', '{}', { path: '/d/a.qnl' }],
      ['plugin:fs|write_text_file', '{"a":[]}', { path: '/d/b.qnl', json: true }],
      ['plugin:fs|mkdir', { path: '/d/x', recursive: true }, {}],
      ['plugin:dialog|open', { filters: [{ name: 'Quarnel Project', extensions: ['qnl'] }] }, {}],
      ['plugin:dialog|message', { message: 'Saved', kind: 'info' }, {}],
      ['plugin:path|join', { paths: ['/d', 'x'] }, {}],
      ['plugin:process|restart', {}, {}],
    ]);
  });

  it('opens a channel for the download events and closes it when the call ends', async () => {
    const listeners = new Map<number, (message: unknown) => void>();
    const invoke = vi.fn(async (cmd: string, args?: Record<string, unknown>) => {
      if (cmd === 'plugin:updater|check') {
        return { rid: 9, currentVersion: '0.4.4', version: '0.5.0', date: null, body: 'Notes', rawJson: { version: '0.5.0' } };
      }
      listeners.get(args?.onEvent as number)?.({ event: 'Finished' });
      return null;
    });
    const closeChannel = vi.fn((id: number) => listeners.delete(id));
    const channel = (fn: (message: unknown) => void) => {
      listeners.set(41, fn);
      return 41;
    };
    vi.stubGlobal('window', { __QUARNEL__: { invoke, channel, closeChannel } });
    const update = await platform.updater.check();
    expect(update).toMatchObject({ available: true, version: '0.5.0', currentVersion: '0.4.4', body: 'Notes' });
    expect(update?.date).toBeUndefined();
    const events: unknown[] = [];
    await update?.downloadAndInstall((event) => events.push(event));
    expect(events).toEqual([{ event: 'Finished' }]);
    expect(closeChannel).toHaveBeenCalledWith(41);
    await update?.close();
    expect(invoke.mock.calls.map((call) => [call[0], call[1]])).toEqual([
      ['plugin:updater|check', {}],
      ['plugin:updater|download_and_install', { rid: 9, onEvent: 41 }],
      ['plugin:resources|close', { rid: 9 }],
    ]);
  });

  it('lets tests put a fake in for every importer', async () => {
    const fake = createFakePlatform();
    const { fs } = platform;
    setPlatform(fake);
    await expect(platform.fs.exists(`${fake.documentDir}`)).resolves.toBe(true);
    await expect(platform.invoke('get_machine_fingerprint_cmd')).resolves.toBe(fake.fingerprint);
    // A module taken before the switch still belongs to the old platform.
    await expect(fs.exists('/x')).rejects.toBe(NO_HOST_TEXT);
  });
});
