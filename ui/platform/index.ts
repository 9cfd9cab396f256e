// The page's only door to the native host. Every module goes through `invoke`.
// This file fixes the shape that the screens code against; `createPlatform`
// (commands.ts) builds it over a transport: the host's (host.ts) or the
// in-memory fake's (fake.ts).

import { hostPlatform } from './host';
import type { UpdaterModule } from './updater';

/**
 * JSON named arguments, or a payload for calls that carry a file's contents:
 * raw bytes, or a text that travels as its UTF-8 bytes.
 */
export type InvokeArgs = Record<string, unknown> | Uint8Array | string;
/** Named values that travel beside a payload (a write's path). */
export type InvokeOptions = Record<string, unknown>;

/** Resolves with the command's JSON reply; rejects with its plain error text (a string). */
export type InvokeFn = <T = unknown>(cmd: string, args?: InvokeArgs, options?: InvokeOptions) => Promise<T>;

export interface DialogFilter {
  name: string;
  /** Without the dot; matched without regard to letter case. */
  extensions: string[];
}

export interface OpenDialogOptions {
  filters?: DialogFilter[];
  defaultPath?: string;
  multiple?: boolean;
  title?: string;
}

export interface SaveDialogOptions {
  filters?: DialogFilter[];
  defaultPath?: string;
  title?: string;
}

export interface MessageOptions {
  /** The product name ("Quarnel") when left out. */
  title?: string;
  kind?: 'info' | 'warning' | 'error';
  /** "OkCancel" asks a question and answers true for OK. */
  buttons?: 'Ok' | 'OkCancel';
}

export interface Platform {
  /** A named command: resolves with its JSON reply, rejects with its plain error text. */
  invoke: InvokeFn;
  fs: {
    exists(path: string): Promise<boolean>;
    mkdir(path: string, options?: { recursive?: boolean }): Promise<void>;
    /**
     * UTF-8; a leading byte-order mark is skipped and invalid bytes are replaced.
     * With `json`, the text may come without the white space JSON allows between
     * tokens: the same value for `JSON.parse`, a third less for an indented file.
     */
    readTextFile(path: string, options?: { json?: boolean }): Promise<string>;
    /**
     * Replaces the whole file; a failed write leaves the old file as it was.
     * With `json`, the text is compact JSON (`JSON.stringify(value)`) and the file
     * gets it as `JSON.stringify(value, null, 2)` writes it, a third less to carry;
     * a text that is not compact JSON is refused and nothing is written.
     */
    writeTextFile(path: string, text: string, options?: { json?: boolean }): Promise<void>;
    writeFile(path: string, bytes: Uint8Array): Promise<void>;
  };
  dialog: {
    /** A picked path, a list of them (multiple) or null when cancelled. */
    open(options?: OpenDialogOptions): Promise<string | string[] | null>;
    save(options?: SaveDialogOptions): Promise<string | null>;
    /** Resolves true for OK, false for Cancel (or closing the box). */
    message(text: string, options?: MessageOptions): Promise<boolean>;
  };
  path: {
    documentDir(): Promise<string>;
    appLocalDataDir(): Promise<string>;
    join(...parts: string[]): Promise<string>;
    dirname(path: string): Promise<string>;
  };
  process: {
    /** Ends the program and starts it again with the same arguments. */
    relaunch(): Promise<void>;
    exit(code?: number): Promise<void>;
  };
  app: {
    name(): Promise<string>;
    version(): Promise<string>;
    identifier(): Promise<string>;
  };
  updater: UpdaterModule;
}

let current: Platform = hostPlatform;

/** Replaces the platform every importer sees (tests put the fake in). */
export function setPlatform(next: Platform): void {
  current = next;
}

/** The platform in force; its members always lead to the one set last. */
export const platform: Platform = {
  invoke: (cmd, args, options) => current.invoke(cmd, args, options),
  get fs() {
    return current.fs;
  },
  get dialog() {
    return current.dialog;
  },
  get path() {
    return current.path;
  },
  get process() {
    return current.process;
  },
  get app() {
    return current.app;
  },
  get updater() {
    return current.updater;
  },
};

export { createPlatform } from './commands';
export type { DownloadEvent, UpdateInfo } from './updater';
