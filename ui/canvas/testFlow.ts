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
