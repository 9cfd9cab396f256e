import { useAppStore } from '../stores/appStore';

/** The base of every export's file name: the open project's name without its extension, or "Untitled". */
export function exportBaseName(): string {
  const path = useAppStore.getState().currentProjectPath;
  if (!path) return 'Untitled';
  const name = path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
  const dot = name.lastIndexOf('.');
  return dot >= 0 ? name.slice(0, dot) : name;
}

export interface ExportTimeStamp {
  /** UTC date, year-month-day. */
  date: string;
  /** Local hour and minute. */
  time: string;
}

const twoDigits = (n: number) => String(n).padStart(2, '0');

/** Date and time texts for export file names, from one clock reading: the date in UTC, the time local. */
export function exportTimeStamp(now: Date = new Date()): ExportTimeStamp {
  return {
    date: now.toISOString().slice(0, 10),
    time: `${twoDigits(now.getHours())}-${twoDigits(now.getMinutes())}`,
  };
}
