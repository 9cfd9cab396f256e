// Where a wire's vertical run stands: by default half-way between its ends,
// shifted by its offset; on "Clean Up Routing" the nearest run (in steps of 20)
// whose three segments keep clear of every other connector.
import type { HarnessNode, WireEdge } from '../records/types';

export interface ObstacleBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

export const ROUTE_MARGIN = 25;
const ROUTE_STEP = 20;
const ROUTE_STEPS_PER_SIDE = 39; // up to 780 units either side
const CANDIDATES = 2 * ROUTE_STEPS_PER_SIDE + 1;
const CENTRE = ROUTE_STEPS_PER_SIDE;
const DEFAULT_OBSTACLE_WIDTH = 150;
const DEFAULT_OBSTACLE_HEIGHT = 50;

/** Whether the segment's bounding rectangle meets the box grown by the margin (bounds inclusive). */
export function segmentHitsObstacle(
  x1: number,
  y1: number,
  x2: number,
  y2: number,
  box: ObstacleBox,
  margin: number = ROUTE_MARGIN,
): boolean {
  return (
    Math.min(x1, x2) <= box.x + box.width + margin &&
    Math.max(x1, x2) >= box.x - margin &&
    Math.min(y1, y2) <= box.y + box.height + margin &&
    Math.max(y1, y2) >= box.y - margin
  );
}

/** One of −28, −20 … 28, from the target's id alone. */
export function wireJog(targetId: string): number {
  let sum = 0;
  for (let i = 0; i < targetId.length; i++) sum += targetId.charCodeAt(i);
  return (sum % 8) * 8 - 28;
}

/** The wire's parallel offset (0 without data) plus the jog of its target. */
export function wireOffset(wire: Pick<WireEdge, 'target' | 'data'>): number {
  return (wire.data?.parallelOffset ?? 0) + wireJog(wire.target);
}

export function defaultRunX(sx: number, tx: number, offset = 0): number {
  return sx + (tx - sx) / 2 + offset;
}

/** SVG path data of the three segments through a run at x. */
export function manhattanPath(sx: number, sy: number, runX: number, tx: number, ty: number): string {
  return `M ${sx} ${sy} L ${runX} ${sy} L ${runX} ${ty} L ${tx} ${ty}`;
}

/** The route search's size model of a node: its measured size, or 150 × 50 where that is missing or 0. */
export function nodeObstacleBox(node: Pick<HarnessNode, 'position' | 'measured'>): ObstacleBox {
  return {
    x: node.position.x,
    y: node.position.y,
    width: node.measured?.width || DEFAULT_OBSTACLE_WIDTH,
    height: node.measured?.height || DEFAULT_OBSTACLE_HEIGHT,
  };
}

/** The obstacles of one wire: every node but its own two ends. */
export function routeObstaclesFor(
  nodes: readonly HarnessNode[],
  sourceId: string,
  targetId: string,
): ObstacleBox[] {
  return nodes.filter((n) => n.id !== sourceId && n.id !== targetId).map(nodeObstacleBox);
}

// ---- the search ----
// Every obstacle blocks a set of candidate runs that is one interval of x
// (or two half-lines' worth): the vertical segment is blocked on the grown
// box's x-range, a horizontal one on every x at or beyond the box from its end
// point. Candidates are kept sorted by x, so each obstacle marks one index
// range with two binary searches instead of 79 × 3 segment tests.

class RunSearch {
  private readonly sorted = new Float64Array(CANDIDATES);
  private readonly cover = new Int32Array(CANDIDATES + 1);
  private sx = 0;
  private sy = 0;
  private tx = 0;
  private ty = 0;
  private minY = 0;
  private maxY = 0;
  x0 = 0;
  blockedAll = false;

  reset(sx: number, sy: number, tx: number, ty: number, offset: number): void {
    this.sx = sx;
    this.sy = sy;
    this.tx = tx;
    this.ty = ty;
    this.minY = Math.min(sy, ty);
    this.maxY = Math.max(sy, ty);
    const x0 = defaultRunX(sx, tx, offset);
    this.x0 = x0;
    this.blockedAll = false;
    this.cover.fill(0);
    // Same arithmetic as trying x0 + d and x0 − d in turn.
    this.sorted[CENTRE] = x0;
    for (let m = 1; m <= ROUTE_STEPS_PER_SIDE; m++) {
      this.sorted[CENTRE + m] = x0 + ROUTE_STEP * m;
      this.sorted[CENTRE - m] = x0 - ROUTE_STEP * m;
    }
  }

  /** First index whose candidate is ≥ v. */
  private lower(v: number): number {
    let lo = 0;
    let hi = CANDIDATES;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.sorted[mid] >= v) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  }

  /** First index whose candidate is > v. */
  private upper(v: number): number {
    let lo = 0;
    let hi = CANDIDATES;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.sorted[mid] > v) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  }

  private mark(from: number, to: number): void {
    if (from >= to) return;
    if (from === 0 && to === CANDIDATES) this.blockedAll = true;
    this.cover[from]++;
    this.cover[to]--;
  }

  /** A horizontal segment from (endX, y) to (x, y), for every candidate x. */
  private markHorizontal(endX: number, gx1: number, gx2: number): void {
    if (endX >= gx1 && endX <= gx2) this.mark(0, CANDIDATES);
    else if (endX < gx1) this.mark(this.lower(gx1), CANDIDATES);
    else this.mark(0, this.upper(gx2));
  }

  block(box: ObstacleBox): void {
    const gx1 = box.x - ROUTE_MARGIN;
    const gx2 = box.x + box.width + ROUTE_MARGIN;
    const gy1 = box.y - ROUTE_MARGIN;
    const gy2 = box.y + box.height + ROUTE_MARGIN;
    if (!(gx1 <= gx2 && gy1 <= gy2)) {
      this.blockEach(box); // inverted or not-a-number sizes: test the rule itself
      return;
    }
    if (this.minY <= gy2 && this.maxY >= gy1) this.mark(this.lower(gx1), this.upper(gx2));
    if (this.sy <= gy2 && this.sy >= gy1) this.markHorizontal(this.sx, gx1, gx2);
    if (this.ty <= gy2 && this.ty >= gy1) this.markHorizontal(this.tx, gx1, gx2);
  }

  private blockEach(box: ObstacleBox): void {
    for (let k = 0; k < CANDIDATES; k++) {
      const x = this.sorted[k];
      if (
        segmentHitsObstacle(this.sx, this.sy, x, this.sy, box) ||
        segmentHitsObstacle(x, this.sy, x, this.ty, box) ||
        segmentHitsObstacle(x, this.ty, this.tx, this.ty, box)
      )
        this.mark(k, k + 1);
    }
  }

  answer(): number {
    if (this.blockedAll) return this.x0;
    const cover = this.cover;
    for (let k = 1; k < CANDIDATES; k++) cover[k] += cover[k - 1];
    if (cover[CENTRE] === 0) return this.x0;
    for (let m = 1; m <= ROUTE_STEPS_PER_SIDE; m++) {
      if (cover[CENTRE + m] === 0) return this.sorted[CENTRE + m];
      if (cover[CENTRE - m] === 0) return this.sorted[CENTRE - m];
    }
    return this.x0;
  }
}

const search = new RunSearch();

/** The x of the wire's vertical run: the default, or the nearest clear candidate. */
export function findOrthogonalRoute(
  sx: number,
  sy: number,
  tx: number,
  ty: number,
  offset = 0,
  obstacles: readonly ObstacleBox[] = [],
): number {
  search.reset(sx, sy, tx, ty, offset);
  if (obstacles.length === 0) return search.x0;
  for (const box of obstacles) {
    search.block(box);
    if (search.blockedAll) break;
  }
  return search.answer();
}

// ---- one sweep: every wire against the nodes ----

const CELL = 512;
const MAX_CELLS_PER_BOX = 4096;

/** Far out, cell numbers stop counting one by one (n + 1 === n): such spans skip the grid. */
function countableCells(x1: number, x2: number, y1: number, y2: number): boolean {
  const countable = (v: number) => Number.isSafeInteger(Math.floor(v / CELL));
  return countable(x1) && countable(x2) && countable(y1) && countable(y2);
}

export interface RouteObstacleIndex {
  /** Like `findOrthogonalRoute` against every node except the two named ends. */
  route(sx: number, sy: number, tx: number, ty: number, offset: number, sourceId: string, targetId: string): number;
}

/**
 * The nodes' obstacle boxes on a coarse grid, built once for a sweep. Only
 * boxes that can meet one of a wire's three segments are looked at: all of
 * them lie between the two ends' heights and within the candidates' x-range.
 */
export function buildRouteObstacles(nodes: readonly HarnessNode[]): RouteObstacleIndex {
  const boxes = nodes.map(nodeObstacleBox);
  const ids = nodes.map((n) => n.id);
  const cells = new Map<number, Map<number, number[]>>();
  const odd: number[] = []; // boxes the grid does not hold (huge, inverted or not-a-number)
  boxes.forEach((b, i) => {
    const x1 = b.x - ROUTE_MARGIN;
    const x2 = b.x + b.width + ROUTE_MARGIN;
    const y1 = b.y - ROUTE_MARGIN;
    const y2 = b.y + b.height + ROUTE_MARGIN;
    const cellSpan = (Math.floor(x2 / CELL) - Math.floor(x1 / CELL) + 1) * (Math.floor(y2 / CELL) - Math.floor(y1 / CELL) + 1);
    if (!(x1 <= x2 && y1 <= y2 && cellSpan <= MAX_CELLS_PER_BOX && countableCells(x1, x2, y1, y2))) {
      odd.push(i);
      return;
    }
    for (let cx = Math.floor(x1 / CELL); cx <= Math.floor(x2 / CELL); cx++) {
      let column = cells.get(cx);
      if (!column) cells.set(cx, (column = new Map()));
      for (let cy = Math.floor(y1 / CELL); cy <= Math.floor(y2 / CELL); cy++) {
        const list = column.get(cy);
        if (list) list.push(i);
        else column.set(cy, [i]);
      }
    }
  });
  const stamp = new Uint32Array(boxes.length);
  let round = 0;

  return {
    route(sx, sy, tx, ty, offset, sourceId, targetId) {
      search.reset(sx, sy, tx, ty, offset);
      const x0 = search.x0;
      const xLo = Math.min(sx, tx, x0 - ROUTE_STEP * ROUTE_STEPS_PER_SIDE);
      const xHi = Math.max(sx, tx, x0 + ROUTE_STEP * ROUTE_STEPS_PER_SIDE);
      const yLo = Math.min(sy, ty);
      const yHi = Math.max(sy, ty);
      const consider = (i: number) => {
        if (ids[i] !== sourceId && ids[i] !== targetId) search.block(boxes[i]);
      };
      for (const i of odd) consider(i);
      const cx1 = Math.floor(xLo / CELL);
      const cx2 = Math.floor(xHi / CELL);
      const cy1 = Math.floor(yLo / CELL);
      const cy2 = Math.floor(yHi / CELL);
      const span = (cx2 - cx1 + 1) * (cy2 - cy1 + 1);
      if (!(span <= 4 * boxes.length + 64 && countableCells(xLo, xHi, yLo, yHi))) {
        // Wider than the grid is worth (or unknown extents): look at every box.
        for (let i = 0; i < boxes.length && !search.blockedAll; i++) consider(i);
        return search.answer();
      }
      round++;
      for (let cx = cx1; cx <= cx2 && !search.blockedAll; cx++) {
        const column = cells.get(cx);
        if (!column) continue;
        for (let cy = cy1; cy <= cy2 && !search.blockedAll; cy++) {
          const list = column.get(cy);
          if (!list) continue;
          for (const i of list) {
            if (stamp[i] === round) continue;
            stamp[i] = round;
            consider(i);
          }
        }
      }
      return search.answer();
    },
  };
}

// A sweep asks once per wire against one node list: share its index.
const indexByNodeList = new WeakMap<readonly HarnessNode[], RouteObstacleIndex>();

/** The searched run of one wire against every node of the list but its own two ends. */
export function routeAroundNodes(
  nodes: readonly HarnessNode[],
  sx: number,
  sy: number,
  tx: number,
  ty: number,
  offset: number,
  sourceId: string,
  targetId: string,
): number {
  let index = indexByNodeList.get(nodes);
  if (!index) indexByNodeList.set(nodes, (index = buildRouteObstacles(nodes)));
  return index.route(sx, sy, tx, ty, offset, sourceId, targetId);
}
