import type { EdgeChange } from '@xyflow/react';
import { describe, expect, it } from 'vitest';
import type { WireEdge } from '../records/types';
import { wireClickChanges, wireSelectionChanges, wiresToDelete } from './wireSelection';
import { node, wire } from './testGraph';

const wires = [wire('W1', 'A', 'B', { selected: true }), wire('W2', 'B', 'C', { selected: false }), wire('W3', 'C', 'D')];
const selected = (changes: EdgeChange<WireEdge>[]) =>
  changes.map((c) => (c.type === 'select' ? `${c.id}:${c.selected}` : c.type === 'remove' ? `${c.id}:remove` : c.type));

describe('wire selection by the library rules', () => {
  it('selects exactly the given wires and leaves a never-selected wire untouched', () => {
    expect(selected(wireSelectionChanges(wires, new Set(['W3'])))).toEqual(['W1:false', 'W3:true']);
    expect(selected(wireSelectionChanges(wires, new Set()))).toEqual(['W1:false']);
  });

  it.each([
    ['a click selects the wire alone and deselects the nodes', 'W2', 'toggle', false, ['W1:false', 'W2:true'], true],
    ['with the multi-selection key a click adds the wire', 'W2', 'toggle', true, ['W2:true'], false],
    ['with the multi-selection key a click on a selected wire removes it', 'W1', 'toggle', true, ['W1:false'], false],
    ['a click on the one selected wire keeps it', 'W1', 'toggle', false, [], true],
    ['Escape on a wire deselects it and the nodes', 'W1', 'unselect', false, ['W1:false'], true],
    ['Escape on a wire not selected changes no wire', 'W2', 'unselect', false, [], true],
    ['Enter on a selected wire with the multi key keeps it', 'W1', 'select', true, ['W1:true'], false],
  ] as const)('%s', (_name, id, click, multi, changes, deselectNodes) => {
    const result = wireClickChanges(wires, wires.find((w) => w.id === id)!, click, multi);
    expect(selected(result.edges)).toEqual(changes);
    expect(result.deselectNodes).toBe(deselectNodes);
  });

  it('the delete key removes the selected wires and the drawn wires at a selected node', () => {
    const nodes = [node('A'), node('B'), node('C', { selected: true }), node('D')];
    expect(selected(wiresToDelete(wires, nodes))).toEqual(['W1:remove', 'W2:remove', 'W3:remove']);
    expect(selected(wiresToDelete(wires, [node('A')]))).toEqual(['W1:remove']);
    expect(wiresToDelete([wire('W4', 'A', 'B')], [node('A')])).toEqual([]);
  });
});
