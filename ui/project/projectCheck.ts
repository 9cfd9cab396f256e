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
const RAW_VALUE = 'a text, number, boolean or null';
// The wire data's members that hold row values, with their places below a wire.
const DATA_VALUES = ['gauge', 'color', 'sourceTerminalPn', 'targetTerminalPn'].map((key) => [key, `data.${key}`] as const);

type Json = Record<string, unknown>;

/**
 * The place of a value as a refusal names it: its section, its index in a
 * list and its member. A file has hundreds of thousands of values, so the
 * checks carry the parts and only a fault joins them.
 */
function place(where: string, index?: number, member?: string): string {
  let text = where;
  if (index !== undefined) text += `.${index}`;
  if (member !== undefined) text += `.${member}`;
  return text;
}

function fail(where: string, expected: string): never {
  throw new Error(`${where}: expected ${expected}`);
}

function isRecord(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isRawValue(value: unknown): value is RawValue {
  return value === null || typeof value === 'string' || typeof value === 'boolean' || (typeof value === 'number' && Number.isFinite(value));
}

function record(value: unknown, where: string, index?: number, member?: string): Json {
  if (!isRecord(value)) fail(place(where, index, member), 'an object');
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
  for (let i = 0; i < items.length; i++) if (typeof items[i] !== 'string') fail(place(where, i), 'a text');
  return items as string[];
}

function values(value: unknown, where: string): RawValue[] {
  const items = optionalList(value, where);
  for (let i = 0; i < items.length; i++) if (!isRawValue(items[i])) fail(place(where, i), RAW_VALUE);
  return items as RawValue[];
}

function flag(value: unknown, absent: boolean, where: string, index?: number, member?: string): boolean {
  if (value === undefined) return absent;
  if (typeof value !== 'boolean') fail(place(where, index, member), 'true or false');
  return value;
}

function text(value: unknown, where: string, index?: number, member?: string): string {
  if (typeof value !== 'string') fail(place(where, index, member), 'a text');
  return value;
}

function optionalText(value: unknown, where: string, index: number, member: string): void {
  if (value !== undefined && value !== null && typeof value !== 'string') fail(place(where, index, member), 'a text');
}

function optionalValue(value: unknown, where: string, index: number, member: string): void {
  if (value !== undefined && !isRawValue(value)) fail(place(where, index, member), RAW_VALUE);
}

function finite(value: unknown, where: string, index: number, member: string): void {
  if (typeof value !== 'number' || !Number.isFinite(value)) fail(place(where, index, member), 'a finite number');
}

function rows(value: unknown, where: string): RawRow[] {
  const items = list(value, where);
  for (let i = 0; i < items.length; i++) {
    const row = record(items[i], where, i);
    // Own members only, as a file's rows hold.
    const keys = Object.keys(row);
    for (let k = 0; k < keys.length; k++) if (!isRawValue(row[keys[k]])) fail(place(where, i, keys[k]), RAW_VALUE);
  }
  return items as RawRow[];
}

function mapping(value: unknown, where: string): ColumnMapping {
  if (value === undefined) return {};
  const map = record(value, where);
  for (const key of Object.keys(map)) if (typeof map[key] !== 'string') fail(place(where, undefined, key), 'a text');
  return map as ColumnMapping;
}

function nodeEntries(value: unknown, where: string): ProjectNodeEntry[] {
  return list(value, where).map((item, i) => {
    const entry = record(item, where, i);
    const position = record(entry.position, where, i, 'position');
    finite(position.x, where, i, 'position.x');
    finite(position.y, where, i, 'position.y');
    return {
      id: text(entry.id, where, i, 'id'),
      position: position as ProjectNodeEntry['position'],
      expanded: flag(entry.expanded, false, where, i, 'expanded'),
      selected: flag(entry.selected, false, where, i, 'selected'),
    };
  });
}

function edges(value: unknown, where: string): WireEdge[] {
  const items = list(value, where);
  for (let i = 0; i < items.length; i++) {
    const edge = record(items[i], where, i);
    text(edge.id, where, i, 'id');
    text(edge.source, where, i, 'source');
    text(edge.target, where, i, 'target');
    optionalText(edge.sourceHandle, where, i, 'sourceHandle');
    optionalText(edge.targetHandle, where, i, 'targetHandle');
    optionalText(edge.type, where, i, 'type');
    if (edge.data === undefined) continue;
    const data = record(edge.data, where, i, 'data');
    for (const [key, member] of DATA_VALUES) optionalValue(data[key], where, i, member);
    optionalText(data.twistedWith, where, i, 'data.twistedWith');
    optionalText(data.wireLength, where, i, 'data.wireLength');
    if (data.parallelOffset !== undefined) finite(data.parallelOffset, where, i, 'data.parallelOffset');
    const signal = record(data.signal, where, i, 'data.signal');
    optionalValue(signal.type, where, i, 'data.signal.type');
    optionalValue(signal.name, where, i, 'data.signal.name');
  }
  return items as WireEdge[];
}

function labelToggles(value: unknown, where: string): EdgeLabelToggles {
  const toggles = value === undefined ? {} : record(value, where);
  const checked = {} as EdgeLabelToggles;
  for (const key of LABEL_KEYS) checked[key] = flag(toggles[key], false, where, undefined, key);
  return checked;
}

function harness(value: unknown): ProjectHarnessState {
  const state = record(value, 'harnessState');
  const selectedRowId = state.selectedRowId === undefined ? null : state.selectedRowId;
  if (!isRawValue(selectedRowId)) fail('harnessState.selectedRowId', RAW_VALUE);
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
    singleLineMode: flag(state.singleLineMode, false, 'harnessState.singleLineMode'),
    isNodesLocked: flag(state.isNodesLocked, false, 'harnessState.isNodesLocked'),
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
