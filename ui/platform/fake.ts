// An in-memory platform for tests: files, folders, dialogs and the program's
// own commands, behind the same grants, scope rules and texts as the host.
//
//   const fake = createFakePlatform();
//   setPlatform(fake);
//   fake.dialogAnswers.open.push('/data/netlist.csv');
//   fake.sheets.set('/data/netlist.csv', [{ ID: 'W1' }]);

import grants from '../../src/modules/permission_grants.json';
import { createPlatform } from './commands';
import {
  ArgReader,
  OS_ERRORS,
  addressMayOpen,
  forbiddenText,
  joinPaths,
  normalizePath,
  notAllowedText,
  notFoundText,
  parentOf,
} from './fakeRules';
import type { DialogFilter, InvokeArgs, InvokeFn, InvokeOptions, Platform } from './index';
import type { DownloadEvent, EventChannel } from './updater';

export const FAKE_HOME = '/home/user';
export const FAKE_DOCUMENTS = `${FAKE_HOME}/Documents`;
export const FAKE_LOCAL_DATA = `${FAKE_HOME}/.local/share/com.quarnelwire.app`;
export const FAKE_FINGERPRINT = '5f'.repeat(32);

export interface FakeMessage {
  text: string;
  title: string;
  kind: 'info' | 'warning' | 'error';
  okCancel: boolean;
}

export interface FakeDialogRequest {
  kind: 'open' | 'save';
  filters: DialogFilter[];
  defaultPath?: string;
  multiple: boolean;
  title?: string;
}

export interface FakeCall {
  cmd: string;
  args: unknown;
  options: unknown;
}

export interface FakePlatformOptions {
  documentDir?: string;
  appLocalDataDir?: string;
  /** Files made before the test, with their folders (outside the scope too). */
  files?: Record<string, string | Uint8Array>;
  folders?: string[];
}

/** What the fake's update server offers. */
export interface FakeUpdates {
  /** The newer release, or null when the running version is the latest. */
  release: { version: string; date?: string; body?: string; rawJson?: Record<string, unknown> } | null;
  /** The check fails with this text. */
  checkError?: string;
  /** Sent to the download's callback, in order. */
  events: DownloadEvent[];
  /** download_and_install fails with this text after its events. */
  installError?: string;
}

type Access = 'readWrite' | 'exists';
type AlertTarget = { alert: (message?: unknown) => void };
type Handler = (args: unknown, options: unknown) => unknown;

const encoder = new TextEncoder();

export class FakePlatform implements Platform {
  readonly documentDir: string;
  readonly appLocalDataDir: string;
  readonly files = new Map<string, Uint8Array>();
  readonly folders = new Set<string>(['/']);
  /** Queued answers; an empty queue cancels a dialog and answers OK to a box. */
  readonly dialogAnswers = {
    open: [] as Array<string | string[] | null>,
    save: [] as Array<string | null>,
    message: [] as boolean[],
  };
  readonly dialogRequests: FakeDialogRequest[] = [];
  /** Every message box shown, alerts included. */
  readonly messages: FakeMessage[] = [];
  /** Files handed to open_file_system and addresses to the shell. */
  readonly opened: string[] = [];
  /** parse_spreadsheet's answer by path: the rows, or an error text. */
  readonly sheets = new Map<string, unknown[] | string>();
  readonly calls: FakeCall[] = [];
  fingerprint = FAKE_FINGERPRINT;
  readonly updates: FakeUpdates = { release: null, events: [] };
  /** Packages installed by download_and_install. */
  installs = 0;
  restarts = 0;
  exitCode: number | undefined;

  readonly invoke: InvokeFn;
  readonly fs: Platform['fs'];
  readonly dialog: Platform['dialog'];
  readonly path: Platform['path'];
  readonly process: Platform['process'];
  readonly app: Platform['app'];
  readonly updater: Platform['updater'];

  private readonly pickedFiles = new Set<string>();
  private readonly pickedFolders = new Set<string>();
  private readonly channels = new Map<number, (message: unknown) => void>();
  private nextChannel = 1;
  private readonly modules: Record<string, Handler>;
  private readonly own: Record<string, Handler>;

  constructor(options: FakePlatformOptions = {}) {
    this.documentDir = options.documentDir ?? FAKE_DOCUMENTS;
    this.appLocalDataDir = options.appLocalDataDir ?? FAKE_LOCAL_DATA;
    this.addFolder(this.documentDir);
    for (const folder of options.folders ?? []) this.addFolder(folder);
    for (const [path, content] of Object.entries(options.files ?? {})) this.putFile(path, content);
    this.modules = this.moduleCommands();
    this.own = this.ownCommands();
    this.invoke = <T>(cmd: string, args?: InvokeArgs, callOptions?: InvokeOptions) =>
      this.call(cmd, args ?? {}, callOptions ?? {}) as Promise<T>;
    const typed = createPlatform(this.invoke, (onMessage) => this.openChannel(onMessage));
    this.fs = typed.fs;
    this.dialog = typed.dialog;
    this.path = typed.path;
    this.process = typed.process;
    this.app = typed.app;
    this.updater = typed.updater;
  }

  private openChannel(onMessage: (message: unknown) => void): EventChannel {
    const id = this.nextChannel++;
    this.channels.set(id, onMessage);
    return { id, close: () => this.channels.delete(id) };
  }

  /** Test set-up: a file with its folders, whatever the scope says. */
  putFile(path: string, content: string | Uint8Array): void {
    const resolved = normalizePath(path);
    this.addFolder(parentOf(resolved));
    this.files.set(resolved, typeof content === 'string' ? encoder.encode(content) : content);
  }

  /** A file's text, or undefined when there is none. */
  readText(path: string): string | undefined {
    const bytes = this.files.get(normalizePath(path));
    return bytes === undefined ? undefined : new TextDecoder().decode(bytes);
  }

  /** Routes window.alert to the fake's message box, as the host's page script does. */
  installAlert(target: AlertTarget = globalThis as unknown as AlertTarget): void {
    target.alert = (message?: unknown) => {
      this.invoke('plugin:dialog|message', { message: message === undefined ? '' : String(message) }).catch(() => {});
    };
  }

  private async call(cmd: string, args: InvokeArgs, options: InvokeOptions): Promise<unknown> {
    // What crosses the bridge is JSON or bytes (a text payload as UTF-8); so is what the fake sees.
    // The encoder's bytes may belong to another realm (jsdom's): copied into this one.
    const sent =
      args instanceof Uint8Array
        ? args
        : typeof args === 'string'
          ? new Uint8Array(encoder.encode(args))
          : JSON.parse(JSON.stringify(args));
    const sentOptions = JSON.parse(JSON.stringify(options));
    this.calls.push({ cmd, args: sent, options: sentOptions });
    await Promise.resolve();
    let handler: Handler | undefined;
    if (cmd.startsWith('plugin:')) {
      if (!((grants.commands as Record<string, number>)[cmd] > 0)) throw notAllowedText(cmd);
      handler = this.modules[cmd];
    } else {
      handler = Object.hasOwn(this.own, cmd) ? this.own[cmd] : undefined;
    }
    if (!handler) throw notFoundText(cmd);
    return (await handler(sent, sentOptions)) ?? null;
  }

  private ownCommands(): Record<string, Handler> {
    return {
      open_file_system: (args) => {
        const path = new ArgReader('open_file_system', args).string('path');
        if (!this.exists(normalizePath(path))) throw OS_ERRORS.notFound;
        this.opened.push(path);
      },
      parse_spreadsheet: (args) => {
        const path = new ArgReader('parse_spreadsheet', args).string('path');
        const answer = this.sheets.get(path);
        if (answer === undefined) throw OS_ERRORS.notFound;
        if (typeof answer === 'string') throw answer;
        return structuredClone(answer);
      },
      get_machine_fingerprint_cmd: () => this.fingerprint,
    };
  }

  private moduleCommands(): Record<string, Handler> {
    const fsPath = (cmd: string, args: unknown, access: Access) =>
      this.checkScope(new ArgReader(cmd, args).string('path'), access);
    return {
      'plugin:fs|exists': (args) => this.exists(fsPath('exists', args, 'exists')),
      'plugin:fs|mkdir': (args) => {
        const recursive = new ArgReader('mkdir', args).optionalBool('recursive') ?? false;
        this.mkdir(fsPath('mkdir', args, 'readWrite'), recursive);
      },
      'plugin:fs|read_text_file': (args) => {
        // `json` may leave the white space out; the text as it is gives the same value.
        new ArgReader('read_text_file', args).optionalBool('json');
        const path = fsPath('read_text_file', args, 'readWrite');
        if (this.folders.has(path)) throw `failed to read file ${path}: ${OS_ERRORS.isADirectory}`;
        const bytes = this.files.get(path);
        if (!bytes) throw `failed to read file ${path}: ${OS_ERRORS.notFound}`;
        return new TextDecoder('utf-8').decode(bytes);
      },
      'plugin:fs|write_text_file': (args, options) => {
        const payload = args instanceof Uint8Array;
        const named = payload ? options : args;
        const contents = payload ? args.slice() : encoder.encode(new ArgReader('write_text_file', args).string('contents'));
        const json = new ArgReader('write_text_file', named).optionalBool('json') ?? false;
        const path = fsPath('write_text_file', named, 'readWrite');
        this.write(path, json ? indentedJson(path, contents) : contents);
      },
      'plugin:fs|write_file': (args, options) => {
        if (!(args instanceof Uint8Array)) {
          throw new ArgReader('write_file', args).reject('contents', 'expected a bytes payload');
        }
        this.write(fsPath('write_file', options, 'readWrite'), args.slice());
      },
      'plugin:dialog|open': (args) => {
        const reader = new ArgReader('open', args);
        const multiple = reader.optionalBool('multiple') ?? false;
        this.dialogRequests.push({ kind: 'open', multiple, ...this.dialogOptions(reader) });
        const answer = this.dialogAnswers.open.shift() ?? null;
        const picked = answer === null ? [] : Array.isArray(answer) ? answer : [answer];
        for (const path of picked) this.allowPicked(path);
        if (picked.length === 0) return null;
        return multiple ? picked : picked[0];
      },
      'plugin:dialog|save': (args) => {
        this.dialogRequests.push({ kind: 'save', multiple: false, ...this.dialogOptions(new ArgReader('save', args)) });
        const answer = this.dialogAnswers.save.shift() ?? null;
        if (answer !== null) this.allowPicked(answer);
        return answer;
      },
      'plugin:dialog|message': (args) => {
        const reader = new ArgReader('message', args);
        const text = reader.string('message');
        const title = reader.optionalString('title') ?? 'Quarnel';
        const kind = reader.optionalString('kind') ?? 'info';
        if (kind !== 'info' && kind !== 'warning' && kind !== 'error') {
          throw reader.reject('kind', `unknown variant \`${kind}\`, expected one of \`info\`, \`warning\`, \`error\``);
        }
        const buttons = reader.optionalString('buttons') ?? 'Ok';
        if (buttons !== 'Ok' && buttons !== 'OkCancel') {
          throw reader.reject('buttons', `unknown variant \`${buttons}\`, expected \`Ok\` or \`OkCancel\``);
        }
        this.messages.push({ text, title, kind, okCancel: buttons === 'OkCancel' });
        return this.dialogAnswers.message.shift() ?? true;
      },
      'plugin:path|resolve_directory': (args) => {
        const reader = new ArgReader('resolve_directory', args);
        const directory = reader.string('directory');
        if (directory === 'document') return this.documentDir;
        if (directory === 'appLocalData') return this.appLocalDataDir;
        throw reader.reject('directory', `unknown variant \`${directory}\`, expected \`document\` or \`appLocalData\``);
      },
      'plugin:path|join': (args) => joinPaths(new ArgReader('join', args).stringList('paths')),
      'plugin:path|dirname': (args) => parentOf(new ArgReader('dirname', args).string('path')),
      'plugin:process|restart': () => {
        this.restarts += 1;
      },
      'plugin:process|exit': (args) => {
        const code = new ArgReader('exit', args).optionalValue('code');
        this.exitCode = typeof code === 'number' ? code : 0;
      },
      'plugin:shell|open': (args) => {
        const address = new ArgReader('open', args).string('path');
        if (!addressMayOpen(address)) throw `not allowed to open address: ${address}`;
        this.opened.push(address);
      },
      'plugin:updater|check': () => {
        if (this.updates.checkError !== undefined) throw this.updates.checkError;
        const release = this.updates.release;
        if (!release) return null;
        return {
          rid: 1,
          currentVersion: '0.4.4',
          version: release.version,
          date: release.date ?? null,
          body: release.body ?? null,
          rawJson: release.rawJson ?? { version: release.version },
        };
      },
      'plugin:updater|download_and_install': (args) => {
        const reader = new ArgReader('download_and_install', args);
        const channel = this.channels.get(Number(reader.optionalValue('onEvent')));
        for (const event of this.updates.events) channel?.(structuredClone(event));
        if (this.updates.installError !== undefined) throw this.updates.installError;
        this.installs += 1;
      },
      'plugin:app|name': () => 'Quarnel',
      'plugin:app|version': () => '0.4.4',
      'plugin:app|identifier': () => 'com.quarnelwire.app',
    };
  }

  private dialogOptions(reader: ArgReader) {
    const filters = reader.optionalValue('filters');
    return {
      filters: Array.isArray(filters) ? (filters as DialogFilter[]) : [],
      defaultPath: reader.optionalString('defaultPath'),
      title: reader.optionalString('title'),
    };
  }

  private checkScope(path: string, access: Access): string {
    const resolved = normalizePath(path);
    const inside = (folder: string) => {
      const root = normalizePath(folder);
      return resolved === root || resolved.startsWith(root === '/' ? '/' : `${root}/`);
    };
    const allowed =
      inside(this.documentDir) ||
      inside(this.appLocalDataDir) ||
      this.pickedFiles.has(resolved) ||
      (access === 'exists' && this.pickedFolders.has(resolved));
    if (!allowed) throw forbiddenText(resolved);
    return resolved;
  }

  private allowPicked(path: string): void {
    const resolved = normalizePath(path);
    this.pickedFiles.add(resolved);
    this.pickedFolders.add(parentOf(resolved));
  }

  private exists(resolved: string): boolean {
    return this.files.has(resolved) || this.folders.has(resolved);
  }

  private addFolder(path: string): void {
    let folder = normalizePath(path);
    while (!this.folders.has(folder)) {
      this.folders.add(folder);
      folder = parentOf(folder);
    }
  }

  private mkdir(path: string, recursive: boolean): void {
    const failed = (reason: string) => `failed to create directory ${path}: ${reason}`;
    if (this.files.has(path)) throw failed(OS_ERRORS.exists);
    if (recursive) {
      for (let folder = parentOf(path); folder !== '/'; folder = parentOf(folder)) {
        if (this.files.has(folder)) throw failed(OS_ERRORS.notADirectory);
      }
      this.addFolder(path);
      return;
    }
    if (this.folders.has(path)) throw failed(OS_ERRORS.exists);
    const parent = parentOf(path);
    if (this.files.has(parent)) throw failed(OS_ERRORS.notADirectory);
    if (!this.folders.has(parent)) throw failed(OS_ERRORS.notFound);
    this.folders.add(path);
  }

  private write(path: string, bytes: Uint8Array): void {
    const failed = (reason: string) => `failed to write file ${path}: ${reason}`;
    if (this.folders.has(path)) throw failed(OS_ERRORS.isADirectory);
    const parent = parentOf(path);
    if (this.files.has(parent)) throw failed(OS_ERRORS.notADirectory);
    if (!this.folders.has(parent)) throw failed(OS_ERRORS.notFound);
    this.files.set(path, bytes);
  }
}

/**
 * The host's `json` write: compact JSON in, the file two-space indented as
 * JSON.stringify(value, null, 2) writes it. The host takes any compact JSON;
 * the fake only the page's own JSON.stringify text, which is all the page sends.
 */
function indentedJson(path: string, bytes: Uint8Array): Uint8Array {
  const refused = `failed to write file ${path}: the text is not compact JSON`;
  let text: string;
  let value: unknown;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    value = JSON.parse(text);
  } catch {
    throw refused;
  }
  if (JSON.stringify(value) !== text) throw refused;
  return encoder.encode(JSON.stringify(value, null, 2));
}

export function createFakePlatform(options?: FakePlatformOptions): FakePlatform {
  return new FakePlatform(options);
}
