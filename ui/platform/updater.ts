// The updater module as the page sees it: the check, and the update it finds
// with its download steps. Download events come back over a channel that the
// bridge opens for the one call.

import type { InvokeFn } from './index';

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

/** Receives the host's messages for one call; `close` drops later ones. */
export interface EventChannel {
  id: number;
  close(): void;
}
export type OpenChannel = (onMessage: (message: unknown) => void) => EventChannel;

/** What the check answers when a newer release exists. */
export interface UpdateInfo {
  available: true;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
  rawJson: Record<string, unknown>;
  /** Fetches and verifies the package; the bytes stay with the host. */
  download(onEvent?: (event: DownloadEvent) => void): Promise<void>;
  /** Installs what `download` fetched. */
  install(): Promise<void>;
  downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void>;
  /** Releases the host's handle. */
  close(): Promise<void>;
}

export interface UpdaterModule {
  /** null when there is no newer release. */
  check(): Promise<UpdateInfo | null>;
}

interface CheckAnswer {
  rid: number;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
  rawJson: Record<string, unknown>;
}

export function createUpdater(invoke: InvokeFn, openChannel: OpenChannel): UpdaterModule {
  const done = () => undefined;
  // One channel for the call, closed when it settles.
  const withEvents = (cmd: string, rid: number, onEvent?: (event: DownloadEvent) => void) => {
    const channel = openChannel((message) => onEvent?.(message as DownloadEvent));
    return invoke<null>(cmd, { rid, onEvent: channel.id })
      .finally(() => channel.close())
      .then(done);
  };
  const updateOf = (answer: CheckAnswer): UpdateInfo => ({
    available: true,
    currentVersion: answer.currentVersion,
    version: answer.version,
    date: answer.date ?? undefined,
    body: answer.body ?? undefined,
    rawJson: answer.rawJson,
    download: (onEvent) => withEvents('plugin:updater|download', answer.rid, onEvent),
    install: () => invoke<null>('plugin:updater|install', { rid: answer.rid }).then(done),
    downloadAndInstall: (onEvent) => withEvents('plugin:updater|download_and_install', answer.rid, onEvent),
    close: () => invoke<null>('plugin:resources|close', { rid: answer.rid }).then(done),
  });
  return {
    check: () => invoke<CheckAnswer | null>('plugin:updater|check', {}).then((answer) => (answer ? updateOf(answer) : null)),
  };
}
