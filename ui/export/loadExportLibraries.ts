// The build PDF's libraries. Tests and development take them from the sources;
// the page build puts exportLibrariesFromHost.ts in this module's place, and the
// web viewer's build noExportLibraries.ts.
export type ExportLibraries = typeof import('./exportLibraries');

export function loadExportLibraries(): Promise<ExportLibraries> {
  return import('./exportLibraries');
}

/** Tests and development make the document on the page. */
export function startExportWorker(): Worker | null {
  return null;
}
