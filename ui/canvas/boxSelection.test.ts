// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { boxSelectChanges, canStartBox, isClickBox, nodeSelectionBox, selectionBoxRect } from './boxSelection';

describe('box hit test', () => {
  const at = (id: string, x: number, y: number, measured?: { width?: number; height?: number }) => ({
    id,
    position: { x, y },
    measured,
  });

  it.each([
    ['unmeasured node counts as 240 by 160', at('N', 0, 0), { x: 240, y: 160, width: 10, height: 10 }, true],
    ['zero measure counts as missing', at('N', 0, 0, { width: 0, height: 0 }), { x: 239, y: 159, width: 0, height: 0 }, true],
    ['one past the default box misses', at('N', 0, 0), { x: 241, y: 0, width: 10, height: 10 }, false],
    ['measured size wins over the default', at('N', 0, 0, { width: 100, height: 50 }), { x: 101, y: 0, width: 10, height: 10 }, false],
    ['edge touching the border selects', at('N', 100, 100, { width: 100, height: 50 }), { x: 0, y: 0, width: 100, height: 100 }, true],
    ['box inside the node selects', at('N', 0, 0), { x: 10, y: 10, width: 5, height: 5 }, true],
    ['empty space selects nothing', at('N', 0, 0), { x: 500, y: 500, width: 100, height: 100 }, false],
  ])('%s', (_name, n, area, selected) => {
    expect(boxSelectChanges([n], area)).toEqual([{ type: 'select', id: 'N', selected }]);
  });

  it('no area (a click) deselects every node', () => {
    expect(boxSelectChanges([at('A', 0, 0), at('B', 9, 9)], null).map((c) => c.selected)).toEqual([false, false]);
  });

  it('node box and drawn rectangle', () => {
    expect(nodeSelectionBox(at('N', 5, 6, { width: 7 }))).toEqual({ x: 5, y: 6, width: 7, height: 160 });
    expect(selectionBoxRect({ startX: 50, startY: 10, currentX: 20, currentY: 40 })).toEqual({ x: 20, y: 10, width: 30, height: 30 });
  });

  it.each([
    [{ startX: 0, startY: 0, currentX: 3, currentY: 3 }, true],
    [{ startX: 0, startY: 0, currentX: 3, currentY: 4 }, false],
  ])('%j is a click: %s', (box, click) => {
    expect(isClickBox(box)).toBe(click);
  });
});

describe('where a box may start', () => {
  document.body.innerHTML = `
    <div class="react-flow__pane" id="pane"></div>
    <div class="react-flow__node"><span id="in-node"></span></div>
    <svg><g class="react-flow__edge"><path id="on-wire"/></g></svg>
    <div class="react-flow__minimap"><svg><rect id="in-minimap"/></svg></div>
    <div class="react-flow__controls"><span id="in-controls"></span></div>
    <button><svg id="in-button"></svg></button>`;

  it.each([
    ['pane', true],
    ['in-node', false],
    ['on-wire', false],
    ['in-minimap', false],
    ['in-controls', false],
    ['in-button', false],
  ])('%s: %s', (id, allowed) => {
    expect(canStartBox(document.getElementById(id))).toBe(allowed);
  });
});
