import { describe, expect, it } from 'vitest';
import { isNodeDimmed, isWireDimmed, pinDimMask, pinLabels, type DimmingView } from './dimming';
import { node, wire } from './testGraph';
import type { RawValue } from '../records/types';

function view(partial: Partial<DimmingView>): DimmingView {
  return { nodes: [], edges: [], searchQuery: '', activeFilters: [], ...partial };
}

const pwr = { signal: { type: 'POWER' as RawValue } };
const can = { signal: { type: 'CAN' as RawValue } };

describe('node dimming', () => {
  const nodes = [node('J1'), node('J2', { partNumber: 'PN-77' }), node('J3'), node('LONE')];

  it.each<[string, Partial<DimmingView>, Record<string, boolean>]>([
    [
      'filter: every wire of a type that is not active',
      { edges: [wire('W1', 'J1', 'J2', pwr), wire('W2', 'J2', 'J3', can)], activeFilters: ['CAN'] },
      { J1: true, J2: false, J3: false, LONE: false },
    ],
    [
      'filter: a wire without a signal type keeps its ends bright',
      { edges: [wire('W1', 'J1', 'J2', pwr), wire('W2', 'J1', 'J2')], activeFilters: [] },
      { J1: false, J2: false, J3: false },
    ],
    [
      'filter compares kind and value',
      { edges: [wire('W1', 'J1', 'J2', { signal: { type: 5 } })], activeFilters: ['5'] },
      { J1: true, J2: true },
    ],
    [
      'search of blanks dims nothing',
      { edges: [wire('W1', 'J1', 'J2')], searchQuery: '   ' },
      { J1: false, J2: false, J3: false, LONE: false },
    ],
    [
      'search j1: J1 bright, its neighbour dim unless its own texts match',
      { edges: [wire('W1', 'J1', 'J2'), wire('W2', 'J2', 'J3')], searchQuery: ' j1 ' },
      { J1: false, J2: true, J3: true },
    ],
    [
      'search by part number, any case',
      { edges: [], searchQuery: 'pn-77' },
      { J1: true, J2: false, LONE: true },
    ],
    [
      "search by a wire's gauge number",
      { edges: [wire('W1', 'J1', 'J2', { gauge: 18 }), wire('W2', 'J3', 'LONE')], searchQuery: '18' },
      { J1: false, J2: false, J3: true, LONE: true },
    ],
  ])('%s', (_name, partial, expected) => {
    const v = view({ nodes, ...partial });
    for (const [id, dimmed] of Object.entries(expected)) expect(isNodeDimmed(v, id), id).toBe(dimmed);
  });

  it('selection of a node keeps it and its neighbours bright', () => {
    const edges = [wire('W1', 'J1', 'J2'), wire('W2', 'J2', 'J3')];
    const sel = [node('J1', { selected: true }), node('J2'), node('J3'), node('LONE')];
    const v = view({ nodes: sel, edges });
    expect(['J1', 'J2', 'J3', 'LONE'].map((id) => isNodeDimmed(v, id))).toEqual([false, false, true, true]);
  });

  it('selection of a wire keeps its two ends bright', () => {
    const edges = [wire('W1', 'J1', 'J2'), wire('W2', 'J2', 'J3', { selected: true })];
    const v = view({ nodes, edges });
    expect(['J1', 'J2', 'J3', 'LONE'].map((id) => isNodeDimmed(v, id))).toEqual([true, false, false, true]);
  });

  it('a selected node is still dimmed by the filter and the search', () => {
    const sel = [node('J1', { selected: true }), node('J2')];
    const edges = [wire('W1', 'J1', 'J2', pwr)];
    expect(isNodeDimmed(view({ nodes: sel, edges, activeFilters: [] }), 'J1')).toBe(true);
    expect(isNodeDimmed(view({ nodes: sel, edges, searchQuery: 'zzz' }), 'J1')).toBe(true);
  });
});

describe('pin rows', () => {
  const j1 = node('J1', { pins: ['1', '2', '3', '4'], partNumber: 'ABC-1', expanded: true });
  const edges = [
    wire('W1', 'J1', 'J2', { sourceHandle: '1', ...pwr }),
    wire('W5', 'J2', 'J1', { targetHandle: '2', ...can }),
    wire('W3', 'J1', 'J3', { sourceHandle: '3', signal: {} }),
    wire('W4', 'J1', 'J3', { sourceHandle: '3', signal: { name: 'CAN_H' } }),
  ];
  const nodes = [j1, node('J2'), node('J3')];

  it.each<[string, Partial<DimmingView>, string]>([
    ['filter dims pins whose wires all fail; a pin without wires never', { activeFilters: ['CAN'] }, '1000'],
    ['search by part number keeps every row', { activeFilters: ['CAN', 'POWER'], searchQuery: 'abc' }, '0000'],
    ['search by one wire id keeps only its pin', { activeFilters: ['CAN', 'POWER'], searchQuery: 'w5' }, '1011'],
    ['no query, all types active', { activeFilters: ['CAN', 'POWER'] }, '0000'],
  ])('%s', (_name, partial, mask) => {
    expect(pinDimMask(view({ nodes, edges, ...partial }), j1)).toBe(mask);
  });

  it('labels take the signal name of the first wire at the pin only', () => {
    const labels = pinLabels(edges, 'J1', j1.data.pins!);
    expect(labels).toEqual(['1', '2', '3', '4']);
    const named = [wire('W9', 'J1', 'J2', { sourceHandle: '4', signal: { name: 'CAN_H' } }), ...edges];
    expect(pinLabels(named, 'J1', j1.data.pins!)).toEqual(['1', '2', '3', '4 - CAN_H']);
  });

  it('labels are the same array while wires and pins are unchanged', () => {
    expect(pinLabels(edges, 'J1', j1.data.pins!)).toBe(pinLabels(edges, 'J1', j1.data.pins!));
  });
});

describe('wire dimming', () => {
  const nodes = [node('J1', { description: 'Dash' }), node('J2'), node('J3'), node('J4')];
  const w1 = wire('W1', 'J1', 'J2', pwr);
  const w2 = wire('W2', 'J3', 'J4', { color: 'RD', signal: {} });

  it.each<[string, Partial<DimmingView>, string | null, [boolean, boolean]]>([
    ['filter by type', { activeFilters: [] }, null, [true, false]],
    ['search by source node id keeps the wire bright', { activeFilters: ['POWER'], searchQuery: 'j1' }, null, [false, true]],
    ['search by end node description', { activeFilters: ['POWER'], searchQuery: 'DASH' }, null, [false, true]],
    ['search by colour', { activeFilters: ['POWER'], searchQuery: 'rd' }, null, [true, false]],
    ['hover dims every other wire', { activeFilters: ['POWER'] }, 'W2', [true, false]],
  ])('%s', (_name, partial, hovered, expected) => {
    const v = view({ nodes, edges: [w1, w2], ...partial });
    expect([isWireDimmed(v, w1, hovered), isWireDimmed(v, w2, hovered)]).toEqual(expected);
  });

  it('selection: selected wires and the wires of selected nodes stay bright', () => {
    const sel = [node('J1'), node('J2'), node('J3', { selected: true }), node('J4')];
    const w3 = wire('W3', 'J1', 'J2', { selected: true });
    const edges = [w1, w2, w3];
    const v = view({ nodes: sel, edges, activeFilters: ['POWER'] });
    expect(edges.map((w) => isWireDimmed(v, w, null))).toEqual([true, false, false]);
  });

  it('a trunk is dimmed under another wire’s hover like any wire', () => {
    const trunk = { ...w1, data: { ...w1.data!, isSingleLineMerged: true, mergedCount: 3 } };
    expect(isWireDimmed(view({ nodes, edges: [w1], activeFilters: ['POWER'] }), trunk, 'W7')).toBe(true);
  });
});
