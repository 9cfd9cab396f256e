// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { ReactFlowProvider, type NodeProps } from '@xyflow/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { clearLocalMemory } from '../stores/localStore';
import type { HarnessNode } from '../records/types';
import { memoryStorage, useStorage } from '../stores/testStorage';
import { ConnectorNode } from './ConnectorNode';
import { iconUrl } from './iconImage';
import { node, wire } from './testGraph';

// Counted: every drawing of a card's content asks for its chevron's image.
vi.mock('./iconImage', async (original) => {
  const actual = await original<typeof import('./iconImage')>();
  return { ...actual, iconUrl: vi.fn(actual.iconUrl) };
});

function draw(id: string) {
  const n = useHarnessStore.getState().nodes.find((x) => x.id === id)!;
  const props = { id, data: n.data, selected: n.selected ?? false, type: 'connector' } as NodeProps<HarnessNode>;
  return render(
    <ReactFlowProvider>
      <ConnectorNode {...props} />
    </ReactFlowProvider>,
  );
}

const card = () => document.querySelector<HTMLElement>('.rounded-lg.border-2')!;
const handleIds = (side: 'left' | 'right') =>
  [...document.querySelectorAll(`[data-handlepos="${side}"]`)].map((h) => h.getAttribute('data-handleid'));

beforeEach(() => {
  useStorage(memoryStorage());
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  useAppStore.setState(useAppStore.getInitialState(), true);
});
afterEach(() => {
  cleanup();
  clearLocalMemory();
});

describe('card forms', () => {
  it('a node without pins is a splice point with the points in and out', () => {
    useHarnessStore.setState({ nodes: [node('SP1', { partNumber: '', description: 'SPLICE' })] });
    draw('SP1');
    expect(screen.getByText('SPLICE POINT')).toBeTruthy();
    expect(screen.getByText('SPLICE')).toBeTruthy();
    expect([handleIds('left'), handleIds('right')]).toEqual([['in'], ['out']]);
  });

  it('collapsed: the pin count, at rest one invisible point on each side (the first pin’s) where all pins’ points sit', () => {
    useHarnessStore.setState({ nodes: [node('J1', { pins: ['1', '2'], partNumber: 'PN-1' })] });
    draw('J1');
    expect(screen.getByText('2 Pins Grouped')).toBeTruthy();
    expect(screen.getByTitle('Expand Pins')).toBeTruthy();
    expect(screen.getByText('PN-1')).toBeTruthy();
    expect([handleIds('left'), handleIds('right')]).toEqual([['1'], ['1']]);
    expect(document.querySelectorAll('.quarnel-point-stack')).toHaveLength(2);
  });

  it('expanded: a row per pin labelled by the first wire’s signal name only', () => {
    useHarnessStore.setState({
      nodes: [node('J1', { pins: ['3', '4'], expanded: true })],
      edges: [
        wire('W1', 'J1', 'J2', { sourceHandle: '3' }),
        wire('W2', 'J1', 'J2', { sourceHandle: '3', signal: { name: 'CAN_H' } }),
        wire('W3', 'J9', 'J1', { targetHandle: '4', signal: { name: 'GND' } }),
      ],
    });
    draw('J1');
    expect(screen.getByText('3').getAttribute('title')).toBe('3');
    expect(screen.getByTitle('4 - GND')).toBeTruthy();
    expect(screen.getByTitle('Collapse Pins')).toBeTruthy();
    expect([handleIds('left'), handleIds('right')]).toEqual([['3', '4'], ['3', '4']]);
  });
});

describe('dimming', () => {
  it('dims the card by the filter and dims pin rows whose wires all fail', () => {
    useHarnessStore.setState({
      nodes: [node('J1', { pins: ['1', '2', '3'], expanded: true }), node('J2')],
      edges: [
        wire('W1', 'J1', 'J2', { sourceHandle: '1', signal: { type: 'CAN' } }),
        wire('W2', 'J1', 'J2', { sourceHandle: '2', signal: { type: 'POWER' } }),
      ],
      activeFilters: ['POWER'],
    });
    draw('J1');
    // The stylesheet's fades read these (connectorNode.css).
    const cardOpacity = () => card().style.getPropertyValue('--quarnel-card-opacity') || '1';
    const rowOpacity = (pin: string) => {
      const style = screen.getByTitle(pin).parentElement!.style;
      return [style.getPropertyValue('--quarnel-pin-rest') || '1', style.getPropertyValue('--quarnel-pin-hover') || '1'];
    };
    expect(cardOpacity()).toBe('1');
    expect(rowOpacity('1')).toEqual(['0.22', '0.5']);
    expect(rowOpacity('2')).toEqual(['1', '1']);
    expect(rowOpacity('3')).toEqual(['1', '1']);
    act(() => useHarnessStore.getState().setActiveFilters([]));
    expect(cardOpacity()).toBe('0.14');
  });

  it('a change of dimming draws the card again, not its content', () => {
    useHarnessStore.setState({
      nodes: [node('J1', { pins: ['1', '2'] }), node('J2')],
      edges: [wire('W1', 'J1', 'J2', { sourceHandle: '1', signal: { type: 'CAN' } })],
      activeFilters: ['CAN'],
    });
    draw('J1');
    const drawings = vi.mocked(iconUrl).mock.calls.length;
    act(() => useHarnessStore.getState().setActiveFilters([]));
    act(() => useHarnessStore.getState().setSearchQuery('nothing'));
    expect(card().style.getPropertyValue('--quarnel-card-opacity')).toBe('0.14');
    expect(vi.mocked(iconUrl).mock.calls.length).toBe(drawings);
  });
});

describe('expand and collapse buttons', () => {
  it('each click records one undo step; undo restores the earlier form', () => {
    useHarnessStore.setState({ nodes: [node('J1', { pins: ['1'] }), node('J2', { pins: ['A'] })] });
    const view = draw('J1');
    fireEvent.click(screen.getByTitle('Expand Pins'));
    const s = useHarnessStore.getState();
    expect(s.pastLayouts).toHaveLength(1);
    expect(s.nodes[0].data.expanded).toBe(true);
    view.unmount();
    act(() => useHarnessStore.getState().undo());
    expect(useHarnessStore.getState().nodes[0].data.expanded).toBe(false);
  });
});
