// Test steps for the viewer's start: timers and frames faked, and the frame
// that paints "Loading Viewer..." run.
import { vi } from 'vitest';

export function fakeTimersAndFrames(): void {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
}

/** The loading screen's frame painted, and what waits for it run. */
export function paintLoadingScreen(): void {
  vi.advanceTimersToNextFrame();
  vi.runOnlyPendingTimers();
}
