// A parsed project file checked whole before any store is written: every
// member the loader reads has the kind the stores expect, or the file is
// refused with the place and the reason. Members a file may lack take the
// stores' initial values.
import type { ColumnMapping, EdgeLabelToggles, Phase, RawRow, RawValue, WireEdge } from '../records/types';
import { PROJECT_VERSION, type ProjectHarnessState, type ProjectNodeEntry } from './projectFile';

export const UNSUPPORTED_VERSION_TEXT = 'Unsupported project version';


export interface CheckedProject {
  phase: Phase;
  rawHeaders: string[];
  rawRows: RawRow[];
  columnMapping: ColumnMapping;
  /** Only a project saved in the visualizer carries a harness to load. */
  harness: ProjectHarnessState | null;
}

const PHASES: readonly Phase[] = ['UPLOAD', 'SANITIZE', 'VISUALIZER'];
const LABEL_KEYS = ['color', 'length', 'twisted', 'gauge'] as const;

type Json = Record<string, unknown>;

function fail(where: string, expected: string): never {
  throw new Error(`${where}: expected ${expected}`);
}

function isRecord(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isRawValue(value: unknown): value is RawValue {
  return value === null || typeof value === 'string' || typeof value === 'boolean' || (typeof value === 'number' && Number.isFinite(value));
}

function record(value: unknown, where: string): Json {
  if (!isRecord(value)) fail(where, 'an object');
  return value;
}

function list(value: unknown, where: string): unknown[] {
  if (!Array.isArray(value)) fail(where, 'a list');
  return value;
}

/** A list member that the file may leave out: absent gives the empty list. */
function optionalList(value: unknown, where: string): unknown[] {
  return value === undefined ? [] : list(value, where);
}

function texts(value: unknown, where: string): string[] {
  const items = optionalList(value, where);
  for (let i = 0; i < items.length; i++) if (typeof items[i] !== 'string') fail(`${where}.${i}`, 'a text');
  return items as string[];
}

function values(value: unknown, where: string): RawValue[] {
  const items = optionalList(value, where);
  for (let i = 0; i < items.length; i++) if (!isRawValue(items[i])) fail(`${where}.${i}`, 'a text, number, boolean or null');
  return items as RawValue[];
}

function flag(value: unknown, where: string, absent: boolean): boolean {
  if (value === undefined) return absent;
  if (typeof value !== 'boolean') fail(where, 'true or false');
  return value;
}

function text(value: unknown, where: string): string {
  if (typeof value !== 'string') fail(where, 'a text');
  return value;
}

function optionalText(value: unknown, where: string): void {
  if (value !== undefined && value !== null && typeof value !== 'string') fail(where, 'a text');
}

function optionalValue(value: unknown, where: string): void {
  if (value !== undefined && !isRawValue(value)) fail(where, 'a text, number, boolean or null');
}

function finite(value: unknown, where: string): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) fail(where, 'a finite number');
  return value;
}

function rows(value: unknown, where: string): RawRow[] {
  const items = list(value, where);
  for (let i = 0; i < items.length; i++) {
    const row = record(items[i], `${where}.${i}`);
    for (const key in row) {
      if (Object.hasOwn(row, key) && !isRawValue(row[key])) fail(`${where}.${i}.${key}`, 'a text, number, boolean or null');
    }
  }
  return items as RawRow[];
}

function mapping(value: unknown, where: string): ColumnMapping {
  if (value === undefined) return {};
  const map = record(value, where);
  for (const key in map) if (Object.hasOwn(map, key) && typeof map[key] !== 'string') fail(`${where}.${key}`, 'a text');
  return map as ColumnMapping;
}

function nodeEntries(value: unknown, where: string): ProjectNodeEntry[] {
  return list(value, where).map((item, i) => {
    const at = `${where}.${i}`;
    const entry = record(item, at);
    const position = record(entry.position, `${at}.position`);
    finite(position.x, `${at}.position.x`);
    finite(position.y, `${at}.position.y`);
    return {
      id: text(entry.id, `${at}.id`),
      position: position as ProjectNodeEntry['position'],
      expanded: flag(entry.expanded, `${at}.expanded`, false),
      selected: flag(entry.selected, `${at}.selected`, false),
    };
  });
}

function edges(value: unknown, where: string): WireEdge[] {
  const items = list(value, where);
  for (let i = 0; i < items.length; i++) {
    const at = `${where}.${i}`;
    const edge = record(items[i], at);
    text(edge.id, `${at}.id`);
    text(edge.source, `${at}.source`);
    text(edge.target, `${at}.target`);
    optionalText(edge.sourceHandle, `${at}.sourceHandle`);
    optionalText(edge.targetHandle, `${at}.targetHandle`);
    optionalText(edge.type, `${at}.type`);
    if (edge.data === undefined) continue;
    const data = record(edge.data, `${at}.data`);
    for (const key of ['gauge', 'color', 'sourceTerminalPn', 'targetTerminalPn']) optionalValue(data[key], `${at}.data.${key}`);
    optionalText(data.twistedWith, `${at}.data.twistedWith`);
    optionalText(data.wireLength, `${at}.data.wireLength`);
    if (data.parallelOffset !== undefined) finite(data.parallelOffset, `${at}.data.parallelOffset`);
    const signal = record(data.signal, `${at}.data.signal`);
    optionalValue(signal.type, `${at}.data.signal.type`);
    optionalValue(signal.name, `${at}.data.signal.name`);
  }
  return items as WireEdge[];
}

function labelToggles(value: unknown, where: string): EdgeLabelToggles {
  const toggles = value === undefined ? {} : record(value, where);
  const checked = {} as EdgeLabelToggles;
  for (const key of LABEL_KEYS) checked[key] = flag(toggles[key], `${where}.${key}`, false);
  return checked;
}

function harness(value: unknown): ProjectHarnessState {
  const state = record(value, 'harnessState');
  const selectedRowId = state.selectedRowId === undefined ? null : state.selectedRowId;
  if (!isRawValue(selectedRowId)) fail('harnessState.selectedRowId', 'a text, number, boolean or null');
  const searchQuery = state.searchQuery === undefined ? '' : text(state.searchQuery, 'harnessState.searchQuery');
  return {
    nodes: nodeEntries(state.nodes, 'harnessState.nodes'),
    edges: edges(state.edges, 'harnessState.edges'),
    rawRows: rows(state.rawRows, 'harnessState.rawRows'),
    activeFilters: values(state.activeFilters, 'harnessState.activeFilters'),
    allSignalTypes: values(state.allSignalTypes, 'harnessState.allSignalTypes'),
    allColumns: texts(state.allColumns, 'harnessState.allColumns'),
    visibleColumns: texts(state.visibleColumns, 'harnessState.visibleColumns'),
    edgeLabelToggles: labelToggles(state.edgeLabelToggles, 'harnessState.edgeLabelToggles'),
    searchQuery,
    singleLineMode: flag(state.singleLineMode, 'harnessState.singleLineMode', false),
    isNodesLocked: flag(state.isNodesLocked, 'harnessState.isNodesLocked', false),
    selectedRowId,
  };
}

/** The parsed file checked whole; throws with the first fault found. */
export function checkProject(parsed: unknown): CheckedProject {
  const file = record(parsed, 'project');
  if (file.version !== PROJECT_VERSION) throw new Error(UNSUPPORTED_VERSION_TEXT);
  const app = record(file.appState, 'appState');
  const phase = app.phase as Phase;
  if (!PHASES.includes(phase)) fail('appState.phase', 'UPLOAD, SANITIZE or VISUALIZER');
  return {
    phase,
    rawHeaders: texts(app.rawHeaders, 'appState.rawHeaders'),
    rawRows: app.rawRows === undefined || app.rawRows === null ? [] : rows(app.rawRows, 'appState.rawRows'),
    columnMapping: mapping(app.columnMapping, 'appState.columnMapping'),
    harness: phase === 'VISUALIZER' ? harness(file.harnessState) : null,
  };
}
