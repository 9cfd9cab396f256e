// A door for the real-window tests and benchmarks to read the wire drawing
// (which wire is where, and how it looks now): pixels alone cannot tell which
// wire they belong to. Only the test build installs it.
import type { DrawnWireModel, WireDrawing } from './wireDrawing';

export interface WireTestDoor {
  wires(): DrawnWireModel[];
  /** The id of the wire under a window point, or null. */
  at(clientX: number, clientY: number): string | null;
}

declare global {
  interface Window {
    __quarnelWires?: WireTestDoor;
  }
}

export function installWireTestDoor(drawing: WireDrawing): () => void {
  const door: WireTestDoor = {
    wires: () => drawing.model(),
    at: (x, y) => drawing.wireAt(x, y)?.id ?? null,
  };
  window.__quarnelWires = door;
  return () => {
    if (window.__quarnelWires === door) delete window.__quarnelWires;
  };
}
