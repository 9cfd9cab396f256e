// Test builds only: lets the real-window tests make a render throw, so that the
// crash screen, its event id and its recovery are seen in the program's window.
import { useEffect, useState } from 'react';

declare global {
  interface Window {
    __quarnelCrashDoor?: { throwInRender(): void };
  }
}

export const TEST_CRASH_MESSAGE = 'A render made to fail by the tests';

/** Renders nothing until asked; then its next render throws under the error boundary. */
export function TestCrashDoor() {
  const [broken, setBroken] = useState(false);
  useEffect(() => {
    window.__quarnelCrashDoor = { throwInRender: () => setBroken(true) };
    return () => {
      delete window.__quarnelCrashDoor;
    };
  }, []);
  if (broken) throw new Error(TEST_CRASH_MESSAGE);
  return null;
}
