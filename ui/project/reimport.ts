// Tools > Re-import Source Data: a changed netlist read, split and validated
// with the mapping in force, then counted against the current rows. Nothing
// reaches the stores before the summary is applied.
import type { Platform } from '../platform';
import { markStep } from '../export/exportTiming';
import { detectConcatenatedColumns, splitConcatenatedColumns } from '../import/concatenatedColumns';
import { STRICTLY_REQUIRED_KEYS } from '../import/mappingFields';
import { NO_DATA_TEXT, resolveDialogFolder, SPREADSHEET_FILTER } from '../import/netlistUpload';
import { sheetHeaders } from '../import/sheetHeaders';
import { processAndValidateData } from '../import/validation';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { ColumnMapping, MappedRow, RawRow } from '../records/types';
import { initializeWorkspace } from '../workspace/workspace';
import { shortenForMessage } from '../widgets/messageText';

export const REIMPORT_FAILED_PREFIX = 'Failed to re-import file. ';
export const REIMPORT_INVALID_PREFIX =
  "Re-import failed due to invalid mapping or missing columns. Please check your data or use 'Edit Data Mapping'. Error: ";
export const REIMPORT_APPLIED_TEXT = 'Source data successfully re-imported!';

export interface ReimportSummary {
  added: number;
  removed: number;
  modified: number;
  validRows: MappedRow[];
  newHeaders: string[];
  newRows: RawRow[];
}

export interface ReimportContext {
  platform: Platform;
  setToolsMenuOpen: (open: boolean) => void;
  setReimportSummary: (summary: ReimportSummary | null) => void;
}

export interface RowDiff {
  added: number;
  removed: number;
  modified: number;
}

/**
 * Rows matched by ID as values (7 and "7" differ), the n-th row of an ID with
 * the n-th row of that ID on the other side, so an ID that repeats pairs each
 * row with its own counterpart; a pair differs when its JSON texts do.
 */
export function diffRows(current: readonly MappedRow[], next: readonly MappedRow[]): RowDiff {
  const currentById = new Map<unknown, MappedRow[]>();
  for (const row of current) {
    const rows = currentById.get(row.ID);
    if (rows) rows.push(row);
    else currentById.set(row.ID, [row]);
  }
  const nextCount = new Map<unknown, number>();
  let added = 0;
  let modified = 0;
  for (const row of next) {
    const n = nextCount.get(row.ID) ?? 0;
    nextCount.set(row.ID, n + 1);
    const match = currentById.get(row.ID)?.[n];
    if (match === undefined) added++;
    else if (JSON.stringify(row) !== JSON.stringify(match)) modified++;
  }
  let removed = 0;
  for (const [id, rows] of currentById) removed += Math.max(0, rows.length - (nextCount.get(id) ?? 0));
  return { added, removed, modified };
}

/** Headers the mapping names that the sheet lacks, in mapping order. */
export function missingMappedHeaders(mapping: ColumnMapping, headers: readonly string[]): string[] {
  const present = new Set(headers);
  const missing: string[] = [];
  for (const header of Object.values(mapping)) {
    if (header !== '' && !present.has(header) && !missing.includes(header)) missing.push(header);
  }
  return missing;
}

/** A thrown value as the alert shows it: a text unchanged, an error as "Name: message". */
function failureText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return `${error.name}: ${error.message}`;
  return String(error);
}

export type ReimportCheck = { kind: 'refused'; text: string } | { kind: 'summary'; summary: ReimportSummary };

/** The new sheet's rows against the mapping and the current rows. */
export function prepareReimport(rows: RawRow[], mapping: ColumnMapping, current: readonly MappedRow[]): ReimportCheck {
  let headers = sheetHeaders(rows);
  let newRows = rows;
  // A combined column the mapping names itself was kept whole on purpose.
  const mappedHeaders = new Set(Object.values(mapping));
  const combined = detectConcatenatedColumns(headers, rows).filter((column) => !mappedHeaders.has(column.column));
  if (combined.length > 0) {
    const split = splitConcatenatedColumns(combined, headers, rows);
    headers = split.newHeaders;
    newRows = split.newRows;
  }
  const missing = missingMappedHeaders(mapping, sheetHeaders(newRows));
  if (missing.length > 0) {
    return { kind: 'refused', text: `${REIMPORT_INVALID_PREFIX}The sheet has no column ${missing.map((h) => `"${shortenForMessage(h)}"`).join(', ')}.` };
  }
  const result = processAndValidateData(newRows, mapping, STRICTLY_REQUIRED_KEYS);
  if (!result.success) return { kind: 'refused', text: REIMPORT_INVALID_PREFIX + result.error };
  const start = performance.now();
  const diff = diffRows(current, result.validRows);
  markStep('reimport', 'diff', start);
  return { kind: 'summary', summary: { ...diff, validRows: result.validRows, newHeaders: headers, newRows } };
}

export async function reimportSourceData(context: ReimportContext): Promise<void> {
  const { platform } = context;
  context.setToolsMenuOpen(false);
  try {
    const app = useAppStore.getState();
    const defaultPath = await resolveDialogFolder(platform, app.lastOpenedFolder, () => initializeWorkspace(platform));
    const picked = await platform.dialog.open({ multiple: false, defaultPath, filters: [SPREADSHEET_FILTER] });
    const path = Array.isArray(picked) ? picked[0] : picked;
    if (!path) return;
    try {
      app.setLastOpenedFolder(await platform.path.dirname(path));
    } catch (error) {
      console.warn('Could not get dirname:', error);
    }
    const rows = await platform.invoke<RawRow[]>('parse_spreadsheet', { path });
    if (rows.length === 0) {
      globalThis.alert(NO_DATA_TEXT);
      return;
    }
    const check = prepareReimport(rows, useAppStore.getState().columnMapping, useHarnessStore.getState().rawRows ?? []);
    if (check.kind === 'refused') {
      globalThis.alert(check.text);
      return;
    }
    context.setReimportSummary(check.summary);
  } catch (error) {
    console.error(error);
    globalThis.alert(REIMPORT_FAILED_PREFIX + failureText(error));
  }
}

/** "Apply Changes": the new sheet and its graph in one synchronous step. */
export function applyReimport(summary: ReimportSummary): void {
  const app = useAppStore.getState();
  app.setRawData(summary.newHeaders, summary.newRows);
  useHarnessStore.getState().ingestData(summary.validRows);
  app.setPhase('VISUALIZER');
  app.triggerToast(REIMPORT_APPLIED_TEXT);
}
