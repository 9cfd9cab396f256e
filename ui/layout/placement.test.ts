import { describe, expect, it } from 'vitest';
import { generateNetlist } from '../../bench/netlist/generate';
import { buildHarnessGraph } from '../stores/graphBuilding';
import type { LayoutEntry } from '../records/types';
import { computeHarnessLayout } from './layeredLayout';
import { findFreeSpot, placeNewNodes, type PlacementBox } from './placement';
import { node, nodesOf, positions, wires } from './testGraphs';

const at = (id: string, x: number, y: number, pins = 0, expanded = false) => ({
  ...node(id, pins, expanded),
  position: { x, y },
});
const remember = (...nodes: ReturnType<typeof at>[]) =>
  new Map<string, LayoutEntry>(nodes.map((n) => [n.id, { id: n.id, position: n.position, expanded: n.data.expanded }]));

describe('findFreeSpot', () => {
  it('walks the square spiral right, down, left, up', () => {
    const expected = [
      [0, 0], [1, 0], [1, 1], [0, 1], [-1, 1], [-1, 0], [-1, -1], [0, -1], [1, -1], [2, -1], [2, 0], [2, 1], [2, 2],
      [1, 2], [0, 2], [-1, 2], [-2, 2], [-2, 1], [-2, 0], [-2, -1], [-2, -2], [-1, -2], [0, -2], [1, -2], [2, -2], [3, -2],
    ];
    const blocked: PlacementBox[] = [];
    expected.forEach(([i, j]) => {
      expect(findFreeSpot({ x: 0, y: 0 }, 1, 1, blocked)).toEqual({ x: 60 * i, y: 60 * j });
      // Blocks exactly this cell: a 1-unit box collides within 40.5 of it, less than the 60 grid.
      blocked.push({ x: 60 * i + 0.5, y: 60 * j + 0.5, w: 0, h: 0 });
    });
  });

  it('needs 40 units of clearance on one axis; touching 40 exactly is free', () => {
    const box = { x: 0, y: 0, w: 280, h: 180 };
    expect(findFreeSpot({ x: 320, y: 0 }, 280, 180, [box])).toEqual({ x: 320, y: 0 });
    expect(findFreeSpot({ x: 319, y: 0 }, 280, 180, [box])).not.toEqual({ x: 319, y: 0 });
  });

  it('gives the start point when 2000 cells are all taken', () => {
    const wall = { x: -1e6, y: -1e6, w: 2e6, h: 2e6 };
    expect(findFreeSpot({ x: 5, y: 7 }, 10, 10, [wall])).toEqual({ x: 5, y: 7 });
  });
});

describe('placeNewNodes', () => {
  it.each([
    ['a free start next to its one neighbour', [at('A', 0, 0)], wires('N>A'), [400, 0]],
    ['the 57th cell when the start collides', [at('A', 0, 0), at('B', 400, 0)], wires('N>A'), [640, 240]],
    ['the mean of neighbours, weighted per wire', [at('A', 0, 0), at('B', 300, 600)], wires('N>A', 'A>N', 'B>N'), [500, 200]],
  ])('%s', (_, known, edges, [x, y]) => {
    const nodes = [...known, at('N', -999, -999)];
    const placed = placeNewNodes(nodes, edges, remember(...known));
    expect(positions(placed).N).toEqual([x, y]);
    expect(placed.slice(0, -1)).toEqual(known);
  });

  it('with stale entries only, keeps the first node and pushes the split column from x 900 to 960', () => {
    const edges = wires('R>S0', 'R>S1', 'R>S2', 'R>S3', 'R>S4');
    const laidOut = computeHarnessLayout(nodesOf(edges), edges);
    const stale = new Map<string, LayoutEntry>([['GONE', { id: 'GONE', position: { x: 0, y: 0 }, expanded: false }]]);
    const placed = positions(placeNewNodes(laidOut, edges, stale));
    expect(placed.R).toEqual([0, 250]);
    expect(placed.S0).toEqual([600, 0]);
    expect(placed.S1).toEqual([960, 125]);
    expect(placed.S3).toEqual([960, 375]);
  });

  it('uses the remembered expanded size of a remembered box', () => {
    const tall = at('A', 0, 0, 10, true); // 120 + 36 × 10 = 480 tall
    const placed = placeNewNodes([tall, at('N', 0, 300)], [], remember(tall));
    // Free only from y 520 down: the first such cell of the spiral is (4, 4).
    expect(positions(placed).N).toEqual([240, 540]);
  });
});

describe('placeNewNodes on a generated harness', () => {
  it('gives the same places as the rule applied with a plain list of boxes', () => {
    const rows = generateNetlist({ connectors: 300, wires: 1500, seed: 3 });
    const { nodes, edges } = buildHarnessGraph(rows, { viewerMode: false, columnMapping: {}, rawHeaders: [], remembered: new Map() });
    // Every other node remembered a little off its layout place, some of them expanded.
    const remembered = new Map<string, LayoutEntry>();
    const current = nodes.map((n, i) => {
      if (i % 2) return n;
      const expanded = i % 6 === 0;
      const moved = { ...n, position: { x: n.position.x + 70, y: n.position.y - 30 }, data: { ...n.data, expanded } };
      remembered.set(n.id, { id: n.id, position: moved.position, expanded });
      return moved;
    });

    const reference = current.map((n) => ({ ...n }));
    const placedIds = new Set<string>();
    const boxOf = (n: (typeof reference)[number], expanded: boolean): PlacementBox => ({
      x: n.position.x,
      y: n.position.y,
      w: 280,
      h: expanded ? 120 + 36 * n.data.pins.length : 180,
    });
    for (const n of reference) {
      if (remembered.has(n.id)) continue;
      const near = edges
        .filter((e) => e.source === n.id || e.target === n.id)
        .map((e) => remembered.get(e.source === n.id ? e.target : e.source))
        .filter((e) => e !== undefined);
      const start = near.length
        ? { x: near.reduce((s, e) => s + e.position.x, 0) / near.length + 400, y: near.reduce((s, e) => s + e.position.y, 0) / near.length }
        : n.position;
      const boxes = reference
        .filter((o) => remembered.has(o.id) || placedIds.has(o.id))
        .map((o) => boxOf(o, remembered.has(o.id) ? o.data.expanded : false));
      n.position = findFreeSpot(start, 280, 180, boxes);
      placedIds.add(n.id);
    }
    expect(positions(placeNewNodes(current, edges, remembered))).toEqual(positions(reference));
  });
});

describe('placeNewNodes with far-out remembered positions', () => {
  it.each([
    ['past the grid of buckets', [at('A', 1e20, 0)], wires('N>A'), [1e20 + 400, 0]],
    ['far to the left and below', [at('A', -1e300, 5e299)], wires('N>A'), [-1e300, 5e299]],
    ['whose sum overflows', [at('A', 1.7e308, 0), at('B', 1.7e308, 0)], wires('N>A', 'N>B'), [1.7e308, 0]],
  ])('%s: ends at a finite place, as the plain rule does', (_, known, edges, [x, y]) => {
    const placed = placeNewNodes([...known, at('N', 0, 0)], edges, remember(...known));
    expect(positions(placed).N).toEqual([x, y]);
    const boxes = known.map((n) => ({ x: n.position.x, y: n.position.y, w: 280, h: 180 }));
    expect(placed.at(-1)!.position).toEqual(findFreeSpot({ x, y }, 280, 180, boxes));
  });
});
