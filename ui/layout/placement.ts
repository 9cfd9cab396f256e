// Placement of connectors that have no remembered position: next to their
// remembered neighbours, on the first free cell of a square spiral.
import type { HarnessNode, LayoutEntry } from '../records/types';
import type { WireEnds } from './layeredLayout';

export interface PlacementBox {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface Point {
  x: number;
  y: number;
}

const BOX_WIDTH = 280;
const COLLAPSED_BOX_HEIGHT = 180;
const EXPANDED_BASE_HEIGHT = 120;
const PIN_HEIGHT = 36;
const NEW_NODE_SHIFT = 400;
const SPIRAL_GRID = 60;
const CLEARANCE = 40;
const MAX_SPIRAL_CELLS = 2000;

export function placementBox(node: HarnessNode): PlacementBox {
  const h = node.data.expanded ? EXPANDED_BASE_HEIGHT + PIN_HEIGHT * node.data.pins.length : COLLAPSED_BOX_HEIGHT;
  return { x: node.position.x, y: node.position.y, w: BOX_WIDTH, h };
}

function collides(x: number, y: number, w: number, h: number, b: PlacementBox): boolean {
  return x < b.x + b.w + CLEARANCE && x + w + CLEARANCE > b.x && y < b.y + b.h + CLEARANCE && y + h + CLEARANCE > b.y;
}

/** Anything that can say whether a candidate box collides with an obstacle. */
interface ObstacleSet {
  collidesWith(x: number, y: number, w: number, h: number): boolean;
}

function spiralSearch(start: Point, w: number, h: number, obstacles: ObstacleSet): Point {
  let i = 0;
  let j = 0;
  let di = 0;
  let dj = -1;
  for (let cell = 0; cell < MAX_SPIRAL_CELLS; cell++) {
    const x = start.x + SPIRAL_GRID * i;
    const y = start.y + SPIRAL_GRID * j;
    if (!obstacles.collidesWith(x, y, w, h)) return { x, y };
    if (i === j || (i < 0 && i === -j) || (i > 0 && i === 1 - j)) {
      const turned = -dj;
      dj = di;
      di = turned;
    }
    i += di;
    j += dj;
  }
  return { x: start.x, y: start.y };
}

/** The top-left point for a box of size w × h near start that keeps 40 units from every box. */
export function findFreeSpot(start: Point, w: number, h: number, boxes: readonly PlacementBox[]): Point {
  return spiralSearch(start, w, h, { collidesWith: (x, y, cw, ch) => boxes.some((b) => collides(x, y, cw, ch, b)) });
}

// Boxes bucketed on a coarse grid, so a candidate looks only at boxes near it.
// Collision is a yes/no question, so the answer does not depend on box order.
const BUCKET = 512;

/** The buckets a span reaches, or null where bucket numbers would not count one by one. */
function bucketRange(from: number, to: number): [number, number] | null {
  const first = Math.floor(from / BUCKET);
  const last = Math.floor(to / BUCKET);
  return Number.isSafeInteger(first) && Number.isSafeInteger(last) && first <= last ? [first, last] : null;
}

class BucketedBoxes implements ObstacleSet {
  private readonly buckets = new Map<string, PlacementBox[]>();
  private readonly all: PlacementBox[] = [];
  // Boxes far out (or not-a-number) that no bucket holds: always tested.
  private readonly loose: PlacementBox[] = [];

  add(b: PlacementBox): void {
    this.all.push(b);
    // A box reaches candidates whose left edge is below b.x + b.w + 40 (and likewise in y).
    const xs = bucketRange(b.x, b.x + b.w + CLEARANCE);
    const ys = bucketRange(b.y, b.y + b.h + CLEARANCE);
    if (!xs || !ys) {
      this.loose.push(b);
      return;
    }
    for (let bx = xs[0]; bx <= xs[1]; bx++) {
      for (let by = ys[0]; by <= ys[1]; by++) {
        const key = `${bx},${by}`;
        const list = this.buckets.get(key);
        if (list) list.push(b);
        else this.buckets.set(key, [b]);
      }
    }
  }

  collidesWith(x: number, y: number, w: number, h: number): boolean {
    const xs = bucketRange(x, x + w + CLEARANCE);
    const ys = bucketRange(y, y + h + CLEARANCE);
    if (!xs || !ys) return this.all.some((b) => collides(x, y, w, h, b));
    if (this.loose.some((b) => collides(x, y, w, h, b))) return true;
    for (let bx = xs[0]; bx <= xs[1]; bx++) {
      for (let by = ys[0]; by <= ys[1]; by++) {
        const list = this.buckets.get(`${bx},${by}`);
        if (list && list.some((b) => collides(x, y, w, h, b))) return true;
      }
    }
    return false;
  }
}

/** The mean of one coordinate; far-out values whose sum overflows still give a finite mean. */
function mean(points: readonly Point[], axis: 'x' | 'y'): number {
  let sum = 0;
  for (const p of points) sum += p[axis];
  if (Number.isFinite(sum)) return sum / points.length;
  let scaled = 0;
  for (const p of points) scaled += p[axis] / points.length;
  return scaled;
}

/**
 * Gives every node without a remembered entry a place next to its remembered
 * neighbours; remembered nodes keep their positions. Returns a new list.
 */
export function placeNewNodes(
  nodes: readonly HarnessNode[],
  wires: readonly WireEnds[],
  remembered: ReadonlyMap<string, LayoutEntry>,
): HarnessNode[] {
  const wiresOf = new Map<string, number[]>();
  const touch = (id: string, w: number) => {
    const list = wiresOf.get(id);
    if (list) list.push(w);
    else wiresOf.set(id, [w]);
  };
  wires.forEach((wire, w) => {
    touch(wire.source, w);
    if (wire.target !== wire.source) touch(wire.target, w);
  });

  const result = nodes.slice();
  const obstacles = new BucketedBoxes();
  for (const node of nodes) if (remembered.has(node.id)) obstacles.add(placementBox(node));

  for (let k = 0; k < result.length; k++) {
    const node = result[k];
    if (remembered.has(node.id)) continue;
    const near: Point[] = [];
    for (const w of wiresOf.get(node.id) ?? []) {
      const wire = wires[w];
      const other = wire.source === node.id ? wire.target : wire.source;
      const entry = remembered.get(other);
      if (entry) near.push(entry.position);
    }
    const start = near.length > 0 ? { x: mean(near, 'x') + NEW_NODE_SHIFT, y: mean(near, 'y') } : node.position;
    const box = placementBox(node);
    const spot = spiralSearch(start, box.w, box.h, obstacles);
    result[k] = { ...node, position: { x: spot.x, y: spot.y } };
    // Placed nodes count as collapsed.
    obstacles.add({ x: spot.x, y: spot.y, w: BOX_WIDTH, h: COLLAPSED_BOX_HEIGHT });
  }
  return result;
}
