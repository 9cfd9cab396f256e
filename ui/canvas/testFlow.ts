// What the canvas library needs from jsdom to draw nodes and wires in tests:
// a ResizeObserver that reports each observed element once, element sizes
// (jsdom lays nothing out) and the matrix type it reads transforms with.
import { vi } from 'vitest';

export const NODE_SIZE = { width: 200, height: 100 };

class ReportingResizeObserver {
  constructor(private readonly callback: ResizeObserverCallback) {}
  observe(target: Element): void {
    queueMicrotask(() => this.callback([{ target } as ResizeObserverEntry], this as unknown as ResizeObserver));
  }
  unobserve(): void {}
  disconnect(): void {}
}

export function stubFlowDom(): void {
  vi.stubGlobal('ResizeObserver', ReportingResizeObserver);
  vi.stubGlobal(
    'DOMMatrixReadOnly',
    class {
      m22: number;
      constructor(transform?: string) {
        const scale = transform?.match(/scale\(([0-9.]+)\)/);
        this.m22 = scale ? Number(scale[1]) : 1;
      }
    },
  );
  vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (this: HTMLElement) {
    return this.classList.contains('react-flow__node') ? NODE_SIZE.width : 1000;
  });
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.classList.contains('react-flow__node') ? NODE_SIZE.height : 800;
  });
}

/** A recorded path: the corners of each subpath. */
class RecordedPath {
  readonly corners: number[][] = [];
  moveTo(x: number, y: number): void {
    this.corners.push([x, y]);
  }
  lineTo(x: number, y: number): void {
    this.corners[this.corners.length - 1]?.push(x, y);
  }
}

/** A butt-capped band of the orthogonal `corners` holds the point. */
function onBand(corners: readonly number[], half: number, x: number, y: number): boolean {
  for (let i = 0; i + 3 < corners.length; i += 2) {
    const [x0, y0, x1, y1] = corners.slice(i, i + 4);
    const along = y0 === y1;
    const inX = along ? x >= Math.min(x0, x1) && x <= Math.max(x0, x1) : Math.abs(x - x0) <= half;
    const inY = along ? Math.abs(y - y0) <= half : y >= Math.min(y0, y1) && y <= Math.max(y0, y1);
    if (inX && inY) return true;
  }
  return false;
}

/**
 * jsdom has no 2D canvas: a context that paints nothing and whose stroke test
 * measures the recorded path (orthogonal segments, as every wire's course is).
 */
export function stubCanvas2d(): void {
  vi.stubGlobal('Path2D', RecordedPath);
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(function (this: HTMLCanvasElement) {
    const canvas = this;
    const state: Record<string | symbol, unknown> = { lineWidth: 1, canvas };
    state.isPointInStroke = (path: RecordedPath, x: number, y: number) =>
      path.corners.some((c) => onBand(c, (state.lineWidth as number) / 2, x, y));
    state.measureText = (text: string) => ({ width: text.length * 6 });
    return new Proxy(state, {
      get: (target, key) => (key in target ? target[key] : () => undefined),
      set: (target, key, value) => {
        target[key] = value;
        return true;
      },
    }) as unknown as CanvasRenderingContext2D;
  } as unknown as typeof HTMLCanvasElement.prototype.getContext);
}
