// Layers for a component whose cycles make longest-path layers too deep: the
// undirected breadth-first distance from the roots, and as many columns per
// layer as make the drawing fit a 16:9 screen at the largest zoom.
import { CARD_WIDTH, SPLIT_COLUMN_SHIFT, columnHeight, layerWidth } from './layerGeometry';

const SCREEN_WIDTH = 16;
const SCREEN_HEIGHT = 9;

/** Distinct neighbours of each node along wires either way: its targets, then its sources. */
export function undirectedLists(outs: readonly number[][], ins: readonly number[][]): number[][] {
  return outs.map((targets, i) => {
    const list: number[] = [];
    const seen = new Set<number>([i]);
    for (const m of [...targets, ...ins[i]]) {
      if (!seen.has(m)) {
        seen.add(m);
        list.push(m);
      }
    }
    return list;
  });
}

/** Layer numbers from a breadth-first search from all roots at once; each layer in the order the search reached it. */
export function breadthFirstLayers(around: readonly number[][], roots: readonly number[]): { layer: Int32Array; layers: number[][] } {
  const layer = new Int32Array(around.length).fill(-1);
  const queue: number[] = [];
  for (const r of roots) {
    layer[r] = 0;
    queue.push(r);
  }
  for (let head = 0; head < queue.length; head++) {
    const id = queue[head];
    for (const m of around[id]) {
      if (layer[m] < 0) {
        layer[m] = layer[id] + 1;
        queue.push(m);
      }
    }
  }
  const layers: number[][] = [[]];
  for (const i of queue) (layers[layer[i]] ??= []).push(i);
  // Given nodes of more than one component, the ones out of reach stand in layer 0.
  for (let i = 0; i < layer.length; i++) {
    if (layer[i] < 0) {
      layer[i] = 0;
      layers[0].push(i);
    }
  }
  return { layer, layers };
}

/** Columns of a layer split into `count`: the node at position p goes to column p mod count. */
export function splitLayer(members: readonly number[], count: number): number[][] {
  const columns: number[][] = Array.from({ length: count }, () => []);
  members.forEach((i, p) => columns[p % count].push(i));
  return columns;
}

/** Height of the tallest column when the layer is split into `count` columns. */
function tallestColumn(members: readonly number[], count: number, heights: readonly number[]): number {
  if (count === 1) return columnHeight(members, heights);
  let tallest = 0;
  for (const column of splitLayer(members, count)) tallest = Math.max(tallest, columnHeight(column, heights));
  return tallest;
}

/**
 * Column counts per layer: every layer split into columns of at most s nodes,
 * with s the one whose drawing needs the smallest 16:9 screen (on a tie, the
 * fewer columns).
 */
export function screenShapedColumns(layers: readonly number[][], heights: readonly number[]): number[] {
  let tallest = 1;
  for (const members of layers) tallest = Math.max(tallest, members.length);
  let best: number[] = layers.map(() => 1);
  let bestScreen = Infinity;
  let previous: number[] = [];
  for (let slots = tallest; slots >= 1; slots--) {
    const counts = layers.map((members) => Math.max(1, Math.ceil(members.length / slots)));
    if (counts.every((c, k) => c === previous[k])) continue; // the same drawing as the last one tried
    previous = counts;
    let width = CARD_WIDTH;
    let height = 0;
    layers.forEach((members, k) => {
      width += k < layers.length - 1 ? layerWidth(counts[k]) : SPLIT_COLUMN_SHIFT * (counts[k] - 1);
      height = Math.max(height, tallestColumn(members, counts[k], heights));
    });
    const screen = Math.max(width / SCREEN_WIDTH, height / SCREEN_HEIGHT);
    if (screen < bestScreen) {
      bestScreen = screen;
      best = counts;
    }
  }
  return best;
}
