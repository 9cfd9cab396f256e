// @vitest-environment jsdom
import type { ReactFlowState } from '@xyflow/react';
import { describe, expect, it } from 'vitest';
import { endsMeasured, measuredSizesKey } from './measuredEnds';

function flowState(drawn: Record<string, [number, number]>, measured: Record<string, [number, number]>): ReactFlowState {
  const domNode = document.createElement('div');
  for (const [id, [w, h]] of Object.entries(drawn)) {
    const el = domNode.appendChild(document.createElement('div'));
    el.className = 'react-flow__node';
    el.dataset.id = id;
    Object.defineProperty(el, 'offsetWidth', { value: w });
    Object.defineProperty(el, 'offsetHeight', { value: h });
  }
  const nodeLookup = new Map(Object.entries(measured).map(([id, [width, height]]) => [id, { measured: { width, height } }]));
  return { domNode, nodeLookup } as unknown as ReactFlowState;
}

describe('end nodes measured as drawn', () => {
  it.each([
    ['both ends measured at their drawn size', { A: [200, 100], B: [180, 90] }, { A: [200, 100], B: [180, 90] }, true],
    ['an end drawn taller than measured (expanded, not yet measured)', { A: [200, 420], B: [180, 90] }, { A: [200, 100], B: [180, 90] }, false],
    ['an end not drawn yet counts as settled', { A: [200, 100] }, { A: [200, 100], B: [180, 90] }, true],
  ] as const)('%s: %s', (_name, drawn, measured, settled) => {
    expect(endsMeasured(flowState(drawn as never, measured as never), 'A', 'B')).toBe(settled);
  });

  it('the sizes key changes with either end measure', () => {
    const before = measuredSizesKey(flowState({}, { A: [200, 100], B: [1, 2] }), 'A', 'B');
    expect(measuredSizesKey(flowState({}, { A: [200, 420], B: [1, 2] }), 'A', 'B')).not.toBe(before);
  });
});
