import { describe, expect, it } from 'vitest';
import { generateNetlist, seededRandom } from '../../bench/netlist/generate';
import { referenceRoute, referenceSweep } from '../../bench/graph/referenceRoute';
import { measureNodes, routingSweep, sweepWires } from '../../bench/graph/sweepInput';
import { buildHarnessGraph } from '../stores/graphBuilding';
import type { HarnessNode } from '../records/types';
import {
  buildRouteObstacles,
  defaultRunX,
  findOrthogonalRoute,
  manhattanPath,
  nodeObstacleBox,
  routeObstaclesFor,
  segmentHitsObstacle,
  wireJog,
  wireOffset,
  type ObstacleBox,
} from './routeSearch';

const box = (x: number, y: number, width = 150, height = 50): ObstacleBox => ({ x, y, width, height });

describe('findOrthogonalRoute examples: source (0, 0), target (1000, 500)', () => {
  it.each([
    ['no obstacles', [], 500],
    ['an obstacle on the source horizontal blocks every run beyond it', [box(450, -10)], 420],
    ['500, 520, 480, 540, 460, 560 blocked, 440 clear', [box(480, 200)], 440],
    ['x0 + 80 is tried before x0 − 80', [box(400, 200)], 580],
    ['an obstacle wider than the search', [box(-2000, 200, 5000)], 500],
  ])('%s', (_, obstacles, expected) => {
    expect(findOrthogonalRoute(0, 0, 1000, 500, 0, obstacles)).toBe(expected);
    expect(referenceRoute(0, 0, 1000, 500, 0, obstacles)).toBe(expected);
  });

  it('adds the offset to the default run', () => {
    expect(findOrthogonalRoute(0, 0, 1000, 500, -30)).toBe(470);
    expect(defaultRunX(1000, 0, 12)).toBe(512);
  });

  it('a box whose grown edge exactly touches a segment blocks it', () => {
    // Grown box from x 475 to 525 meets the vertical run at 500 and 525 at its edges.
    expect(segmentHitsObstacle(525, 100, 525, 300, box(500, 200, 0, 0))).toBe(true);
    expect(segmentHitsObstacle(525.5, 100, 525.5, 300, box(500, 200, 0, 0))).toBe(false);
    expect(segmentHitsObstacle(0, 175, 1000, 175, box(500, 200, 0, 0))).toBe(true);
    expect(segmentHitsObstacle(0, 174, 1000, 174, box(500, 200, 0, 0))).toBe(false);
    expect(segmentHitsObstacle(0, 174, 1000, 174, box(500, 200, 0, 0), 26)).toBe(true);
    expect(findOrthogonalRoute(0, 0, 1000, 500, 0, [box(525, 100, 0, 0)])).toBe(480);
  });
});

describe('jog, offset and path', () => {
  it.each([
    ['J1', -4],
    ['J2', 4],
    ['J3', 12],
    ['SP1', 4],
    ['X', -28],
  ])('target %s jogs %i', (target, jog) => {
    expect(wireJog(target)).toBe(jog);
  });

  it('is shared by all wires into one node and adds to the parallel offset', () => {
    expect(wireOffset({ target: 'J2', data: { signal: {}, parallelOffset: -10 } })).toBe(-6);
    expect(wireOffset({ target: 'J2', data: undefined })).toBe(4);
    expect(wireOffset({ target: 'J2', data: { signal: {}, parallelOffset: 0, isSingleLineMerged: true } })).toBe(4);
  });

  it('writes three segments with single blanks and shortest numbers', () => {
    expect(manhattanPath(0, 0, 500, 1000, 500)).toBe('M 0 0 L 500 0 L 500 500 L 1000 500');
    expect(manhattanPath(10.5, -3, 0.1 + 0.2, -40, 7)).toBe('M 10.5 -3 L 0.30000000000000004 -3 L 0.30000000000000004 7 L -40 7');
  });
});

describe('obstacles of a wire', () => {
  it('are all nodes but its ends, at the measured size or 150 × 50', () => {
    const at = (id: string, x: number, measured?: { width: number; height: number }): HarnessNode => ({
      id,
      type: 'connector',
      position: { x, y: 0 },
      measured,
      data: { partNumber: undefined, description: undefined, pins: [], expanded: false },
    });
    const nodes = [at('A', 0), at('B', 10, { width: 0, height: 70 }), at('C', 20, { width: 200, height: 90 }), at('D', 30)];
    expect(routeObstaclesFor(nodes, 'A', 'D')).toEqual([box(10, 0, 150, 70), box(20, 0, 200, 90)]);
    expect(nodeObstacleBox(nodes[0])).toEqual(box(0, 0, 150, 50));
  });
});

describe('identical answers to the plain rule', () => {
  it('on random boxes on a coarse grid, where bounds often touch', () => {
    const random = seededRandom(11);
    const grid = (span: number) => Math.round((random() - 0.5) * span / 5) * 5;
    for (let trial = 0; trial < 3000; trial++) {
      const obstacles = Array.from({ length: Math.floor(random() * 12) }, () =>
        box(grid(1600), grid(1200), Math.abs(grid(300)), Math.abs(grid(200))),
      );
      if (trial % 50 === 0) obstacles.push(box(Number.NaN, 0), box(0, 0, -400, 10));
      const args = [grid(1500), grid(1000), grid(1500), grid(1000), grid(100)] as const;
      expect(findOrthogonalRoute(...args, obstacles)).toBe(referenceRoute(...args, obstacles));
    }
  });

  it.each([1, 2, 3])('on a generated harness (seed %i), for every wire of a sweep', (seed) => {
    const rows = generateNetlist({ connectors: 250, wires: 1200, seed });
    const graph = buildHarnessGraph(rows, { viewerMode: false, columnMapping: {}, rawHeaders: [], remembered: new Map() });
    const nodes = measureNodes(graph.nodes).map((n, i) => ({
      ...n,
      position: { x: n.position.x + (i % 7) * 13, y: n.position.y },
      data: { ...n.data, expanded: i % 9 === 0 },
    }));
    const sweep = sweepWires(nodes, graph.edges);
    const fast = routingSweep(nodes, sweep);
    expect(fast).toEqual(referenceSweep(nodes, sweep));
    const moved = fast.filter((x, i) => x !== defaultRunX(sweep[i].sx, sweep[i].tx, sweep[i].offset));
    expect(moved.length).toBeGreaterThan(20);
  });

  it.each([
    ['a node past the grid of cells', [1e20, 0], [0, 0, 1000, 500]],
    ['a node far to the left', [-1e300, 200], [0, 0, 1000, 500]],
    ['a wire far out, across a node', [1e19, 0], [1e19 - 600, 20, 1e19 + 900, 20]],
  ])('with %s, as the plain rule', (_, [x, y], [sx, sy, tx, ty]) => {
    const at = (id: string, px: number, py: number): HarnessNode => ({
      id,
      type: 'connector',
      position: { x: px, y: py },
      data: { partNumber: null, description: null, pins: [], expanded: false },
    });
    const nodes = [at('FAR', x, y), at('MID', 480, 200)];
    expect(buildRouteObstacles(nodes).route(sx, sy, tx, ty, 0, 'S', 'T')).toBe(
      referenceRoute(sx, sy, tx, ty, 0, nodes.map(nodeObstacleBox)),
    );
  });

  it('with the wire ends left out by id, and no other nodes giving the default run', () => {
    const nodes = [
      { id: 'S', type: 'connector' as const, position: { x: 400, y: 100 }, data: { partNumber: null, description: null, pins: [], expanded: false } },
      { id: 'T', type: 'connector' as const, position: { x: 500, y: 300 }, data: { partNumber: null, description: null, pins: [], expanded: false } },
    ];
    expect(buildRouteObstacles(nodes).route(0, 0, 1000, 500, 0, 'S', 'T')).toBe(500);
    expect(buildRouteObstacles(nodes).route(0, 0, 1000, 500, 0, 'S', 'X')).toBe(
      referenceRoute(0, 0, 1000, 500, 0, [nodeObstacleBox(nodes[1])]),
    );
  });
});
