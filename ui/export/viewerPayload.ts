// The web viewer's payload: what the export carries inside the page, and how a
// page that carries it starts in viewer mode.
import type { AppState } from '../stores/appStore';
import { useHarnessStore, type HarnessState } from '../stores/harnessStore';
import type { EdgeLabelToggles, LayoutSnapshot, MappedRow, RawValue } from '../records/types';

export const VIEWER_PAYLOAD_ID = 'quarnel-viewer-data';

export interface ViewerData {
  rows: MappedRow[];
  layout: LayoutSnapshot;
  visibleColumns: string[];
  allColumns: string[];
  edgeLabelToggles: EdgeLabelToggles;
  activeFilters: RawValue[];
  singleLineMode: boolean;
  searchQuery: string;
}

/** The payload of the harness as it is now; members in the order the page carries them. */
export function buildViewerData(
  harness: Pick<
    HarnessState,
    'rawRows' | 'nodes' | 'visibleColumns' | 'allColumns' | 'edgeLabelToggles' | 'activeFilters' | 'singleLineMode' | 'searchQuery'
  >,
): ViewerData {
  return {
    rows: harness.rawRows,
    layout: harness.nodes.map((n) => ({ id: n.id, position: n.position, expanded: n.data?.expanded ?? false })),
    visibleColumns: harness.visibleColumns,
    allColumns: harness.allColumns,
    edgeLabelToggles: harness.edgeLabelToggles,
    activeFilters: harness.activeFilters,
    singleLineMode: harness.singleLineMode,
    searchQuery: harness.searchQuery,
  };
}

/** The payload element: compact JSON with every "<" written as \u003c, so only its own closing tag ends it. */
export function viewerPayloadElement(data: ViewerData): string {
  const json = JSON.stringify(data).replace(/</g, '\\u003c');
  return `<script id="${VIEWER_PAYLOAD_ID}" type="application/json">${json}</script>`;
}

/** The template with the element just before its last closing body tag, or at its end when it has none. */
export function insertViewerPayload(template: string, element: string): string {
  const at = template.lastIndexOf('</body>');
  return at < 0 ? template + element : template.slice(0, at) + element + template.slice(at);
}

export interface ViewerStart {
  setViewerMode: AppState['setViewerMode'];
  setPhase: AppState['setPhase'];
  ingestData: HarnessState['ingestData'];
  setViewerReady: (ready: boolean) => void;
}

const isPresent = (value: unknown) => value !== undefined && value !== null;
const isRow = (value: unknown): value is MappedRow => typeof value === 'object' && value !== null && !Array.isArray(value);

type Payload = Partial<Record<keyof ViewerData, unknown>>;

/** The view options; the carried layout is in place already (loadViewerPayload). */
function applyOptions(payload: Payload, setViewerReady: (ready: boolean) => void): void {
  const harness = useHarnessStore.getState();
  if (isPresent(payload.edgeLabelToggles)) harness.setEdgeLabelToggles(payload.edgeLabelToggles as EdgeLabelToggles);
  if (isPresent(payload.visibleColumns)) harness.setVisibleColumns(payload.visibleColumns as string[]);
  if (isPresent(payload.allColumns)) useHarnessStore.setState({ allColumns: payload.allColumns as string[] });
  if (isPresent(payload.activeFilters)) harness.setActiveFilters(payload.activeFilters as RawValue[]);
  if (payload.singleLineMode === false && useHarnessStore.getState().singleLineMode) harness.triggerExpandAll();
  setViewerReady(true);
}

/**
 * Runs `step` once the frame after now has been painted, so "Loading Viewer..."
 * is on screen while the diagram is drawn. Returns its cancellation.
 */
function afterNextPaint(step: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(step, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

/**
 * Starts a page that carries a payload in viewer mode: the graph from the
 * carried rows at once, the layout and view options as soon as the loading
 * screen has been painted. A page without a payload, or whose payload has no
 * sound row, starts as the normal interface; nothing is reported. Returns the
 * clean-up of the pending step.
 */
export function loadViewerPayload(start: ViewerStart, doc: Document = document): () => void {
  const none = () => undefined;
  const element = doc.getElementById(VIEWER_PAYLOAD_ID);
  if (!element) return none;
  let payload: Payload;
  let rows: MappedRow[];
  try {
    const text = element.textContent ?? '';
    const parsed: unknown = text === '' ? {} : JSON.parse(text);
    if (!isRow(parsed)) return none;
    payload = parsed as Payload;
    // A damaged payload opens with the rows that are sound.
    rows = Array.isArray(payload.rows) ? payload.rows.filter(isRow) : [];
  } catch {
    return none;
  }
  if (rows.length === 0) return none;

  start.setViewerMode(true);
  start.setPhase('VISUALIZER');
  try {
    // Imported before the graph is built, the carried layout spares it a layout
    // of its own and the graph comes out with every node where the layout puts
    // it, so the options step after the loading screen need not import it again.
    if (Array.isArray(payload.layout) && payload.layout.length > 0) useHarnessStore.getState().importLayout(payload.layout);
    start.ingestData(rows);
  } catch {
    // Rows that build no graph leave the normal interface, never an endless "Loading Viewer...".
    start.setViewerMode(false);
    start.setPhase('UPLOAD');
    return none;
  }
  return afterNextPaint(() => {
    try {
      applyOptions(payload, start.setViewerReady);
    } catch {
      start.setViewerReady(true);
    }
  });
}
