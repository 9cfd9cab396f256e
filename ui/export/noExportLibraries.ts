// Stands in for the build PDF's libraries in the web viewer, which shows a
// harness and exports nothing.
import type { ExportLibraries } from './loadExportLibraries';

export const NO_EXPORT_LIBRARIES_TEXT = 'This page carries no export libraries: Build PDF works in the program, not in a web viewer.';

export function loadExportLibraries(): Promise<ExportLibraries> {
  return Promise.reject(new Error(NO_EXPORT_LIBRARIES_TEXT));
}

export function startExportWorker(): Worker | null {
  return null;
}
