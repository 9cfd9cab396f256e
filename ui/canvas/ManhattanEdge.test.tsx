// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { Position, ReactFlowProvider, type EdgeProps } from '@xyflow/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { WireEdge, WireEdgeData } from '../stores/records';
import { ManhattanEdge } from './ManhattanEdge';
import { node } from './testGraph';

// Target B has the jog −12; a parallel offset of 12 makes the wire's offset 0.
const DATA: WireEdgeData = { signal: {}, parallelOffset: 12, color: 'RD', gauge: 20 };

function props(over: Partial<EdgeProps<WireEdge>> = {}): EdgeProps<WireEdge> {
  return {
    id: 'W1',
    source: 'A',
    target: 'B',
    sourceX: 0,
    sourceY: 0,
    targetX: 1000,
    targetY: 500,
    sourcePosition: Position.Right,
    targetPosition: Position.Left,
    data: DATA,
    selected: false,
    animated: false,
    selectable: true,
    deletable: true,
    type: 'manhattan',
    ...over,
  } as EdgeProps<WireEdge>;
}

function draw(p: EdgeProps<WireEdge>) {
  const tree = (q: EdgeProps<WireEdge>) => (
    <ReactFlowProvider>
      <svg>
        <ManhattanEdge {...q} />
      </svg>
    </ReactFlowProvider>
  );
  const view = render(tree(p));
  return { ...view, redraw: (q: EdgeProps<WireEdge>) => view.rerender(tree(q)) };
}

const wirePath = () => document.querySelector('path.react-flow__edge-path') as SVGPathElement;
const runX = () => Number(wirePath().getAttribute('d')!.split(' ')[4]);
const sweep = () => act(() => useHarnessStore.getState().triggerCleanUpRouting());

beforeEach(() => {
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  useAppStore.setState(useAppStore.getInitialState(), true);
  // an obstacle in the middle of the wire's run: 500, 520, 480, 540, 460 and 560 are blocked
  const obstacle = { ...node('X', { x: 480, y: 200 }), measured: { width: 150, height: 50 } };
  useHarnessStore.setState({ nodes: [node('A'), node('B', { x: 1000, y: 480 }), obstacle] });
});
afterEach(cleanup);

describe('path and Clean Up Routing', () => {
  it('draws three segments through the default run', () => {
    draw(props());
    expect(wirePath().getAttribute('d')).toBe('M 0 0 L 500 0 L 500 500 L 1000 500');
  });

  it('a sweep routes; a moved end drops the run until the next sweep', () => {
    const { redraw } = draw(props());
    sweep();
    expect(runX()).toBe(440);
    redraw(props({ sourceY: 10 }));
    expect(runX()).toBe(500);
    sweep();
    expect(runX()).toBe(440);
  });

  it('moving a third node keeps the run until the next sweep', () => {
    draw(props());
    sweep();
    act(() =>
      useHarnessStore.setState((s) => ({
        nodes: s.nodes.map((n) => (n.id === 'X' ? { ...n, position: { x: 300, y: 200 } } : n)),
      })),
    );
    expect(runX()).toBe(440);
    sweep();
    expect(runX()).toBe(500);
  });

  it('a wire first drawn after a sweep routes itself at once', () => {
    sweep();
    draw(props());
    expect(runX()).toBe(440);
  });

  it('a wire that becomes a trunk, and back, routes afresh instead of keeping its run', () => {
    const { redraw } = draw(props());
    sweep();
    expect(runX()).toBe(440);
    const trunkData = { ...DATA, parallelOffset: 0, isSingleLineMerged: true, mergedCount: 2 };
    redraw(props({ data: trunkData }));
    // the trunk's own offset is its jog alone (−12): 488 … 448 is its first clear run
    expect(runX()).toBe(448);
    redraw(props());
    expect(runX()).toBe(440);
  });

  it('without any sweep a trunk and its wire keep their default runs', () => {
    const { redraw } = draw(props());
    redraw(props({ data: { ...DATA, parallelOffset: 0, isSingleLineMerged: true, mergedCount: 1 } }));
    expect(runX()).toBe(488);
  });
});

describe('stroke, width, underlay and dimming', () => {
  const styleOf = (el: Element) => (el as SVGElement).style;

  it.each([
    ['colour from the table, gauge 20', {}, {}, '#ef4444', '3'],
    ['gauge held as the number 18', { data: { ...DATA, gauge: 18 } }, {}, '#ef4444', '4'],
    ['selected', { selected: true }, {}, '#3b82f6', '3'],
    ['hovered and selected', { selected: true }, { hoveredEdgeId: 'W1' }, '#d96f2d', '4'],
    ['trunk', { data: { ...DATA, isSingleLineMerged: true, mergedCount: 3 } }, {}, '#000000', '4'],
  ])('%s', (_name, over, state, stroke, width) => {
    useHarnessStore.setState(state);
    draw(props(over));
    expect(styleOf(wirePath()).stroke).toBe(stroke);
    expect(styleOf(wirePath()).strokeWidth).toBe(width);
    expect(styleOf(wirePath()).transition).toBe('all 0.4s ease-in-out');
  });

  it('"WH" draws a black underlay two wider, with the same opacity', () => {
    useHarnessStore.setState({ activeFilters: [] });
    draw(props({ data: { ...DATA, color: 'WH', signal: { type: 'CAN' } } }));
    const underlay = document.querySelector('path:not(.react-flow__edge-path):not(.react-flow__edge-interaction)')!;
    expect(underlay.getAttribute('stroke')).toBe('#000000');
    expect(underlay.getAttribute('stroke-width')).toBe('5');
    expect(styleOf(underlay).strokeOpacity).toBe('0.14');
    expect(styleOf(wirePath()).strokeOpacity).toBe('0.14');
  });

  it('hover isolation marks the hovered wire and leaves the dimming of the others to the stylesheet', () => {
    const { redraw } = draw(props());
    expect(wirePath().classList.contains('quarnel-wire')).toBe(true);
    act(() => useHarnessStore.getState().setHoveredEdgeId('W1'));
    expect(wirePath().classList.contains('quarnel-wire-hovered')).toBe(true);
    act(() => useHarnessStore.getState().setHoveredEdgeId('W2'));
    redraw(props());
    expect(wirePath().classList.contains('quarnel-wire-hovered')).toBe(false);
    expect(styleOf(wirePath()).strokeOpacity).toBe('1');
  });

  it('in the dark theme a blank colour and a trunk are light grey', () => {
    useAppStore.setState({ theme: 'dark' });
    const { redraw } = draw(props({ data: { ...DATA, color: '' } }));
    expect(styleOf(wirePath()).stroke).toBe('#e5e7eb');
    redraw(props({ data: { ...DATA, isSingleLineMerged: true, mergedCount: 1 } }));
    expect(styleOf(wirePath()).stroke).toBe('#e5e7eb');
  });
});
