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

/**
 * The same module started as a worker, which makes the document beside the
 * page (documentWorkerScope.ts); none when the web view cannot start one.
 */
export function startExportWorker(): Worker | null {
  try {
    return new Worker(EXPORT_LIBRARIES_PATH, { type: 'module', name: 'quarnel-build-pdf' });
  } catch (error) {
    console.warn('Build PDF: no worker for the document:', error);
    return null;
  }
}
