// The page's only door to the native host. Every module goes through `invoke`.
// This file fixes the shape that the screens code against; the transport and
// the in-memory fake (ui/platform/fake.ts) implement it.

export type InvokeArgs = Record<string, unknown> | Uint8Array;

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  filters?: DialogFilter[];
  defaultPath?: string;
  multiple?: boolean;
  directory?: boolean;
  title?: string;
}

export interface SaveDialogOptions {
  filters?: DialogFilter[];
  defaultPath?: string;
  title?: string;
}

export interface MessageOptions {
  title?: string;
  kind?: 'info' | 'warning' | 'error';
  /** "OkCancel" asks a question and answers true for OK. */
  buttons?: 'Ok' | 'OkCancel';
}

export interface Platform {
  /** A named command: resolves with its JSON reply, rejects with its plain error text. */
  invoke<T = unknown>(cmd: string, args?: InvokeArgs): Promise<T>;
  fs: {
    exists(path: string): Promise<boolean>;
    mkdir(path: string, options?: { recursive?: boolean }): Promise<void>;
    readTextFile(path: string): Promise<string>;
    writeTextFile(path: string, text: string): Promise<void>;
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
    relaunch(): Promise<void>;
    exit(code?: number): Promise<void>;
  };
}
