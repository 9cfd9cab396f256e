// Test builds only (the local-server build): an About dialog of its own that
// the real-window tests open and that keeps every status it shows, also in
// update-statuses.json in the local-data folder, so a test sees lines that
// pass faster than it polls, up to the moment the program ends.
import { useEffect, useRef, useState } from 'react';
import { platform } from '../platform';
import { AboutModal } from './AboutModal';
import { checkForUpdates } from './updateFlow';

declare global {
  interface Window {
    __quarnelTestDoor?: { openAbout(): void; statuses: Array<string | null> };
  }
}

export function TestAboutDoor() {
  const [isOpen, setOpen] = useState(false);
  const [updateStatus, setUpdateStatus] = useState<string | null>(null);
  const statusFile = useRef<string | null>(null);
  useEffect(() => {
    void (async () => {
      const folder = await platform.path.appLocalDataDir();
      await platform.fs.mkdir(folder, { recursive: true });
      statusFile.current = await platform.path.join(folder, 'update-statuses.json');
      window.__quarnelTestDoor = { openAbout: () => setOpen(true), statuses: [] };
      // An exported viewer has no host to keep the statuses: no door there.
    })().catch(() => undefined);
  }, []);
  const setStatus = (status: string | null) => {
    const statuses = window.__quarnelTestDoor?.statuses ?? [];
    statuses.push(status);
    setUpdateStatus(status);
    // One host call per line, sent at once: the host answers them in order, so
    // the last one it handles holds every line.
    if (statusFile.current) void platform.fs.writeTextFile(statusFile.current, JSON.stringify(statuses)).catch(() => {});
  };
  return (
    <AboutModal
      isOpen={isOpen}
      onClose={() => setOpen(false)}
      updateStatus={updateStatus}
      onCheckForUpdates={() => void checkForUpdates(setStatus)}
    />
  );
}
