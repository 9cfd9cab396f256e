// Panel timings on the 5,000-wire harness, in the browser: a keystroke in the
// search box, a signal-filter toggle and a selection change, each the panels'
// own work (store write, gathering, the panel's re-render and layout) without
// the canvas. Peers, timed in the same run: finding a selection's rows by
// scanning id lists per row, and the same rows written as plain HTML.
import '../../ui/assets/styles.css';
import { createElement } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { generateNetlist } from '../netlist/generate';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import type { MappedRow } from '../../ui/records/types';
import { valueText } from '../../ui/records/values';
import { DataPanel } from '../../ui/panels/DataPanel';
import { QuickAccessPanel } from '../../ui/panels/QuickAccessPanel';
import { rowsBehindSelection, selectionOf, type CanvasSelection } from '../../ui/panels/rowSelection';
import { gatherSearchNodeIds } from '../../ui/panels/searchGather';

const WIRES = 5000;
const CONNECTORS = 800;
const ROUNDS = 5;
const lines: string[] = [];

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function report(kind: 'ms' | 'ratio', name: string, value: number): void {
  lines.push(`${kind} ${name} ${value.toFixed(kind === 'ms' ? 3 : 2)}`);
}

/** Median time of `run` over `count` calls, each ending with the layout it causes. */
function timeEach(count: number, run: (i: number) => void): number {
  const times: number[] = [];
  for (let i = 0; i < count; i++) {
    const start = performance.now();
    run(i);
    void document.body.offsetHeight;
    times.push(performance.now() - start);
  }
  return median(times);
}

/** Total time of `count` calls: for the peer comparisons, whose single calls are below the timer's grain. */
function timeTotal(count: number, run: (i: number) => void): number {
  const start = performance.now();
  for (let i = 0; i < count; i++) run(i);
  return performance.now() - start;
}

function scanRows(rows: readonly MappedRow[], s: CanvasSelection): MappedRow[] {
  return rows.filter(
    (r) => s.nodeIds.includes(valueText(r.From_ID)) || s.nodeIds.includes(valueText(r.To_ID)) || s.wireIds.includes(valueText(r.ID)),
  );
}

function run(): void {
  useHarnessStore.getState().ingestData(generateNetlist({ connectors: CONNECTORS, wires: WIRES, seed: 8 }));
  const { nodes, edges, rawRows, allSignalTypes } = useHarnessStore.getState();
  const root = createRoot(document.getElementById('root')!);
  flushSync(() => root.render([createElement(QuickAccessPanel, { key: 'q' }), createElement(DataPanel, { key: 'd' })]));

  // Keystrokes: designators, part numbers and net names typed letter by letter.
  const input = document.getElementById('search-input') as HTMLInputElement;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  const type = (text: string) =>
    flushSync(() => {
      setValue.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
  const typed = ['e', 'ec', 'ecu', 'ecu1', 'ecu', 'can', 'can_', 'can_1', 'can_12', 'pn-4', 'j3', 'zzz', 'w00', 'w001', 'w0012'];
  const texts = Array.from({ length: typed.length * ROUNDS }, (_, i) => typed[i % typed.length]);
  report('ms', 'panels-search-keystroke', timeEach(texts.length, (i) => type(texts[i])));
  report('ms', 'panels-search-gather', timeTotal(texts.length, (i) => gatherSearchNodeIds(texts[i], nodes, edges)) / texts.length);
  type('');

  // Filter toggles: every type off and on again in the unfolded section.
  const header = [...document.querySelectorAll<HTMLElement>('[role="button"]')].find((el) =>
    el.textContent?.includes('Filter: Signal Type'),
  )!;
  flushSync(() => header.click());
  const boxes = [...document.querySelectorAll<HTMLInputElement>('input[type="checkbox"]')];
  report('ms', 'panels-filter-toggle', timeEach(allSignalTypes.length * 2 * ROUNDS, (i) => flushSync(() => boxes[i % boxes.length].click())));

  // Selection changes: the connectors with the most rows one by one, then groups of 100.
  const busiest = [...nodes].sort((a, b) => b.data.pins.length - a.data.pins.length);
  const single = busiest.slice(0, 20).map((n) => [n.id]);
  const groups = Array.from({ length: 10 }, (_, i) => nodes.slice(i * 60, i * 60 + 100).map((n) => n.id));
  const select = (ids: string[]) => {
    const chosen = new Set(ids);
    flushSync(() => useHarnessStore.setState((s) => ({ nodes: s.nodes.map((n) => ({ ...n, selected: chosen.has(n.id) })) })));
  };
  const cycle = [...single, ...groups];
  const selectionFor = (ids: string[]) => {
    const chosen = new Set(ids);
    return selectionOf(nodes.map((n) => ({ ...n, selected: chosen.has(n.id) })), edges);
  };
  const selectionChange = timeEach(cycle.length * ROUNDS, (i) => select(cycle[i % cycle.length]));
  report('ms', 'panels-selection-change', selectionChange);

  // Peer: the same first 100 rows written as one HTML text into a table of the
  // same classes, the browser's own floor for showing them.
  const table = document.querySelector('table')!;
  const columns = useHarnessStore.getState().visibleColumns;
  flushSync(() => root.render([]));
  const host = document.createElement('div');
  host.className = 'absolute right-0 bottom-0 left-0 z-20 max-h-[180px] overflow-auto';
  document.getElementById('root')!.appendChild(host);
  const escape = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
  const htmlOf = (ids: string[]) => {
    const rows = rowsBehindSelection(rawRows, selectionFor(ids)).slice(0, 100);
    const body = rows
      .map((r) => `<tr class="cursor-pointer border-b border-gray-700">${columns.map((c) => `<td class="px-2 py-1 font-mono whitespace-nowrap">${escape(valueText(r[c]) || '-')}</td>`).join('')}</tr>`)
      .join('');
    return `<table class="${table.className}"><thead><tr>${columns.map((c) => `<th>${escape(c)}</th>`).join('')}</tr></thead><tbody>${body}</tbody></table>`;
  };
  const htmlTexts = cycle.map(htmlOf);
  const plain = timeEach(cycle.length * ROUNDS, (i) => {
    host.innerHTML = htmlTexts[i % htmlTexts.length];
  });
  report('ratio', 'panels-selection-change-vs-plain-table', selectionChange / plain);
  host.remove();

  for (const [name, list] of [['one-connector', single], ['100-connectors', groups]] as const) {
    const selections = list.map(selectionFor);
    const n = selections.length * ROUNDS * 20;
    const ours = timeTotal(n, (i) => rowsBehindSelection(rawRows, selections[i % selections.length]));
    const scan = timeTotal(n, (i) => scanRows(rawRows, selections[i % selections.length]));
    report('ratio', `panels-rows-scan-vs-set-${name}`, scan / ours);
  }
  root.unmount();
}

try {
  run();
} catch (error) {
  lines.push(`error ${error instanceof Error ? error.message : String(error)}`);
}
(window as unknown as { __panelsBench: string[] }).__panelsBench = lines;
