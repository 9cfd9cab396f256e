// The typed modules over one `invoke`: the command names and argument shapes
// the host's modules expect. The host transport and the fake share this.

import type { InvokeFn, Platform } from './index';
import { createUpdater, type OpenChannel } from './updater';

export function createPlatform(invoke: InvokeFn, openChannel: OpenChannel): Platform {
  const done = () => undefined;
  return {
    invoke,
    fs: {
      exists: (path) => invoke<boolean>('plugin:fs|exists', { path }),
      mkdir: (path, options) =>
        invoke<null>('plugin:fs|mkdir', { path, recursive: options?.recursive ?? false }).then(done),
      readTextFile: (path, options) =>
        invoke<string>('plugin:fs|read_text_file', options?.json ? { path, json: true } : { path }),
      // The text as the payload: a whole project would cost seconds as a JSON argument.
      writeTextFile: (path, text, options) =>
        invoke<null>('plugin:fs|write_text_file', text, options?.json ? { path, json: true } : { path }).then(done),
      writeFile: (path, bytes) => invoke<null>('plugin:fs|write_file', bytes, { path }).then(done),
    },
    dialog: {
      open: (options = {}) => invoke<string | string[] | null>('plugin:dialog|open', { ...options }),
      save: (options = {}) => invoke<string | null>('plugin:dialog|save', { ...options }),
      message: (text, options = {}) => invoke<boolean>('plugin:dialog|message', { message: text, ...options }),
    },
    path: {
      documentDir: () => invoke<string>('plugin:path|resolve_directory', { directory: 'document' }),
      appLocalDataDir: () => invoke<string>('plugin:path|resolve_directory', { directory: 'appLocalData' }),
      join: (...parts) => invoke<string>('plugin:path|join', { paths: parts }),
      dirname: (path) => invoke<string>('plugin:path|dirname', { path }),
    },
    process: {
      relaunch: () => invoke<null>('plugin:process|restart').then(done),
      exit: (code = 0) => invoke<null>('plugin:process|exit', { code }).then(done),
    },
    updater: createUpdater(invoke, openChannel),
    app: {
      name: () => invoke<string>('plugin:app|name'),
      version: () => invoke<string>('plugin:app|version'),
      identifier: () => invoke<string>('plugin:app|identifier'),
    },
  };
}
