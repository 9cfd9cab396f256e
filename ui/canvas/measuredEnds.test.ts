// @vitest-environment jsdom
import type { ReactFlowState } from '@xyflow/react';
import { describe, expect, it } from 'vitest';
import type { HarnessNode, WireEdge } from '../records/types';
import { endsMeasured } from './measuredEnds';
import { node } from './testGraph';

const A = node('A');
const B = node('B');
const A_EXPANDED: HarnessNode = { ...A, data: { ...A.data, expanded: true } };

type Held = { record: HarnessNode; measured: [number, number] };

function flowState(drawn: Record<string, [number, number]>, held: Record<string, Held>): ReactFlowState<HarnessNode, WireEdge> {
  const domNode = document.createElement('div');
  for (const [id, [w, h]] of Object.entries(drawn)) {
    const el = domNode.appendChild(document.createElement('div'));
    el.className = 'react-flow__node';
    el.dataset.id = id;
    Object.defineProperty(el, 'offsetWidth', { value: w });
    Object.defineProperty(el, 'offsetHeight', { value: h });
  }
  const nodeLookup = new Map(
    Object.entries(held).map(([id, { record, measured: [width, height] }]) => [
      id,
      { measured: { width, height }, internals: { userNode: record } },
    ]),
  );
  return { domNode, nodeLookup } as unknown as ReactFlowState<HarnessNode, WireEdge>;
}

describe('end nodes drawn and measured in their current form', () => {
  const current = (...nodes: HarnessNode[]) => new Map(nodes.map((n) => [n.id, n]));
  it.each<[string, Record<string, [number, number]>, Record<string, Held>, Map<string, HarnessNode>, boolean]>([
    ['both ends held, drawn and measured', { A: [200, 100], B: [180, 90] }, { A: { record: A, measured: [200, 100] }, B: { record: B, measured: [180, 90] } }, current(A, B), true],
    // The store expanded A; the library still holds and draws the collapsed record at its old, equal size.
    ['the library still holds an end\'s earlier record', { A: [200, 100], B: [180, 90] }, { A: { record: A, measured: [200, 100] }, B: { record: B, measured: [180, 90] } }, current(A_EXPANDED, B), false],
    ['an end drawn taller than measured (taken, not yet measured)', { A: [200, 420], B: [180, 90] }, { A: { record: A_EXPANDED, measured: [200, 100] }, B: { record: B, measured: [180, 90] } }, current(A_EXPANDED, B), false],
    ['the target end drawn wider than measured', { A: [200, 100], B: [240, 90] }, { A: { record: A, measured: [200, 100] }, B: { record: B, measured: [180, 90] } }, current(A, B), false],
    ['an end not drawn yet counts as settled', { A: [200, 100] }, { A: { record: A, measured: [200, 100] }, B: { record: B, measured: [180, 90] } }, current(A, B), true],
    ['an end the library does not hold counts as settled', { A: [200, 100] }, { A: { record: A, measured: [200, 100] } }, current(A, B), true],
  ])('%s', (_name, drawn, held, records, settled) => {
    expect(endsMeasured(flowState(drawn, held), 'A', 'B', records)).toBe(settled);
  });
});
