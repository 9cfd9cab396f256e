// The menu bar's caption: the project file's name and the last save time.

export const UNTITLED_PROJECT = 'Untitled Project';

/** The last piece of the path split at every "\" and "/", or "Untitled Project". */
export function projectName(path: string | null): string {
  if (!path) return UNTITLED_PROJECT;
  const pieces = path.split(/[\\/]/);
  return pieces[pieces.length - 1];
}

export function captionText(path: string | null, lastSavedTime: string | null): string {
  return `${projectName(path)} ${lastSavedTime ? ` - Last Saved: ${lastSavedTime}` : ''}`;
}
