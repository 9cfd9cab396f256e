// Graph benchmark on a seeded harness of 800 connectors and 5,000 wires:
// graph building, layout, placement and one routing sweep, each the median of
// five runs, against the plain route search and elkjs / dagre measured here.
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import ELK from 'elkjs/lib/elk.bundled.js';
import dagre from '@dagrejs/dagre';
import { generateNetlist } from '../netlist/generate';
import { computeHarnessLayout, countLayers, findConnectedComponents } from '../../ui/layout/layeredLayout';
import { CARD_WIDTH, layoutHeight } from '../../ui/layout/layerGeometry';
import { placeNewNodes } from '../../ui/layout/placement';
import { buildHarnessGraph } from '../../ui/stores/graphBuilding';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import type { HarnessNode, LayoutEntry, WireEdge } from '../../ui/records/types';
import { referenceSweep } from './referenceRoute';
import { measureNodes, routingSweep, sweepWires } from './sweepInput';

const RUNS = 5;
// The peers take seconds to minutes on this graph: one timed run each.
const PEER_RUNS = 1;
const DAGRE_TIMEOUT_MS = 240_000;
const DAGRE_HEAP_MB = 2048;

async function median(run: () => unknown | Promise<unknown>, runs = RUNS): Promise<number> {
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    await run();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

const print = (kind: 'ms' | 'ratio' | 'count', name: string, value: number) =>
  console.log(`${kind} ${name} ${value.toFixed(kind === 'ms' ? 1 : kind === 'count' ? 0 : 2)}`);

// Harnesses whose first drawing is measured: connectors and wires.
const DRAWN_HARNESSES = [
  [60, 400],
  [150, 1000],
  [800, 5000],
] as const;

/**
 * Breadth-first depth of the deepest component: the number of levels of the
 * undirected breadth-first search from the nodes no wire enters (or, without
 * such a node, the one with the most distinct targets).
 */
function breadthFirstDepth(nodes: readonly HarnessNode[], edges: readonly WireEdge[]): number {
  let deepest = 0;
  for (const component of findConnectedComponents(nodes, edges)) {
    const ids = new Set(component.map((n) => n.id));
    const around = new Map(component.map((n) => [n.id, new Set<string>()]));
    const entered = new Set<string>();
    const targets = new Map(component.map((n) => [n.id, new Set<string>()]));
    for (const e of edges) {
      if (!ids.has(e.source) || !ids.has(e.target)) continue;
      around.get(e.source)!.add(e.target);
      around.get(e.target)!.add(e.source);
      targets.get(e.source)!.add(e.target);
      entered.add(e.target);
    }
    let roots = component.filter((n) => !entered.has(n.id)).map((n) => n.id);
    if (roots.length === 0) roots = [component.reduce((a, b) => (targets.get(b.id)!.size > targets.get(a.id)!.size ? b : a)).id];
    const level = new Map(roots.map((r) => [r, 0]));
    const queue = [...roots];
    for (let head = 0; head < queue.length; head++) {
      for (const next of around.get(queue[head])!) {
        if (!level.has(next)) {
          level.set(next, level.get(queue[head])! + 1);
          queue.push(next);
        }
      }
    }
    deepest = Math.max(deepest, Math.max(...level.values()) + 1);
  }
  return deepest;
}

/** Layers of the deepest component, as the layout draws it. */
function layerCount(nodes: readonly HarnessNode[], edges: readonly WireEdge[]): number {
  let deepest = 0;
  for (const component of findConnectedComponents(nodes, edges)) deepest = Math.max(deepest, countLayers(component, edges));
  return deepest;
}

/** Width ÷ height of the drawing: cards as wide as the widest card, as tall as the layout counts them. */
function drawingAspect(laidOut: readonly HarnessNode[]): number {
  const left = Math.min(...laidOut.map((n) => n.position.x));
  const right = Math.max(...laidOut.map((n) => n.position.x + CARD_WIDTH));
  const top = Math.min(...laidOut.map((n) => n.position.y));
  const bottom = Math.max(...laidOut.map((n) => n.position.y + layoutHeight(n)));
  return (right - left) / (bottom - top);
}

function printDrawnHarnesses() {
  for (const [connectors, wires] of DRAWN_HARNESSES) {
    const rows = generateNetlist({ connectors, wires, seed: 42 });
    const { nodes, edges } = buildHarnessGraph(rows, { viewerMode: false, columnMapping: {}, rawHeaders: [], remembered: new Map() });
    print('count', `layers_${connectors}`, layerCount(nodes, edges));
    print('count', `bfs_depth_${connectors}`, breadthFirstDepth(nodes, edges));
    print('ratio', `aspect_${connectors}`, drawingAspect(nodes));
  }
}

function benchGraph() {
  const rows = generateNetlist({ connectors: 800, wires: 5000, seed: 42 });
  return { rows, graph: buildHarnessGraph(rows, { viewerMode: false, columnMapping: {}, rawHeaders: [], remembered: new Map() }) };
}

function dagreLayout(graph: ReturnType<typeof benchGraph>['graph']) {
  const g = new dagre.graphlib.Graph({ multigraph: true });
  g.setGraph({ rankdir: 'LR' });
  g.setDefaultEdgeLabel(() => ({}));
  for (const n of graph.nodes) g.setNode(n.id, { width: 280, height: 100 });
  graph.edges.forEach((e, i) => g.setEdge(e.source, e.target, {}, `e${i}`));
  dagre.layout(g);
}

/** dagre runs in a child process with a bounded heap: on this graph it may run out of memory. */
function timeDagre(): string {
  const child = spawnSync(
    process.execPath,
    [`--max-old-space-size=${DAGRE_HEAP_MB}`, fileURLToPath(import.meta.url), 'dagre'],
    { encoding: 'utf8', timeout: DAGRE_TIMEOUT_MS },
  );
  const line = child.stdout?.match(/^ms dagre_layout .*$/m)?.[0];
  if (line) return line;
  const reason = child.error ? `timed out after ${DAGRE_TIMEOUT_MS / 1000} s` : /heap out of memory/.test(child.stderr ?? '') ? `ran out of memory (${DAGRE_HEAP_MB} MB heap)` : `failed (status ${child.status})`;
  return `# dagre_layout ${reason}`;
}

async function main() {
  const { rows, graph } = benchGraph();
  const jumpers = graph.edges.filter((e) => e.source === e.target).length;
  const pairs = new Set(graph.edges.map((e) => `${e.source}\u0000${e.target}`));
  const reversed = graph.edges.filter((e) => e.source !== e.target && pairs.has(`${e.target}\u0000${e.source}`)).length;
  console.log(`# ${graph.nodes.length} connectors, ${graph.edges.length} wires, ${jumpers} jumpers, ${reversed} wires with a reverse partner`);

  printDrawnHarnesses();

  // warm up the JIT once on every path
  useHarnessStore.getState().ingestData(rows);

  print('ms', 'ingestData', await median(() => useHarnessStore.getState().ingestData(rows)));

  const unplaced = graph.nodes.map((n) => ({ ...n, position: { x: 0, y: 0 } }));
  const ours = await median(() => computeHarnessLayout(unplaced, graph.edges));
  print('ms', 'computeHarnessLayout', ours);

  const remembered = new Map<string, LayoutEntry>();
  const placedInput = graph.nodes.map((n, i) => {
    if (i % 2) return n;
    const position = { x: n.position.x + 90, y: n.position.y + 45 };
    remembered.set(n.id, { id: n.id, position, expanded: false });
    return { ...n, position };
  });
  print('ms', 'placeNewNodes_half_remembered', await median(() => placeNewNodes(placedInput, graph.edges, remembered)));

  const nodes = measureNodes(graph.nodes);
  const sweep = sweepWires(nodes, graph.edges);
  let fast: number[] = [];
  const sweepMs = await median(() => (fast = routingSweep(nodes, sweep)));
  print('ms', 'routing_sweep', sweepMs);
  let plain: number[] = [];
  const referenceMs = await median(() => (plain = referenceSweep(nodes, sweep)));
  print('ms', 'routing_sweep_reference', referenceMs);
  const differing = fast.filter((x, i) => x !== plain[i]).length;
  if (differing > 0) {
    console.error(`route search differs from the reference on ${differing} wires`);
    process.exitCode = 1;
  }
  const moved = fast.filter((x, i) => x !== sweep[i].sx + (sweep[i].tx - sweep[i].sx) / 2 + sweep[i].offset).length;
  console.log(`# ${moved} of ${sweep.length} runs moved, answers identical to the reference`);
  print('ratio', 'route_vs_reference', referenceMs / sweepMs);

  const elk = new ELK();
  const elkGraph = () => ({
    id: 'root',
    layoutOptions: { 'elk.algorithm': 'layered', 'elk.direction': 'RIGHT' },
    children: graph.nodes.map((n) => ({ id: n.id, width: 280, height: 100 })),
    edges: graph.edges.map((e, i) => ({ id: `e${i}`, sources: [e.source], targets: [e.target] })),
  });
  const elkMs = await median(() => elk.layout(elkGraph()), PEER_RUNS);
  print('ms', 'elk_layered', elkMs);

  print('ratio', 'layout_vs_elk', elkMs / ours);
  console.log(timeDagre());
}

async function dagreOnly() {
  const { graph } = benchGraph();
  print('ms', 'dagre_layout', await median(() => dagreLayout(graph), PEER_RUNS));
}

(process.argv[2] === 'dagre' ? dagreOnly() : main()).catch((error) => {
  console.error(error);
  process.exit(1);
});
