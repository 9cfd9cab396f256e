// "Check for Updates": check, download and install with a progress line,
// then relaunch. The status lives with the caller (the menu bar).

import { platform as defaultPlatform, type Platform } from '../platform';
import type { DownloadEvent } from '../platform';
import { errorText as failureText } from '../import/errorText';

export type SetUpdateStatus = (status: string | null) => void;

export const CHECKING_TEXT = 'Checking for updates...';
export const LATEST_TEXT = 'You are on the latest version.';
export const INSTALLED_TEXT = 'Install complete! Restarting...';
export const LATEST_CLEAR_MS = 3000;
export const ERROR_CLEAR_MS = 5000;

export const foundText = (version: string) => `Update ${version} found! Downloading...`;
export const downloadingText = (received: number, total: number) =>
  `Downloading: ${Math.round((received / total) * 100)}%`;
export const errorText = (error: unknown) => `Error checking for update: ${failureText(error)}`;

/** Whether the button's icon spins for this status. */
export function isBusyStatus(status: string | null): boolean {
  return status !== null && (status.startsWith('Checking') || status.startsWith('Downloading'));
}

// The clearing timers are never cancelled: they clear whatever stands then.
export async function checkForUpdates(
  setStatus: SetUpdateStatus,
  platform: Pick<Platform, 'updater' | 'process'> = defaultPlatform,
): Promise<void> {
  setStatus(CHECKING_TEXT);
  try {
    const update = await platform.updater.check();
    if (!update) {
      setStatus(LATEST_TEXT);
      setTimeout(() => setStatus(null), LATEST_CLEAR_MS);
      return;
    }
    setStatus(foundText(update.version));
    let received = 0;
    let total = 0;
    await update.downloadAndInstall((event: DownloadEvent) => {
      switch (event.event) {
        case 'Started':
          total = event.data.contentLength ?? 0;
          break;
        case 'Progress':
          received += event.data.chunkLength;
          if (total > 0) setStatus(downloadingText(received, total));
          break;
        case 'Finished':
          setStatus(INSTALLED_TEXT);
          break;
      }
    });
    await platform.process.relaunch();
  } catch (error) {
    console.error(error);
    setStatus(errorText(error));
    setTimeout(() => setStatus(null), ERROR_CLEAR_MS);
  }
}
