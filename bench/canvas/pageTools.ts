// What both benchmark pages share: the seeded harness, the frame recorder and
// the wait for the last wire to be drawn.
import { generateNetlist } from '../netlist/generate';
import { useHarnessStore } from '../../ui/stores/harnessStore';

export const CONNECTORS = 800;
export const WIRES = 5000;
export const SEED = 20260;

/** The seeded harness, through the same graph building as an import. */
export function ingestBenchHarness(): void {
  useHarnessStore.getState().ingestData(generateNetlist({ connectors: CONNECTORS, wires: WIRES, seed: SEED }));
}

export function nextFrame(): Promise<number> {
  return new Promise((resolve) => requestAnimationFrame(resolve));
}

/** Resolves after the next frame has been painted. */
export function afterPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

/** Resolves with the time at which `count` wires (as `drawn` counts them) and every node are on screen. */
export async function whenDrawn(count: number, drawn = () => document.querySelectorAll('.react-flow__edge').length): Promise<number> {
  for (;;) {
    await nextFrame();
    const edges = drawn();
    const hidden = document.querySelectorAll('.react-flow__node[style*="visibility: hidden"]').length;
    if (edges >= count && hidden === 0 && document.querySelectorAll('.react-flow__node').length > 0) {
      await afterPaint();
      return performance.now();
    }
  }
}

function mouse(type: string, target: EventTarget, x: number, y: number): void {
  target.dispatchEvent(
    new MouseEvent(type, { bubbles: true, cancelable: true, view: window, clientX: x, clientY: y, button: 0, buttons: type === 'mouseup' ? 0 : 1 }),
  );
}

/**
 * Drags the empty pane around a circle for `ms`, one pointer move per frame,
 * and gives the mean time between frames. The moves are made in the page so
 * that the figure is the page's own drawing time, not the input channel's.
 */
export async function panFor(
  ms: number,
  start = emptyPanePoint(),
): Promise<{ meanFrameMs: number; frames: number }> {
  if (!start) throw new Error('no empty pane point to start a pan');
  const pane = document.elementFromPoint(start.x, start.y)!;
  mouse('mousedown', pane, start.x, start.y);
  await nextFrame();
  const times: number[] = [];
  const t0 = performance.now();
  let step = 0;
  while (performance.now() - t0 < ms) {
    const a = step++ / 20;
    mouse('mousemove', window, start.x + Math.cos(a) * 150 - 150, start.y + Math.sin(a) * 100);
    times.push(await nextFrame());
  }
  mouse('mouseup', window, start.x, start.y);
  await afterPaint();
  return { meanFrameMs: (times[times.length - 1] - times[0]) / (times.length - 1), frames: times.length };
}

/**
 * A point over the empty pane with nothing else within `clearance` pixels, away
 * from the top-right controls, for a pan: dragging the pane keeps the pointer
 * over the same spot of the diagram, so it meets no wire on the way. A compact
 * drawing that fills the view may leave no such room: the clearance then
 * halves, down to 15 pixels.
 */
export function emptyPanePoint(clearance = 60): { x: number; y: number } | null {
  for (let room = clearance; room >= 15; room /= 2) {
    const point = clearPanePoint(room);
    if (point) return point;
  }
  return null;
}

function clearPanePoint(clearance: number): { x: number; y: number } | null {
  const w = window.innerWidth;
  const h = window.innerHeight;
  const isPane = (x: number, y: number) => document.elementFromPoint(x, y)?.classList.contains('react-flow__pane') === true;
  const step = Math.min(10, clearance);
  const clear = (x: number, y: number) => {
    for (let dy = -clearance; dy <= clearance; dy += step) {
      for (let dx = -clearance; dx <= clearance; dx += step) if (!isPane(x + dx, y + dy)) return false;
    }
    return true;
  };
  for (let y = h - clearance - 10; y > clearance; y -= 20) {
    for (const fx of [0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8]) {
      const x = Math.round(w * fx);
      if (clear(x, y)) return { x, y };
    }
  }
  return null;
}
