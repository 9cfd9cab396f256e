import { describe, expect, it } from 'vitest';
import { generateNetlist, seededRandom } from '../../bench/netlist/generate';
import { buildHarnessGraph } from '../stores/graphBuilding';
import type { HarnessNode, WireEdge } from '../records/types';
import { CARD_WIDTH, layoutHeight } from './layerGeometry';
import { computeHarnessLayout, countLayers, findConnectedComponents, layoutComponentLayered } from './layeredLayout';
import { node, nodesOf, positions, wires } from './testGraphs';

const layout = (edges: WireEdge[], ...extra: string[]) => positions(computeHarnessLayout(nodesOf(edges, ...extra), edges));

describe('computeHarnessLayout examples', () => {
  it('splits a layer of five into two columns', () => {
    expect(layout(wires('R>S0', 'R>S1', 'R>S2', 'R>S3', 'R>S4'))).toEqual({
      R: [0, 250],
      S0: [600, 0],
      S2: [600, 250],
      S4: [600, 500],
      S1: [900, 125],
      S3: [900, 375],
    });
  });

  it('stacks components 400 below the previous top edge of the lowest node', () => {
    const edges = wires('A>B', 'B>C', 'D>B', 'X>Y');
    const result = computeHarnessLayout(nodesOf(edges), edges);
    expect(positions(result)).toEqual({
      A: [0, 0],
      D: [0, 250],
      B: [600, 125],
      C: [1200, 125],
      X: [0, 650],
      Y: [600, 650],
    });
    expect(result.map((n) => n.id)).toEqual(['A', 'B', 'C', 'D', 'X', 'Y']);
  });

  it('lays a cycle out by its depth-first tree: A, B, C in layers 0, 1, 2', () => {
    expect(layout(wires('A>B', 'B>C', 'C>A', 'A>C'))).toEqual({ A: [0, 0], B: [600, 0], C: [1200, 0] });
  });

  it('puts nodes without wires after the larger components, 400 apart at x 0', () => {
    expect(layout(wires('A>B'), 'L1', 'L2')).toEqual({ A: [0, 0], B: [600, 0], L1: [0, 400], L2: [0, 800] });
  });

  it('lets a tall expanded lowest node reach into the next component', () => {
    const edges = wires('X>Y');
    const nodes = [...nodesOf(edges), node('T', 12, true), node('L')]; // T is 100 + 32 × 12 = 484 tall
    expect(positions(computeHarnessLayout(nodes, edges))).toEqual({
      X: [0, 0],
      Y: [600, 0],
      T: [0, 400],
      L: [0, 800], // above T's bottom edge at 884
    });
  });

  it('keeps every other field, including ones the canvas added, and gives [] for no nodes', () => {
    const edges = wires('A>B');
    const nodes = nodesOf(edges).map((n) => ({ ...n, measured: { width: 10, height: 20 }, selected: true }));
    const [a] = computeHarnessLayout(nodes, edges);
    expect(a).toEqual({ ...nodes[0], position: { x: 0, y: 0 } });
    expect(nodes[0].position).toEqual({ x: 0, y: 0 }); // inputs untouched
    expect(computeHarnessLayout([], [])).toEqual([]);
  });

  it('puts the first component at y ≥ 0 and each component top at its running offset', () => {
    const edges = wires('A>B', 'A>C', 'A>D', 'A>E', 'A>F', 'B>G', 'X>Y', 'X>Z', 'P>Q');
    const result = computeHarnessLayout(nodesOf(edges), edges);
    const tops = ['A', 'X', 'P'].map((root) => {
      const members = findConnectedComponents(result, edges).find((c) => c.some((n) => n.id === root))!;
      return Math.min(...members.map((n) => n.position.y));
    });
    expect(tops[0]).toBe(0);
    expect(tops[1]).toBe(500 + 400); // first component's lowest top edge at 500
    expect(tops[2]).toBe(tops[1] + 250 + 400);
  });
});

describe('cycles and jumpers', () => {
  it.each([
    ['two wires in opposite directions', wires('A>B', 'B>A'), { A: [0, 0], B: [600, 0] }],
    ['a jumper on the only source', wires('J1>J1', 'J1>J2'), { J1: [0, 0], J2: [600, 0] }],
    ['a lone node with a jumper', wires('J1>J1'), { J1: [0, 0] }],
    ['a jumper on a middle node', wires('A>B', 'B>B', 'B>C'), { A: [0, 0], B: [600, 0], C: [1200, 0] }],
  ])('%s', (_, edges, expected) => {
    expect(layout(edges)).toEqual(expected);
  });

  it('one reversed row moves no connector to another layer', () => {
    const tree: string[] = [];
    for (let c = 0; c < 10; c++) {
      tree.push(`R>C${c}`);
      for (let d = 0; d < 5; d++) tree.push(`C${c}>D${c}_${d}`);
    }
    const acyclic = wires(...tree);
    const reversed = wires(...tree, 'D3_2>R', 'D7_0>D7_0');
    const xs = (edges: WireEdge[]) =>
      Object.fromEntries(computeHarnessLayout(nodesOf(acyclic), edges).map((n) => [n.id, n.position.x]));
    expect(xs(reversed)).toEqual(xs(acyclic));
    expect(Math.max(...Object.values(xs(reversed)))).toBe(1200 + 300);
  });
});

// ---- the layout rule as written (no cycle handling), for acyclic graphs ----
function referenceComponentLayout(nodes: HarnessNode[], edges: WireEdge[]): Record<string, [number, number]> {
  const n = nodes.length;
  const ids = nodes.map((x) => x.id);
  const outs = new Map(ids.map((id) => [id, [] as string[]]));
  const ins = new Map(ids.map((id) => [id, [] as string[]]));
  for (const e of edges) {
    if (!outs.has(e.source) || !outs.has(e.target)) continue;
    if (!outs.get(e.source)!.includes(e.target)) outs.get(e.source)!.push(e.target);
    if (!ins.get(e.target)!.includes(e.source)) ins.get(e.target)!.push(e.source);
  }
  let roots = ids.filter((id) => ins.get(id)!.length === 0);
  if (roots.length === 0) roots = [ids.reduce((best, id) => (outs.get(id)!.length > outs.get(best)!.length ? id : best))];
  const layer = new Map<string, number>();
  const listing: string[] = [];
  const queue: [string, number][] = [];
  for (const r of roots) {
    layer.set(r, 0);
    listing.push(r);
    queue.push([r, 0]);
  }
  let counter = 0;
  while (queue.length > 0) {
    if (++counter > n * n) break;
    const [id, d] = queue.shift()!;
    for (const m of outs.get(id)!) {
      if (d + 1 < n && (!layer.has(m) || layer.get(m)! < d + 1)) {
        if (!layer.has(m)) listing.push(m);
        layer.set(m, d + 1);
        queue.push([m, d + 1]);
      }
    }
  }
  for (const id of ids) if (!layer.has(id)) (layer.set(id, 0), listing.push(id));
  const count = Math.max(...layer.values()) + 1;
  const layers: string[][] = Array.from({ length: count }, () => []);
  for (const id of listing) layers[layer.get(id)!].push(id);
  for (let sweep = 0; sweep < 3; sweep++) {
    for (let k = 1; k < count; k++) {
      const prev = layers[k - 1];
      const keyed = layers[k].map((id, p) => {
        const parents = ins.get(id)!.filter((q) => layer.get(q) === k - 1).map((q) => prev.indexOf(q));
        return { id, key: parents.length ? parents.reduce((a, b) => a + b, 0) / parents.length : p };
      });
      keyed.sort((a, b) => a.key - b.key);
      layers[k] = keyed.map((e) => e.id);
    }
  }
  const height = (id: string) => {
    const x = nodes.find((q) => q.id === id)!;
    return x.data.expanded ? 100 + 32 * x.data.pins.length : 100;
  };
  const result: Record<string, [number, number]> = {};
  const column = (members: string[], x: number) => {
    const total = members.reduce((s, id) => s + height(id), 0) + 150 * (members.length - 1);
    let y = 300 - total / 2;
    for (const id of members) {
      result[id] = [x, y];
      y += height(id) + 150;
    }
  };
  layers.forEach((members, k) => {
    if (members.length <= 4) column(members, 600 * k);
    else {
      column(members.filter((_, p) => p % 2 === 0), 600 * k);
      column(members.filter((_, p) => p % 2 === 1), 600 * k + 300);
    }
  });
  return result;
}

describe('acyclic graphs', () => {
  it('give exactly the coordinates of the rule as written', () => {
    const random = seededRandom(7);
    for (let trial = 0; trial < 40; trial++) {
      const n = 3 + Math.floor(random() * 40);
      const nodes = Array.from({ length: n }, (_, i) => node(`N${i}`, Math.floor(random() * 6), random() < 0.3));
      // Wires only from a lower to a higher index (in a shuffled naming), so no cycle.
      const rank = nodes.map((_, i) => i).sort(() => random() - 0.5);
      const pairs: string[] = [];
      for (let w = 0; w < n * 2; w++) {
        const a = Math.floor(random() * n);
        const b = Math.floor(random() * n);
        if (rank[a] < rank[b]) pairs.push(`N${a}>N${b}`);
      }
      const edges = wires(...pairs);
      const component = findConnectedComponents(nodes, edges)[0];
      const inside = new Set(component.map((x) => x.id));
      const own = edges.filter((e) => inside.has(e.source) && inside.has(e.target));
      expect(positions(layoutComponentLayered(component, own))).toEqual(referenceComponentLayout(component, own));
    }
  });
});

describe('findConnectedComponents', () => {
  it('takes wires as undirected, visits breadth first, and skips wires to unknown nodes', () => {
    const edges = wires('C>A', 'A>B', 'D>E', 'E>GHOST');
    const components = findConnectedComponents(nodesOf(edges).filter((n) => n.id !== 'GHOST'), edges);
    expect(components.map((c) => c.map((n) => n.id))).toEqual([['C', 'A', 'B'], ['D', 'E']]);
  });
});

describe('components with cycles', () => {
  // A hub R feeds C1..C8 and a chain C1 > C2 > ... > C8 runs back to R: longest-path
  // layers would follow the chain 9 deep, the breadth-first distance from R is 1.
  const chain = Array.from({ length: 7 }, (_, i) => `C${i + 1}>C${i + 2}`);
  const hub = Array.from({ length: 8 }, (_, i) => `R>C${i + 1}`);
  const ring = wires(...hub, ...chain, 'C8>R');

  it('draw a ring of eight fed from its hub in two layers, the second in three columns', () => {
    expect(layout(ring)).toEqual({
      R: [0, 250],
      C1: [600, 0],
      C4: [600, 250],
      C7: [600, 500],
      C2: [900, 0],
      C5: [900, 250],
      C8: [900, 500],
      C3: [1200, 125],
      C6: [1200, 375],
    });
  });

  it.each([
    ['the ring', 2, ring],
    ['the same ring without the wire that closes it (acyclic: one layer per link)', 9, wires(...hub, ...chain)],
    ['wires listed both ways along a chain from a source: still a chain', 5, wires('S>A', 'A>B', 'B>A', 'B>C', 'C>B', 'C>D', 'D>C')],
    ['a cycle only one layer deeper than breadth first keeps its depth-first layers', 3, wires('A>B', 'B>C', 'C>A', 'A>C')],
    ['a hub with every wire listed both ways', 2, wires(...hub, ...hub.map((p) => p.split('>').reverse().join('>')))],
  ])('%s: %i layers', (_, layers, edges) => {
    expect(countLayers(nodesOf(edges), edges)).toBe(layers);
  });

  // Seeded harnesses shaped like real ones (both directions, splices, jumpers): the
  // layers follow the breadth-first depth from the roots (3, 4, 5 and 5 levels), where
  // the depth-first rule gave 44, 95, 420 and more.
  it.each([
    [60, 400, 42, 3],
    [150, 1000, 42, 4],
    [800, 5000, 42, 5],
    [300, 1500, 3, 5],
  ])('a generated harness of %i connectors and %i wires (seed %i) in %i layers, screen-shaped, without overlaps', (connectors, count, seed, layers) => {
    const { nodes, edges } = generatedHarness(connectors, count, seed);
    const [largest] = findConnectedComponents(nodes, edges);
    expect(countLayers(largest, edges)).toBe(layers);
    const laidOut = computeHarnessLayout(nodes, edges);
    expect(overlaps(laidOut)).toEqual([]);
    const aspect = drawingAspect(laidOut);
    expect(aspect).toBeGreaterThan(1.2);
    expect(aspect).toBeLessThan(2.8);
  });

  it('given nodes of two components, put the ones out of the roots\' reach in layer 0, apart', () => {
    const edges = [...ring, ...wires('X>Y', 'Y>X')];
    const placed = positions(layoutComponentLayered(nodesOf(edges), edges));
    expect([placed.R[0], placed.X[0], placed.Y[0]]).toEqual([0, 0, 0]);
    expect(overlaps(layoutComponentLayered(nodesOf(edges), edges))).toEqual([]);
  });

  it('keep tall expanded cards apart and give the same drawing on every run and on its own result', () => {
    const { nodes, edges } = generatedHarness(120, 700, 9);
    const mixed = nodes.map((n, i) => (i % 4 === 0 ? { ...n, data: { ...n.data, expanded: true } } : n));
    const first = computeHarnessLayout(mixed, edges);
    expect(overlaps(first)).toEqual([]);
    expect(computeHarnessLayout(mixed, edges)).toEqual(first);
    expect(positions(computeHarnessLayout(first, edges))).toEqual(positions(first));
  });
});

function generatedHarness(connectors: number, count: number, seed: number) {
  const rows = generateNetlist({ connectors, wires: count, seed });
  return buildHarnessGraph(rows, { viewerMode: false, columnMapping: {}, rawHeaders: [], remembered: new Map() });
}

/** Pairs of cards whose boxes (the widest card by the layout's heights) overlap. */
function overlaps(nodes: readonly HarnessNode[]): string[] {
  const found: string[] = [];
  for (let i = 0; i < nodes.length; i++) {
    const a = nodes[i];
    for (let j = i + 1; j < nodes.length; j++) {
      const b = nodes[j];
      const apart =
        a.position.x + CARD_WIDTH <= b.position.x || b.position.x + CARD_WIDTH <= a.position.x ||
        a.position.y + layoutHeight(a) <= b.position.y || b.position.y + layoutHeight(b) <= a.position.y;
      if (!apart) found.push(`${a.id}/${b.id}`);
    }
  }
  return found;
}

function drawingAspect(nodes: readonly HarnessNode[]): number {
  const xs = nodes.map((n) => n.position.x);
  const tops = nodes.map((n) => n.position.y);
  const bottoms = nodes.map((n) => n.position.y + layoutHeight(n));
  return (Math.max(...xs) + CARD_WIDTH - Math.min(...xs)) / (Math.max(...bottoms) - Math.min(...tops));
}
