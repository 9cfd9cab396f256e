// The build PDF's libraries are not part of the page: the host serves them
// beside it, and the first export fetches them (about two thirds of the page
// that every start would otherwise read).
import type { ExportLibraries } from './loadExportLibraries';

/** Where the host serves the module built from exportLibraries.ts. */
export const EXPORT_LIBRARIES_PATH = '/export-libraries.js';

let loading: Promise<ExportLibraries> | undefined;

export function loadExportLibraries(): Promise<ExportLibraries> {
  // A failed fetch is tried again by the next export.
  loading ??= (import(/* @vite-ignore */ EXPORT_LIBRARIES_PATH) as Promise<ExportLibraries>).catch((error: unknown) => {
    loading = undefined;
    throw error;
  });
  return loading;
}
