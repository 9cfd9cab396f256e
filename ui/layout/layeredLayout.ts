// Layered automatic layout: connected components, each drawn left to right in
// longest-path layers ordered by barycentre sweeps, stacked largest first. A
// component whose cycles make those layers deep is drawn in its breadth-first
// layers instead, split into columns that fit a screen.
import type { HarnessNode } from '../records/types';
import { breadthFirstLayers, screenShapedColumns, splitLayer, undirectedLists } from './compactLayers';
import { SPLIT_COLUMN_SHIFT, layerWidth, layoutHeight, placeColumn } from './layerGeometry';

/** Only the ends of a wire matter to the layout. */
export interface WireEnds {
  source: string;
  target: string;
}

const MAX_SINGLE_COLUMN = 4;
const COMPONENT_GAP = 400;
const ORDERING_SWEEPS = 3;

/** Index of each id's first node; later duplicates are left out of the wiring. */
function indexById(nodes: readonly HarnessNode[]): Map<string, number> {
  const index = new Map<string, number>();
  nodes.forEach((node, i) => {
    if (!index.has(node.id)) index.set(node.id, i);
  });
  return index;
}

/** Components as index lists, in breadth-first order from each first node. */
function componentIndices(nodes: readonly HarnessNode[], wires: readonly WireEnds[], index: Map<string, number>): number[][] {
  const neighbours: number[][] = nodes.map(() => []);
  for (const wire of wires) {
    const s = index.get(wire.source);
    const t = index.get(wire.target);
    if (s === undefined || t === undefined) continue;
    neighbours[s].push(t);
    neighbours[t].push(s);
  }
  const visited = new Uint8Array(nodes.length);
  const components: number[][] = [];
  for (let start = 0; start < nodes.length; start++) {
    if (visited[start]) continue;
    visited[start] = 1;
    const queue = [start];
    for (let head = 0; head < queue.length; head++) {
      for (const next of neighbours[queue[head]]) {
        if (!visited[next]) {
          visited[next] = 1;
          queue.push(next);
        }
      }
    }
    components.push(queue);
  }
  return components;
}

export function findConnectedComponents(nodes: readonly HarnessNode[], wires: readonly WireEnds[]): HarnessNode[][] {
  return componentIndices(nodes, wires, indexById(nodes)).map((c) => c.map((i) => nodes[i]));
}

/**
 * Marks the out-list entries that close a cycle: back edges of a depth-first
 * search from the roots in node order (a wire from a node to itself is one).
 */
function findBackEdges(outs: number[][], roots: number[]): Uint8Array[] {
  const back = outs.map((list) => new Uint8Array(list.length));
  const state = new Uint8Array(outs.length); // 0 new, 1 on the stack, 2 done
  const stack: number[] = [];
  const cursor: number[] = [];
  for (const root of roots) {
    if (state[root]) continue;
    state[root] = 1;
    stack.push(root);
    cursor.push(0);
    while (stack.length > 0) {
      const top = stack.length - 1;
      const node = stack[top];
      const k = cursor[top];
      if (k === outs[node].length) {
        state[node] = 2;
        stack.pop();
        cursor.pop();
        continue;
      }
      cursor[top] = k + 1;
      const next = outs[node][k];
      if (state[next] === 1) back[node][k] = 1;
      else if (state[next] === 0) {
        state[next] = 1;
        stack.push(next);
        cursor.push(0);
      }
    }
  }
  return back;
}

/** Out- and in-lists of distinct neighbours, in wire order. */
function directedLists(n: number, wires: readonly WireEnds[], index: Map<string, number>): { outs: number[][]; ins: number[][] } {
  const outs: number[][] = Array.from({ length: n }, () => []);
  const ins: number[][] = Array.from({ length: n }, () => []);
  const outSeen: Set<number>[] = Array.from({ length: n }, () => new Set());
  const inSeen: Set<number>[] = Array.from({ length: n }, () => new Set());
  for (const wire of wires) {
    const s = index.get(wire.source);
    const t = index.get(wire.target);
    if (s === undefined || t === undefined) continue;
    if (!outSeen[s].has(t)) {
      outSeen[s].add(t);
      outs[s].push(t);
    }
    if (!inSeen[t].has(s)) {
      inSeen[t].add(s);
      ins[t].push(s);
    }
  }
  return { outs, ins };
}

function findRoots(outs: number[][], ins: number[][]): number[] {
  const roots: number[] = [];
  for (let i = 0; i < ins.length; i++) if (ins[i].length === 0) roots.push(i);
  if (roots.length > 0) return roots;
  let best = 0;
  for (let i = 1; i < outs.length; i++) if (outs[i].length > outs[best].length) best = i;
  return [best];
}

interface LongestPathLayers {
  layer: Int32Array;
  /** Nodes in the order in which they first received a layer. */
  listing: number[];
  /** Whether a wire closes a cycle or some node is out of the roots' reach. */
  cyclic: boolean;
}

/**
 * Longest-path layer numbers over the wires that close no cycle. Without the
 * back edges the wires form no cycle, so the layer-raising queue of the rule
 * settles on each node's longest path from the roots and never nears its limit
 * of n × n steps; the same numbers come from one pass in topological order,
 * and a node first gets a layer when its first parent in breadth-first order
 * is taken from the queue.
 */
function longestPathLayers(outs: number[][], roots: number[]): LongestPathLayers {
  const n = outs.length;
  const back = findBackEdges(outs, roots);
  const reached = new Uint8Array(n);
  const listing: number[] = [];
  for (const r of roots) {
    reached[r] = 1;
    listing.push(r);
  }
  const parents = new Int32Array(n);
  for (let head = 0; head < listing.length; head++) {
    const id = listing[head];
    const list = outs[id];
    const skip = back[id];
    for (let k = 0; k < list.length; k++) {
      if (skip[k]) continue;
      const m = list[k];
      parents[m]++;
      if (!reached[m]) {
        reached[m] = 1;
        listing.push(m);
      }
    }
  }
  // Every root is a source of the remaining wires: a wire into it from its own search is a back edge.
  const layer = new Int32Array(n).fill(-1);
  const order: number[] = [];
  for (const r of roots) {
    layer[r] = 0;
    if (parents[r] === 0) order.push(r);
  }
  for (let head = 0; head < order.length; head++) {
    const id = order[head];
    const list = outs[id];
    const skip = back[id];
    const next = layer[id] + 1;
    for (let k = 0; k < list.length; k++) {
      if (skip[k]) continue;
      const m = list[k];
      if (layer[m] < next) layer[m] = next;
      if (--parents[m] === 0) order.push(m);
    }
  }
  let cyclic = back.some((marks) => marks.includes(1));
  for (let i = 0; i < n; i++) {
    if (layer[i] < 0) {
      layer[i] = 0;
      listing.push(i);
      cyclic = true;
    }
  }
  return { layer, listing, cyclic };
}

/** Layer k holds the nodes of layer number k, in listing order; empty layers stay. */
function groupLayers(layer: Int32Array, listing: readonly number[]): number[][] {
  let highest = 0;
  for (let i = 0; i < layer.length; i++) if (layer[i] > highest) highest = layer[i];
  const layers: number[][] = Array.from({ length: highest + 1 }, () => []);
  for (const i of listing) layers[layer[i]].push(i);
  return layers;
}

/**
 * Barycentre ordering: each sweep keys every node of layer 1 to the last by the
 * mean position of its parents in the layer before (the node's own position
 * without one), then sorts the layer stably.
 */
function orderLayers(layers: number[][], layer: Int32Array, parents: readonly number[][]): void {
  const place = new Float64Array(layer.length);
  for (const members of layers) members.forEach((i, p) => (place[i] = p));
  const keys = new Float64Array(layer.length);
  for (let sweep = 0; sweep < ORDERING_SWEEPS; sweep++) {
    for (let k = 1; k < layers.length; k++) {
      const members = layers[k];
      for (const i of members) {
        let sum = 0;
        let count = 0;
        for (const p of parents[i]) {
          if (layer[p] === k - 1) {
            sum += place[p];
            count++;
          }
        }
        keys[i] = count > 0 ? sum / count : place[i];
      }
      members.sort((a, b) => keys[a] - keys[b]);
      members.forEach((i, p) => (place[i] = p));
    }
  }
}

interface ComponentLayers {
  layers: number[][];
  /** Cycles made the longest-path layers too deep: drawn by breadth-first layers in screen-shaped columns. */
  compact: boolean;
}

function layerComponent(nodes: readonly HarnessNode[], wires: readonly WireEnds[]): ComponentLayers {
  const { outs, ins } = directedLists(nodes.length, wires, indexById(nodes));
  const roots = findRoots(outs, ins);
  const longest = longestPathLayers(outs, roots);
  const layers = groupLayers(longest.layer, longest.listing);
  if (longest.cyclic) {
    const around = undirectedLists(outs, ins);
    const breadth = breadthFirstLayers(around, roots);
    // Wires listed both ways make long chains of longest-path layers; keep them
    // only while they are at most one layer deeper than the breadth-first ones.
    if (layers.length > breadth.layers.length + 1) {
      orderLayers(breadth.layers, breadth.layer, around);
      return { layers: breadth.layers, compact: true };
    }
  }
  orderLayers(layers, longest.layer, ins);
  return { layers, compact: false };
}

/** The number of layers the layout draws a component in. */
export function countLayers(nodes: readonly HarnessNode[], wires: readonly WireEnds[]): number {
  return nodes.length === 0 ? 0 : layerComponent(nodes, wires).layers.length;
}

export function layoutComponentLayered(nodes: readonly HarnessNode[], wires: readonly WireEnds[]): HarnessNode[] {
  const n = nodes.length;
  if (n === 0) return [];
  const { layers, compact } = layerComponent(nodes, wires);
  const heights = nodes.map(layoutHeight);
  const xs = new Float64Array(n);
  const ys = new Float64Array(n);
  const columns = compact ? screenShapedColumns(layers, heights) : layers.map((members) => (members.length <= MAX_SINGLE_COLUMN ? 1 : 2));
  let x = 0;
  layers.forEach((members, k) => {
    splitLayer(members, columns[k]).forEach((column, c) => placeColumn(column, heights, x + SPLIT_COLUMN_SHIFT * c, xs, ys));
    x += layerWidth(columns[k]);
  });
  return nodes.map((node, i) => ({ ...node, position: { x: xs[i], y: ys[i] } }));
}

export function computeHarnessLayout(nodes: readonly HarnessNode[], wires: readonly WireEnds[]): HarnessNode[] {
  if (nodes.length === 0) return [];
  const index = indexById(nodes);
  const components = componentIndices(nodes, wires, index);
  // Array.prototype.sort is stable: equal sizes keep their discovery order.
  const order = components.map((_, c) => c).sort((a, b) => components[b].length - components[a].length);

  const componentOf = new Int32Array(nodes.length);
  components.forEach((members, c) => members.forEach((i) => (componentOf[i] = c)));
  const componentWires: WireEnds[][] = components.map(() => []);
  for (const wire of wires) {
    const s = index.get(wire.source);
    const t = index.get(wire.target);
    if (s === undefined || t === undefined) continue;
    if (componentOf[s] === componentOf[t]) componentWires[componentOf[s]].push(wire);
  }

  const result: HarnessNode[] = [];
  let offset = 0;
  for (const c of order) {
    const placed = layoutComponentLayered(
      components[c].map((i) => nodes[i]),
      componentWires[c],
    );
    let top = Infinity;
    let bottom = -Infinity;
    for (const node of placed) {
      top = Math.min(top, node.position.y);
      bottom = Math.max(bottom, node.position.y);
    }
    for (const node of placed) {
      node.position = { x: node.position.x, y: node.position.y - top + offset };
      result.push(node);
    }
    offset += bottom - top + COMPONENT_GAP;
  }
  return result;
}
