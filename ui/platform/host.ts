// The real transport: the bridge that the host's start-up script puts on the
// page. Where there is none (the exported viewer in a plain browser) every
// call fails with a plain text instead of breaking the import.

import { createPlatform } from './commands';
import type { InvokeArgs, InvokeOptions, Platform } from './index';
import type { EventChannel } from './updater';

interface HostBridge {
  invoke(cmd: string, args?: InvokeArgs, options?: InvokeOptions): Promise<unknown>;
  channel(onMessage: (message: unknown) => void): number;
  closeChannel(id: number): void;
}

declare global {
  interface Window {
    __QUARNEL__?: HostBridge;
  }
}

export const NO_HOST_TEXT = 'the native host is not available';

function hostBridge(): HostBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__QUARNEL__;
}

/** True inside the program's own window. */
export function hasHost(): boolean {
  return hostBridge() !== undefined;
}

export function hostInvoke<T = unknown>(cmd: string, args: InvokeArgs = {}, options: InvokeOptions = {}): Promise<T> {
  const bridge = hostBridge();
  if (!bridge) return Promise.reject(NO_HOST_TEXT);
  return bridge.invoke(cmd, args, options) as Promise<T>;
}

/** A channel for the host's events to one call; without a host it never hears anything. */
export function hostOpenChannel(onMessage: (message: unknown) => void): EventChannel {
  const bridge = hostBridge();
  if (!bridge) return { id: 0, close: () => undefined };
  const id = bridge.channel(onMessage);
  return { id, close: () => bridge.closeChannel(id) };
}

export const hostPlatform: Platform = createPlatform(hostInvoke, hostOpenChannel);
