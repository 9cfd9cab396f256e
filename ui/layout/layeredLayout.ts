// Layered automatic layout: connected components, each drawn left to right in
// longest-path layers ordered by barycentre sweeps, stacked largest first.
import type { HarnessNode } from '../stores/records';

/** Only the ends of a wire matter to the layout. */
export interface WireEnds {
  source: string;
  target: string;
}

const LAYER_PITCH = 600;
const SPLIT_COLUMN_SHIFT = 300;
const MAX_SINGLE_COLUMN = 4;
const NODE_GAP = 150;
const COLUMN_CENTRE_Y = 300;
const COMPONENT_GAP = 400;
const ORDERING_SWEEPS = 3;
const COLLAPSED_HEIGHT = 100;
const PIN_HEIGHT = 32;

export const LAYER_LIMIT_WARNING = '[Layout] Safety limit reached during layer assignment. Fallback used.';

function layoutHeight(node: HarnessNode): number {
  return node.data.expanded ? COLLAPSED_HEIGHT + PIN_HEIGHT * node.data.pins.length : COLLAPSED_HEIGHT;
}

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

export function layoutComponentLayered(nodes: readonly HarnessNode[], wires: readonly WireEnds[]): HarnessNode[] {
  const n = nodes.length;
  if (n === 0) return [];
  const index = indexById(nodes);

  // 1. distinct out- and in-lists
  const outs: number[][] = nodes.map(() => []);
  const ins: number[][] = nodes.map(() => []);
  const outSeen: Set<number>[] = nodes.map(() => new Set());
  const inSeen: Set<number>[] = nodes.map(() => new Set());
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

  // 2. roots
  let roots: number[] = [];
  for (let i = 0; i < n; i++) if (ins[i].length === 0) roots.push(i);
  if (roots.length === 0) {
    let best = 0;
    for (let i = 1; i < n; i++) if (outs[i].length > outs[best].length) best = i;
    roots = [best];
  }

  // 3. longest-path layers over the wires that close no cycle
  const back = findBackEdges(outs, roots);
  const layer = new Int32Array(n).fill(-1);
  const listing: number[] = [];
  const queueIds: number[] = [];
  const queueDepth: number[] = [];
  for (const r of roots) {
    layer[r] = 0;
    listing.push(r);
    queueIds.push(r);
    queueDepth.push(0);
  }
  const limit = n * n;
  let steps = 0;
  for (let head = 0; head < queueIds.length; head++) {
    steps++;
    if (steps > limit) {
      console.warn(LAYER_LIMIT_WARNING);
      break;
    }
    const id = queueIds[head];
    const next = queueDepth[head] + 1;
    if (next >= n) continue;
    const list = outs[id];
    const skip = back[id];
    for (let k = 0; k < list.length; k++) {
      if (skip[k]) continue;
      const m = list[k];
      if (layer[m] < 0 || layer[m] < next) {
        if (layer[m] < 0) listing.push(m);
        layer[m] = next;
        queueIds.push(m);
        queueDepth.push(next);
      }
    }
  }
  for (let i = 0; i < n; i++) {
    if (layer[i] < 0) {
      layer[i] = 0;
      listing.push(i);
    }
  }

  // 4. layers in listing order
  let highest = 0;
  for (let i = 0; i < n; i++) if (layer[i] > highest) highest = layer[i];
  const layers: number[][] = Array.from({ length: highest + 1 }, () => []);
  for (const i of listing) layers[layer[i]].push(i);

  // 5. barycentre ordering
  const place = new Float64Array(n);
  for (const members of layers) members.forEach((i, p) => (place[i] = p));
  const keys = new Float64Array(n);
  for (let sweep = 0; sweep < ORDERING_SWEEPS; sweep++) {
    for (let k = 1; k < layers.length; k++) {
      const members = layers[k];
      for (const i of members) {
        let sum = 0;
        let count = 0;
        for (const p of ins[i]) {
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

  // 6.–7. columns centred on one line
  const xs = new Float64Array(n);
  const ys = new Float64Array(n);
  const placeColumn = (column: number[], x: number) => {
    let total = NODE_GAP * (column.length - 1);
    for (const i of column) total += layoutHeight(nodes[i]);
    let y = COLUMN_CENTRE_Y - total / 2;
    for (const i of column) {
      xs[i] = x;
      ys[i] = y;
      y += layoutHeight(nodes[i]) + NODE_GAP;
    }
  };
  layers.forEach((members, k) => {
    const x = LAYER_PITCH * k;
    if (members.length <= MAX_SINGLE_COLUMN) {
      placeColumn(members, x);
    } else {
      placeColumn(members.filter((_, p) => p % 2 === 0), x);
      placeColumn(members.filter((_, p) => p % 2 === 1), x + SPLIT_COLUMN_SHIFT);
    }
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
