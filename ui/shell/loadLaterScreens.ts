// The screens the start screen does not show. Tests and the web viewer, which
// opens straight on the diagram, take them with the page; the program's page
// build puts laterScreensFromHost.ts in this module's place.
import * as screens from './laterScreens';

export type LaterScreens = typeof screens;

/** The screens when the page already has them. */
export function laterScreensNow(): LaterScreens | undefined {
  return screens;
}

export function loadLaterScreens(): Promise<LaterScreens> {
  return Promise.resolve(screens);
}
