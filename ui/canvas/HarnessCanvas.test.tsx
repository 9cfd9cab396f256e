// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { ReactFlowProvider, useReactFlow, useStoreApi, type ReactFlowInstance } from '@xyflow/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { clearLocalMemory } from '../stores/localStore';
import { memoryStorage, useStorage } from '../stores/testStorage';
import { FIT_VIEW_DELAY_MS } from './FitViewController';
import { HarnessCanvas } from './HarnessCanvas';
import { node, wire } from './testGraph';
import { NODE_SIZE, stubCanvas2d, stubFlowDom } from './testFlow';
import { shownWireDrawing } from './WireCanvas';

let flow: ReactFlowInstance;
let flowStore: ReturnType<typeof useStoreApi>;
function Grab() {
  flow = useReactFlow();
  flowStore = useStoreApi();
  return null;
}

async function mount() {
  const view = render(
    <ReactFlowProvider>
      <div style={{ width: 1000, height: 800 }}>
        <HarnessCanvas />
      </div>
      <Grab />
    </ReactFlowProvider>,
  );
  // measurements arrive in microtasks; the first fit then settles
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
  await act(async () => {
    await flow.setViewport({ x: 0, y: 0, zoom: 1 });
  });
  return view;
}

const wrapper = () => document.querySelector('.react-flow')!.parentElement!;
const pane = () => document.querySelector('.react-flow__pane')!;
const store = () => useHarnessStore.getState();
const drawnWires = () => shownWireDrawing()!.model();
const courseOf = (id: string) => drawnWires().find((w) => w.id === id)!.course;
/** A window point on the wire where no other wire lies (the view is at 0, 0, zoom 1). */
function wirePoint(id: string): { clientX: number; clientY: number } {
  const c = courseOf(id);
  for (let i = 0; i + 3 < c.length; i += 2) {
    for (let f = 0.1; f < 1; f += 0.1) {
      const clientX = c[i] + (c[i + 2] - c[i]) * f;
      const clientY = c[i + 1] + (c[i + 3] - c[i + 1]) * f;
      if (shownWireDrawing()!.wireAt(clientX, clientY)?.id === id) return { clientX, clientY };
    }
  }
  throw new Error(`no point of its own on ${id}`);
}
const EMPTY = { clientX: 990, clientY: 790 };
const hoverAt = (at: { clientX: number; clientY: number }) => fireEvent.mouseMove(pane(), at);
const clickWire = (id: string) => fireEvent.click(pane(), wirePoint(id));

beforeEach(() => {
  stubFlowDom();
  stubCanvas2d();
  useStorage(memoryStorage());
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  useAppStore.setState(useAppStore.getInitialState(), true);
  useAppStore.setState({ isGridSnapping: false });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  clearLocalMemory();
});

describe('keyboard undo and redo', () => {
  it.each([
    [{ key: 'z', ctrlKey: true }, 'undo'],
    [{ key: 'Z', ctrlKey: true, shiftKey: true }, 'undo'],
    [{ key: 'z', metaKey: true }, 'undo'],
    [{ key: 'y', ctrlKey: true }, 'redo'],
    [{ key: 'Y', metaKey: true }, 'redo'],
  ] as const)('%j calls %s and keeps the browser from acting', async (keys, action) => {
    const undo = vi.fn();
    const redo = vi.fn();
    useHarnessStore.setState({ undo, redo });
    await mount();
    const passed = fireEvent.keyDown(document.body, keys);
    expect(passed).toBe(false);
    expect(action === 'undo' ? undo : redo).toHaveBeenCalledTimes(1);
    expect(action === 'undo' ? redo : undo).not.toHaveBeenCalled();
  });

  it('other keys pass on, and the listener goes with the canvas', async () => {
    const undo = vi.fn();
    useHarnessStore.setState({ undo });
    const view = await mount();
    expect(fireEvent.keyDown(document.body, { key: 'z' })).toBe(true);
    expect(fireEvent.keyDown(document.body, { key: 's', ctrlKey: true })).toBe(true);
    view.unmount();
    fireEvent.keyDown(document.body, { key: 'z', ctrlKey: true });
    expect(undo).not.toHaveBeenCalled();
  });

  it('Ctrl+Z restores the layout before the last step, also from a text field', async () => {
    useHarnessStore.setState({ nodes: [node('A', { x: 0 })] });
    await mount();
    act(() => {
      store().saveHistory();
      store().onNodesChange([{ type: 'position', id: 'A', position: { x: 80, y: 0 } }]);
    });
    const input = document.body.appendChild(document.createElement('input'));
    input.focus();
    act(() => void fireEvent.keyDown(input, { key: 'z', ctrlKey: true }));
    expect(store().nodes[0].position.x).toBe(0);
  });
});

describe('lock', () => {
  it('stops drags only and names the action to come', async () => {
    useHarnessStore.setState({ nodes: [node('A')] });
    await mount();
    expect(document.querySelector('.react-flow__node')!.classList.contains('draggable')).toBe(true);
    fireEvent.click(screen.getByTitle('Lock Nodes'));
    expect(store().isNodesLocked).toBe(true);
    expect(screen.getByTitle('Unlock Nodes')).toBeTruthy();
    expect(document.querySelector('.react-flow__node')!.classList.contains('draggable')).toBe(false);
    expect(document.querySelector('.react-flow__node')!.classList.contains('selectable')).toBe(true);
    fireEvent.click(screen.getByTitle('Unlock Nodes'));
    expect(store().isNodesLocked).toBe(false);
  });
});

describe('right-button box selection', () => {
  const nodes = () => [node('A', { x: 0, y: 0 }), node('B', { x: 600, y: 0 }), node('C', { x: 250, y: 150 })];

  function drag(from: [number, number], to: [number, number], target: Element = pane()) {
    fireEvent.pointerDown(target, { button: 2, clientX: from[0], clientY: from[1] });
    fireEvent.pointerMove(pane(), { button: 2, clientX: to[0], clientY: to[1] });
    fireEvent.pointerUp(pane(), { button: 2, clientX: to[0], clientY: to[1] });
  }

  it('selects every node whose box meets the area, borders included', async () => {
    useHarnessStore.setState({ nodes: nodes() });
    await mount();
    fireEvent.pointerDown(pane(), { button: 2, clientX: 10, clientY: 10 });
    fireEvent.pointerMove(pane(), { button: 2, clientX: 250, clientY: 150 });
    const box = document.querySelector<HTMLElement>('.fixed.border-blue-500')!;
    expect([box.style.left, box.style.top, box.style.width, box.style.height]).toEqual(['10px', '10px', '240px', '140px']);
    fireEvent.pointerUp(pane(), { button: 2, clientX: 250, clientY: 150 });
    expect(store().nodes.map((n) => n.selected)).toEqual([true, false, true]);
    expect(document.querySelector('.fixed.border-blue-500')).toBeNull();
  });

  it('with grid snapping on, the corners snap to the 20-unit grid', async () => {
    useAppStore.setState({ isGridSnapping: true });
    useHarnessStore.setState({ nodes: [node('D', { x: 240, y: 100 }), node('E', { x: 260, y: 100 })] });
    await mount();
    // (235, 149) snaps to (240, 140): D's left edge is met, E stays out
    drag([5, 5], [235, 149]);
    expect(store().nodes.map((n) => n.selected)).toEqual([true, false]);
  });

  it('a click without moving deselects the nodes and keeps the wires', async () => {
    useHarnessStore.setState({
      nodes: nodes().map((n) => ({ ...n, selected: true })),
      edges: [wire('W1', 'A', 'B', { selected: true })],
    });
    await mount();
    drag([700, 700], [702, 702]);
    expect(store().nodes.map((n) => n.selected)).toEqual([false, false, false]);
    expect(store().edges[0].selected).toBe(true);
  });

  it('starts no box on a node or on the controls', async () => {
    useHarnessStore.setState({ nodes: nodes() });
    await mount();
    drag([5, 5], [900, 700], document.querySelector('.react-flow__node')!);
    drag([5, 5], [900, 700], screen.getByTitle('Lock Nodes'));
    expect(store().nodes.map((n) => n.selected)).toEqual([undefined, undefined, undefined]);
  });

  it('the wrapper opens no context menu', async () => {
    await mount();
    expect(fireEvent.contextMenu(pane())).toBe(false);
    expect(wrapper().contains(pane())).toBe(true);
  });
});

describe('a fit asked for before the library has measured the cards', () => {
  it('still brings its card to the centre after the first fit of the canvas', async () => {
    // A busy page: the search runs before the library has the cards' sizes.
    let sized = false;
    const size = (full: number, card: number) =>
      function (this: HTMLElement) {
        return this.classList.contains('react-flow__node') ? (sized ? card : 0) : full;
      };
    vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(size(1000, NODE_SIZE.width));
    vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(size(800, NODE_SIZE.height));
    // The pane's box, which an animated fit zooms about.
    const box = Element.prototype.getBoundingClientRect;
    vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
      return this.classList.contains('react-flow__renderer') ? new DOMRect(0, 0, 1000, 800) : box.call(this);
    });
    useHarnessStore.setState({ nodes: [node('J1'), node('J2', { x: 3000, y: 2000 })] });
    await mount();
    act(() => store().triggerFitView([{ id: 'J2' }]));
    await act(() => new Promise((resolve) => setTimeout(resolve, FIT_VIEW_DELAY_MS * 2)));

    sized = true;
    act(() => {
      const elements = [...document.querySelectorAll<HTMLDivElement>('.react-flow__node')];
      flowStore.getState().updateNodeInternals(new Map(elements.map((el) => [el.dataset.id!, { id: el.dataset.id!, nodeElement: el }])));
    });
    const centreOfJ2 = () => {
      const [x, y, zoom] = flowStore.getState().transform;
      return [Math.round(x + (3000 + NODE_SIZE.width / 2) * zoom), Math.round(y + (2000 + NODE_SIZE.height / 2) * zoom)];
    };
    // The animated fit ends there; the limit allows a busy machine.
    await waitFor(() => expect(centreOfJ2()).toEqual([500, 400]), { timeout: 60_000 });
  });
});

describe('connection points', () => {
  const side = (type: 'source' | 'target') => (type === 'source' ? 'right' : 'left');
  const pointIds = (type: 'source' | 'target') =>
    [...document.querySelectorAll(`.react-flow__handle[data-handlepos="${side(type)}"]`)].map((h) => h.getAttribute('data-handleid'));
  const measuredIds = (type: 'source' | 'target') =>
    (flowStore.getState().nodeLookup.get('J1')?.internals.handleBounds?.[type] ?? []).map((h) => h.id);
  const nextFrame = () => act(async () => void (await new Promise((resolve) => requestAnimationFrame(resolve))));

  const point = (pin: string, type: 'source' | 'target') =>
    document.querySelector(`[data-handleid="${pin}"][data-handlepos="${side(type)}"]`)!;
  // The library's point classes beside the class of its kind, which the library measures points by.
  const classesWith = (el: Element, ...more: string[]) => [...el.className.split(' '), ...more].sort();

  it.each([
    ['expanded', { pins: ['1', '2'], expanded: true }, ['1', '2'], ['1', '2']],
    ['collapsed: at rest one point on each side, the first pin’s, where all pins’ points sit', { pins: ['1', '2', '3'] }, ['1'], ['1', '2', '3']],
  ] as const)('%s: rest unmeasured, and turn into live handles under the pointer, measured', async (_name, data, resting, live) => {
    useHarnessStore.setState({ nodes: [node('J1', { ...data, pins: [...data.pins] })] });
    await mount();
    expect([pointIds('target'), pointIds('source')]).toEqual([resting, resting]);
    // At rest the wires place the points by rule: the library measures none of them.
    expect([measuredIds('target'), measuredIds('source')]).toEqual([[], []]);
    const restingPoint = point('1', 'target');
    const restingClasses = restingPoint.className;

    const card = document.querySelector('.react-flow__node .rounded-lg')!;
    fireEvent.pointerEnter(card);
    expect([pointIds('target'), pointIds('source')]).toEqual([live, live]);
    // A connection can start from any pin: the library knows every live point,
    // with no frame between (a drag may end on the move that entered the card).
    expect([measuredIds('target'), measuredIds('source')]).toEqual([live, live]);
    const livePoint = point('1', 'target');
    expect(livePoint).not.toBe(restingPoint);
    expect(livePoint.getAttribute('data-id')).toBe(restingPoint.getAttribute('data-id'));
    expect(classesWith(livePoint)).toEqual(classesWith({ className: restingClasses } as Element, 'target'));

    fireEvent.pointerLeave(card);
    await nextFrame();
    expect([pointIds('target'), measuredIds('target')]).toEqual([resting, []]);
  });
});

describe('single-line display and hover', () => {
  it('draws collapsed pairs as trunks, keeping hyphenated ids apart', async () => {
    useHarnessStore.setState({
      nodes: ['A', 'B-C', 'A-B', 'C'].map((id) => node(id)),
      edges: [wire('W1', 'A', 'B-C'), wire('W2', 'A-B', 'C'), wire('W3', 'C', 'A-B')],
      singleLineMode: true,
    });
    await mount();
    expect(drawnWires().map((w) => [w.id, w.trunk])).toEqual([['W1', true], ['W2', true]]);
  });

  it('hovering a trunk isolates it and shows its wire count beside the pointer', async () => {
    useHarnessStore.setState({
      nodes: [node('A'), node('B', { x: 600 })],
      edges: [wire('W1', 'A', 'B'), wire('W2', 'B', 'A')],
      singleLineMode: true,
    });
    await mount();
    const at = wirePoint('W1');
    hoverAt(at);
    expect(store().hoveredEdgeId).toBe('W1');
    expect((pane() as HTMLElement).style.cursor).toBe('pointer');
    const tip = screen.getByText('2 Wires');
    expect([tip.style.left, tip.style.top]).toEqual([`${at.clientX + 15}px`, `${at.clientY + 15}px`]);
    hoverAt({ ...at, clientX: at.clientX + 20 });
    expect([tip.style.left, tip.style.top]).toEqual([`${at.clientX + 35}px`, `${at.clientY + 15}px`]);
    hoverAt(EMPTY);
    expect(store().hoveredEdgeId).toBeNull();
    expect(screen.queryByText('2 Wires')).toBeNull();
    expect((pane() as HTMLElement).style.cursor).toBe('');
  });
});

describe('the hovered wire goes', () => {
  // W1 and W2 join collapsed A and B: one trunk under W1's id; W3 joins B to C.
  it.each<[string, string[], string | null, boolean]>([
    ['the hovered trunk loses its first wire', ['W1'], null, false],
    ['the hovered trunk loses its last wires', ['W1', 'W2'], null, false],
    ['another wire goes', ['W3'], 'W1', true],
  ])('%s: hover and tooltip end only when the wire is gone', async (_, removed, hovered, tooltip) => {
    useHarnessStore.setState({
      nodes: [node('A', { pins: ['1'] }), node('B', { x: 600, pins: ['1'] }), node('C', { x: 1200, pins: ['1'] })],
      edges: [wire('W1', 'A', 'B'), wire('W2', 'B', 'A'), wire('W3', 'B', 'C')],
      singleLineMode: true,
    });
    await mount();
    hoverAt(wirePoint('W1'));
    expect(screen.getByText('2 Wires')).toBeTruthy();
    act(() => store().onEdgesChange(removed.map((id) => ({ type: 'remove' as const, id }))));
    expect(store().hoveredEdgeId).toBe(hovered);
    expect(screen.queryByText('2 Wires') !== null).toBe(tooltip);
  });
});

describe('wires: selection, deletion and end points as the library gives them', () => {
  const graph = () => {
    useHarnessStore.setState({
      nodes: [node('A', { pins: ['1'] }), node('B', { x: 600, pins: ['1'] }), node('C', { x: 0, y: 300, pins: ['1'] })],
      edges: [wire('W1', 'A', 'B'), wire('W2', 'B', 'C'), wire('W3', 'C', 'A')],
    });
  };
  const selectedWires = () => store().edges.filter((e) => e.selected).map((e) => e.id);
  const selectedNodes = () => store().nodes.filter((n) => n.selected).map((n) => n.id);

  it('a click selects one wire and deselects the nodes; the multi-selection key adds and removes', async () => {
    graph();
    await mount();
    act(() => store().onNodesChange([{ type: 'select', id: 'A', selected: true }]));
    clickWire('W1');
    expect([selectedWires(), selectedNodes()]).toEqual([['W1'], []]);
    clickWire('W2');
    expect(selectedWires()).toEqual(['W2']);
    act(() => flowStore.setState({ multiSelectionActive: true }));
    clickWire('W3');
    clickWire('W2');
    expect(selectedWires()).toEqual(['W3']);
    // The selection keys act on the wire last pressed.
    fireEvent.pointerDown(pane(), { ...wirePoint('W1'), button: 0 });
    const keys = document.querySelector('.quarnel-wire-focus')!;
    expect(keys.getAttribute('aria-label')).toBe('Edge from A to B');
    fireEvent.keyDown(keys, { key: 'Enter' });
    expect(selectedWires()).toEqual(['W1', 'W3']);
    fireEvent.keyDown(keys, { key: 'Escape' });
    expect(selectedWires()).toEqual(['W3']);
  });

  it('a pane click, or selecting a node, deselects the wires', async () => {
    graph();
    await mount();
    clickWire('W1');
    fireEvent.click(pane(), EMPTY);
    expect(selectedWires()).toEqual([]);
    clickWire('W1');
    act(() => flowStore.getState().addSelectedNodes(['C']));
    expect([selectedWires(), selectedNodes()]).toEqual([[], ['C']]);
  });

  it('a drag does not pan from a wire; a Shift drag from a wire starts the library selection box', async () => {
    graph();
    await mount();
    // A press on a wire never reaches the pane, where the pan starts; one beside it does.
    const reached: string[] = [];
    pane().addEventListener('mousedown', () => reached.push('mousedown'));
    pane().addEventListener('pointerdown', () => reached.push('pointerdown'));
    fireEvent.mouseDown(pane(), { ...wirePoint('W1'), button: 0 });
    fireEvent.pointerDown(pane(), { ...wirePoint('W1'), button: 0 });
    expect(reached).toEqual([]);
    fireEvent.pointerDown(pane(), { ...EMPTY, button: 0 });
    expect(reached).toEqual(['pointerdown']);
    reached.length = 0;
    fireEvent.keyDown(document, { key: 'Shift' });
    const at = wirePoint('W1');
    fireEvent.pointerDown(pane(), { shiftKey: true, button: 0, isPrimary: true, pointerId: 1, ...at });
    expect(flowStore.getState().userSelectionRect).toBeNull();
    fireEvent.pointerMove(window, { shiftKey: true, clientX: at.clientX + 30, clientY: at.clientY + 30 });
    expect(reached).toEqual(['pointerdown']);
    expect(flowStore.getState().userSelectionRect).toMatchObject({ x: at.clientX, y: at.clientY });
    fireEvent.keyUp(document, { key: 'Shift' });
  });

  it('the library selection box also selects the wires at the nodes it takes in', async () => {
    graph();
    await mount();
    act(() => {
      flowStore.setState({ userSelectionRect: { startX: 0, startY: 0, x: 0, y: 0, width: 10, height: 10 } });
      flowStore.getState().triggerNodeChanges([{ type: 'select', id: 'C', selected: true }]);
      flowStore.setState({ userSelectionRect: null });
    });
    expect(selectedWires()).toEqual(['W2', 'W3']);
  });

  it('Backspace removes the selected wires and those at a selected node, but not while typing', async () => {
    graph();
    await mount();
    const press = async (target: Element, keys: Partial<KeyboardEventInit> = {}) => {
      await act(async () => void fireEvent.keyDown(target, { key: 'Backspace', ...keys }));
      await act(async () => void fireEvent.keyUp(target, { key: 'Backspace', ...keys }));
    };
    clickWire('W1');
    const input = document.body.appendChild(document.createElement('input'));
    await press(input);
    expect(store().edges.map((e) => e.id)).toEqual(['W1', 'W2', 'W3']);
    await press(document.body);
    expect(store().edges.map((e) => e.id)).toEqual(['W2', 'W3']);
    act(() => store().onNodesChange([{ type: 'select', id: 'C', selected: true }]));
    // with another key held the library deletes nothing, so neither node nor wires go
    await act(async () => void fireEvent.keyDown(document.body, { key: 'Control' }));
    await press(document.body, { ctrlKey: true });
    await act(async () => void fireEvent.keyUp(document.body, { key: 'Control' }));
    expect(store().edges.map((e) => e.id)).toEqual(['W2', 'W3']);
    await press(document.body);
    expect(store().edges).toEqual([]);
    expect(store().nodes.map((n) => n.id)).toEqual(['A', 'B']);
  });

  it('wires shown by Expand All are drawn once the library has measured the cards anew, the trunk kept until then', async () => {
    useHarnessStore.setState({
      nodes: [node('A', { pins: ['1', '2'] }), node('B', { x: 600, pins: ['1', '2'] })],
      edges: [wire('W1', 'A', 'B', { sourceHandle: '1', targetHandle: '1' }), wire('W2', 'A', 'B', { sourceHandle: '2', targetHandle: '2' })],
      singleLineMode: true,
    });
    await mount();
    const drawn = () => drawnWires().map((w) => w.id);
    const look = () => drawnWires().map((w) => [w.id, w.course, w.stroke, w.width]);
    const trunk = look();
    act(() => store().triggerExpandAll());
    // jsdom sizes every card alike, so nothing reports the new form: the library measures when told.
    expect(look()).toEqual(trunk);
    act(() => {
      const elements = [...document.querySelectorAll<HTMLDivElement>('.react-flow__node')];
      flowStore.getState().updateNodeInternals(new Map(elements.map((el) => [el.dataset.id!, { id: el.dataset.id!, nodeElement: el, force: true }])));
    });
    expect(drawn()).toEqual(['W1', 'W2']);
    expect(look()[0].slice(2)).not.toEqual(trunk[0].slice(2));
  });

  it('a wire follows its end node when the node moves, and only then draws again', async () => {
    graph();
    await mount();
    const d = courseOf;
    const [w1, w2] = [d('W1'), d('W2')];
    act(() => store().onNodesChange([{ type: 'position', id: 'A', position: { x: 0, y: 40 } }]));
    await act(async () => {
      for (let i = 0; i < 3; i++) await Promise.resolve();
    });
    expect(d('W1')).not.toEqual(w1);
    expect(d('W2')).toEqual(w2);
  });
});
