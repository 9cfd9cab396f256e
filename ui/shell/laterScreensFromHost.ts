// The program's page: the screens after the start screen are a module of their
// own that the host serves beside the page, fetched once and kept.
import { installFlowChanges } from '../stores/flowChangesFromLater';
import type { LaterScreens } from './loadLaterScreens';

let loaded: LaterScreens | undefined;
let loading: Promise<LaterScreens> | undefined;

/** The screens when they have been fetched. */
export function laterScreensNow(): LaterScreens | undefined {
  return loaded;
}

export function loadLaterScreens(): Promise<LaterScreens> {
  // A failed fetch is tried again by the next caller.
  loading ??= import('./laterScreens').then(
    (screens) => {
      installFlowChanges(screens.flowChangeRules);
      return (loaded = screens);
    },
    (error: unknown) => {
      loading = undefined;
      throw error;
    },
  );
  return loading;
}
