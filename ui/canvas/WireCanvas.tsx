// The wire canvas in the flow's root, beneath the library's renderer (so beneath
// the cards) and above the background, with the pointer rules of wirePointer
// and one focusable stand-in that takes the selection keys for the wire last
// pressed. A canvas this large is a compositing layer of its own in WebKit, and
// whatever lies over it becomes one too: over the canvas lies the unscaled
// renderer, not the zoomed viewport, whose layer WebKit would paint at its own
// scale (at a fit zoom the whole diagram at full size).
import { memo, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { useStore, useStoreApi } from '@xyflow/react';
import type { HarnessNode, WireEdge } from '../records/types';
import { createWireDrawing, type WireDrawing } from './wireDrawing';
import { followPointer, type WireHandlers } from './wirePointer';
import { installWireTestDoor } from './wireTestDoor';
import type { WireClick } from './wireSelection';

const SELECTION_KEYS: Record<string, WireClick> = { Enter: 'select', ' ': 'select', Escape: 'unselect' };

let current: WireDrawing | null = null;

/** The drawing on screen now, for the build document's picture. */
export function shownWireDrawing(): WireDrawing | null {
  return current;
}

interface WireCanvasProps {
  wires: readonly WireEdge[];
  handlers: WireHandlers;
}

function WireCanvasView({ wires, handlers }: WireCanvasProps) {
  const flowStore = useStoreApi<HarnessNode, WireEdge>();
  const domNode = useStore((s) => s.domNode);
  const canvas = useRef<HTMLCanvasElement>(null);
  const [drawing, setDrawing] = useState<WireDrawing | null>(null);
  const latest = useRef({ wires, handlers });
  latest.current = { wires, handlers };
  const [focused, setFocused] = useState<WireEdge | null>(null);
  const holder = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    if (!canvas.current || !domNode) return;
    const made = createWireDrawing(flowStore, canvas.current);
    made.setWires(latest.current.wires);
    const stop = made.start();
    const stopPointer = followPointer(domNode, {
      wireAt: (x, y) => made.wireAt(x, y),
      handlers: () => latest.current.handlers,
      busy: () => flowStore.getState().connection.inProgress,
      onPressed: (wire) => {
        setFocused(wire);
        holder.current?.focus({ preventScroll: true });
      },
    });
    // The test build's door; the normal page carries none of it.
    const stopDoor = import.meta.env.VITE_QUARNEL_TEST_DOORS === '1' ? installWireTestDoor(made) : () => {};
    current = made;
    setDrawing(made);
    return () => {
      stop();
      stopPointer();
      stopDoor();
      if (current === made) current = null;
    };
  }, [domNode, flowStore]);

  useLayoutEffect(() => drawing?.setWires(wires), [drawing, wires]);

  if (!domNode) return null;
  const keyed = focused ? (wires.find((w) => w.id === focused.id) ?? null) : null;
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const click = SELECTION_KEYS[event.key];
    const wire = keyed ?? wires[0];
    if (!click || !wire) return;
    if (click === 'unselect') event.currentTarget.blur();
    handlers.onChoose(wire, click);
  };
  return createPortal(
    <>
      <canvas ref={canvas} className="quarnel-wire-canvas" />
      <div
        ref={holder}
        className="quarnel-wire-focus"
        tabIndex={0}
        role="group"
        aria-label={keyed ? `Edge from ${keyed.source} to ${keyed.target}` : 'Wires'}
        onKeyDown={onKeyDown}
      />
    </>,
    domNode,
  );
}

export const WireCanvas = memo(WireCanvasView);
