// @vitest-environment jsdom
// The scripts the host adds to every page before the page's own script:
// the bridge, the alert and confirm replacements and the link listener.

import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';

const KEY = 'run-key-1234';
// Tests run from the project's root.
const source = (name: string) => readFileSync(resolve(process.cwd(), 'src/bridge', name), 'utf8');

interface Message {
  cmd: string;
  args: unknown;
  options: unknown;
  callback: number;
  error: number;
  invokeKey: string;
}

// What the host does with each message; a test sets it.
let answer: (message: Message) => Promise<unknown>;
const sent: Message[] = [];
const fetchCalls: Array<{ url: string; init: RequestInit }> = [];
let fetchAnswer: { status: number; text: string } = { status: 200, text: 'ok:null' };

interface Bridge {
  invoke(cmd: string, args?: unknown, options?: unknown): Promise<unknown>;
  channel(fn: (message: unknown) => void): number;
  closeChannel(id: number): void;
  event(key: string, id: number, message: unknown): void;
  answer(key: string, id: number, value: unknown): void;
}
const bridge = () => (window as unknown as { __QUARNEL__: Bridge }).__QUARNEL__;

// Whether a promise has settled once everything queued so far has run.
async function state(promise: Promise<unknown>): Promise<string> {
  let result = 'pending';
  promise.then(
    () => (result = 'resolved'),
    () => (result = 'rejected'),
  );
  await new Promise((resolve) => setTimeout(resolve, 0));
  return result;
}

beforeAll(() => {
  Object.assign(window, {
    webkit: {
      messageHandlers: {
        quarnel: {
          postMessage: (text: string) => {
            const message = JSON.parse(text) as Message;
            sent.push(message);
            return answer(message);
          },
        },
      },
    },
    fetch: async (url: string, init: RequestInit) => {
      fetchCalls.push({ url, init });
      return { status: fetchAnswer.status, text: async () => fetchAnswer.text };
    },
  });
  for (const name of ['page_bridge.js', 'page_alert.js', 'page_links.js']) {
    new Function(source(name).replace('__QUARNEL_INVOKE_KEY__', JSON.stringify(KEY)))();
  }
});

beforeEach(() => {
  sent.length = 0;
  fetchCalls.length = 0;
  answer = async () => 'ok:null';
});

describe('page bridge', () => {
  it('sends one message with the key and two distinct reply slots, and resolves with the JSON', async () => {
    answer = async () => 'ok:[{"ID":"W1"}]';
    await expect(bridge().invoke('parse_spreadsheet', { path: '/a.csv' })).resolves.toEqual([{ ID: 'W1' }]);
    expect(sent).toHaveLength(1);
    expect(sent[0]).toMatchObject({ cmd: 'parse_spreadsheet', args: { path: '/a.csv' }, options: {}, invokeKey: KEY });
    expect(sent[0].callback).not.toBe(sent[0].error);
    expect(Number.isInteger(sent[0].callback) && sent[0].callback >= 0 && sent[0].callback < 2 ** 32).toBe(true);
  });

  it('sends an omitted argument object as an empty one', async () => {
    await bridge().invoke('get_machine_fingerprint_cmd');
    expect(sent[0].args).toEqual({});
  });

  it('rejects with the plain error text itself', async () => {
    answer = async () => 'err:Command nope not found';
    await expect(bridge().invoke('nope', {})).rejects.toBe('Command nope not found');
  });

  it('takes a message answer as a pair of the outcome and its text', async () => {
    answer = async () => [true, '[{"ID":"W1"}]'];
    await expect(bridge().invoke('parse_spreadsheet', { path: '/a.csv' })).resolves.toEqual([{ ID: 'W1' }]);
    answer = async () => [false, 'Empty sheet'];
    await expect(bridge().invoke('parse_spreadsheet', { path: '/a.xlsx' })).rejects.toBe('Empty sheet');
    // A file's text comes as it is, never parsed as JSON.
    answer = async () => [true, '{\n  "version": 1', 'text'];
    await expect(bridge().invoke('plugin:fs|read_text_file', { path: '/a.qnl' })).resolves.toBe('{\n  "version": 1');
    answer = async () => [true, '"quoted"', 'text'];
    await expect(bridge().invoke('plugin:fs|read_text_file', { path: '/a.qnl' })).resolves.toBe('"quoted"');
    const others = [[true], ['ok', '1'], [1, '1'], [true, 1], { 0: true, 1: '1', length: 2 }, [false, 'x', 'text'], [true, 'x', 'json'], [true, 'x', 'text', 1]];
    for (const other of others) {
      answer = async () => other;
      expect(await state(bridge().invoke('x', {}))).toBe('pending');
    }
  });

  it('leaves a call the host does not answer pending', async () => {
    answer = async () => undefined;
    expect(await state(bridge().invoke('x', {}))).toBe('pending');
    answer = () => Promise.reject(new Error('no reply'));
    expect(await state(bridge().invoke('x', {}))).toBe('pending');
  });

  // A dialog answers after its message has had WebKit's own empty reply: the
  // host then runs the answer entry with the slot the message named.
  it('settles a call by the answer entry with its slot and the run key, once', async () => {
    answer = async () => undefined;
    const picked = bridge().invoke('plugin:dialog|open', {});
    const cancelled = bridge().invoke('plugin:dialog|save', {});
    const failed = bridge().invoke('plugin:updater|check', {});
    expect(await state(picked)).toBe('pending');
    const [open, save, check] = sent;
    bridge().answer('not-the-key', open.callback, '/wrong');
    bridge().answer(KEY, 12345, '/wrong');
    expect(await state(picked)).toBe('pending');
    bridge().answer(KEY, open.callback, '/home/u/a.csv');
    bridge().answer(KEY, open.error, 'too late');
    bridge().answer(KEY, save.callback, null);
    bridge().answer(KEY, check.error, 'Could not fetch a valid release JSON from the remote');
    await expect(picked).resolves.toBe('/home/u/a.csv');
    await expect(cancelled).resolves.toBeNull();
    await expect(failed).rejects.toBe('Could not fetch a valid release JSON from the remote');
  });

  it('sends bytes as the body of a POST to its own scheme', async () => {
    const bytes = new Uint8Array([37, 80, 68, 70]);
    fetchAnswer = { status: 200, text: 'ok:null' };
    await expect(bridge().invoke('plugin:fs|write_file', bytes, { path: '/d/a b.pdf' })).resolves.toBeNull();
    expect(sent).toHaveLength(0);
    const { url, init } = fetchCalls[0];
    expect(url).toBe('/__ipc/plugin%3Afs%7Cwrite_file');
    expect(init.method).toBe('POST');
    expect(init.body).toBe(bytes);
    const headers = init.headers as Record<string, string>;
    expect(headers['Quarnel-Invoke-Key']).toBe(KEY);
    expect(JSON.parse(decodeURIComponent(headers['Quarnel-Options']))).toEqual({ path: '/d/a b.pdf' });
    fetchAnswer = { status: 200, text: 'err:forbidden path: /x' };
    await expect(bridge().invoke('plugin:fs|write_file', bytes, { path: '/x' })).rejects.toBe('forbidden path: /x');
    fetchAnswer = { status: 403, text: '' };
    expect(await state(bridge().invoke('plugin:fs|write_file', bytes, { path: '/x' }))).toBe('pending');
  });

  it('sends a text payload as the body of such a POST, and takes a text answer as it is', async () => {
    const project = '{\n  "version": 1\n}';
    fetchAnswer = { status: 200, text: 'ok:null' };
    await expect(bridge().invoke('plugin:fs|write_text_file', project, { path: '/d/a.qnl' })).resolves.toBeNull();
    expect(sent).toHaveLength(0);
    const { url, init } = fetchCalls[0];
    expect(url).toBe('/__ipc/plugin%3Afs%7Cwrite_text_file');
    expect(init.body).toBe(project);
    const headers = init.headers as Record<string, string>;
    expect(headers['Quarnel-Invoke-Key']).toBe(KEY);
    expect(JSON.parse(decodeURIComponent(headers['Quarnel-Options']))).toEqual({ path: '/d/a.qnl' });
    fetchAnswer = { status: 200, text: 'text:{"a": 1}' };
    await expect(bridge().invoke('plugin:fs|write_text_file', project, { path: '/d/a.qnl' })).resolves.toBe('{"a": 1}');
  });

  it('hands the host events to the channel they name, only with the run key, until it is closed', () => {
    const got: unknown[] = [];
    const other: unknown[] = [];
    const id = bridge().channel((message: unknown) => got.push(message));
    const otherId = bridge().channel((message: unknown) => other.push(message));
    expect(id).not.toBe(otherId);
    bridge().event(KEY, id, { event: 'Started', data: { contentLength: 10 } });
    bridge().event('not-the-key', id, { event: 'Finished' });
    bridge().event(KEY, 12345, { event: 'Finished' });
    bridge().closeChannel(id);
    bridge().event(KEY, id, { event: 'Finished' });
    expect(got).toEqual([{ event: 'Started', data: { contentLength: 10 } }]);
    expect(other).toEqual([]);
  });

  it('keeps the key out of the page and cannot be replaced', () => {
    expect(Object.keys(bridge())).toEqual(['invoke', 'channel', 'closeChannel', 'event', 'answer']);
    expect(JSON.stringify(Object.getOwnPropertyNames(window))).not.toContain(KEY);
    expect(() => {
      (window as unknown as { __QUARNEL__: unknown }).__QUARNEL__ = {};
    }).toThrow();
  });
});

describe('alert and confirm', () => {
  it('returns at once and asks the host for a message box', async () => {
    answer = () => new Promise(() => {}); // the box stays open
    expect(window.alert('Failed to save file: disk full')).toBeUndefined();
    await Promise.resolve();
    expect(sent).toEqual([
      expect.objectContaining({ cmd: 'plugin:dialog|message', args: { message: 'Failed to save file: disk full' } }),
    ]);
    window.alert(42);
    expect(sent[1].args).toEqual({ message: '42' });
  });

  it('confirm asks the dialog module for its confirm box and answers a promise', async () => {
    answer = async () => 'err:Command plugin:dialog|confirm not allowed by ACL';
    const asked = window.confirm('Sure?') as unknown as Promise<unknown>;
    await expect(asked).rejects.toBe('Command plugin:dialog|confirm not allowed by ACL');
    expect(sent).toEqual([expect.objectContaining({ cmd: 'plugin:dialog|confirm', args: { message: 'Sure?' } })]);
  });
});

describe('link listener', () => {
  const click = (html: string, selector: string) => {
    document.body.innerHTML = html;
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    document.querySelector(selector)!.dispatchEvent(event);
    return event.defaultPrevented;
  };

  it('hands web, mail and phone links that open a new window to the shell', () => {
    const cases: Array<[string, boolean]> = [
      ['<a id="t" href="https://example.com/help" target="_blank"><span id="s">x</span></a>', true],
      ['<a id="t" href="mailto:me@example.com" target="_blank"><span id="s">x</span></a>', true],
      ['<a id="t" href="tel:12345" target="_blank"><span id="s">x</span></a>', true],
      ['<a id="t" href="https://example.com" target="_self"><span id="s">x</span></a>', false],
      ['<a id="t" href="https://example.com"><span id="s">x</span></a>', false],
      ['<a id="t" href="file:///etc/passwd" target="_blank"><span id="s">x</span></a>', false],
      ['<div id="t"><span id="s">x</span></div>', false],
    ];
    for (const [html, handed] of cases) {
      sent.length = 0;
      expect(click(html, '#s'), html).toBe(handed);
      expect(sent.length, html).toBe(handed ? 1 : 0);
      if (handed) {
        expect(sent[0].cmd).toBe('plugin:shell|open');
        expect(sent[0].args).toEqual({ path: (document.querySelector('#t') as HTMLAnchorElement).href });
      }
    }
  });
});

