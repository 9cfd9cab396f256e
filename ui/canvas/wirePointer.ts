// The pointer on the wire canvas. The canvas takes no pointer events: they
// reach the library's pane beneath it, and the wire layer looks at them on the
// way down (capture phase). Over a wire a press neither pans nor reaches the
// pane's click (which would clear the selection), as on the library's edges.
import type { WireEdge } from '../records/types';
import type { WireClick } from './wireSelection';

export interface WireHandlers {
  onPointerDown(event: PointerEvent): void;
  onMouseEnter(event: MouseEvent, wire: WireEdge): void;
  onMouseMove(event: MouseEvent, wire: WireEdge): void;
  onMouseLeave(event: MouseEvent, wire: WireEdge): void;
  /** A click or a selection key on a wire. */
  onChoose(wire: WireEdge, click: WireClick): void;
}

export const PANE_CLASS = 'react-flow__pane';

// Events this layer sends on to the pane itself; they pass untouched.
const forwarded = new WeakSet<Event>();

/**
 * The library starts its Shift selection box from events that reach its pane;
 * a Shift drag that starts on a wire is handed to the pane once the pointer
 * moves (a Shift click still selects the wire, as it would select an edge).
 */
export function startBoxFromWire(event: PointerEvent, pane: Element | null | undefined): void {
  if (!pane || !event.shiftKey || event.button !== 0 || !event.isPrimary) return;
  const { clientX, clientY, pointerId, pointerType } = event;
  const stop = () => {
    window.removeEventListener('pointermove', onMove);
    window.removeEventListener('pointerup', stop);
  };
  const onMove = () => {
    stop();
    const init = { bubbles: true, cancelable: true, clientX, clientY, pointerId, pointerType, isPrimary: true, button: 0, buttons: 1, shiftKey: true };
    const down = new PointerEvent('pointerdown', init);
    forwarded.add(down);
    pane.dispatchEvent(down);
  };
  window.addEventListener('pointermove', onMove);
  window.addEventListener('pointerup', stop);
}

export interface WirePointerInput {
  wireAt(clientX: number, clientY: number): WireEdge | null;
  handlers(): WireHandlers;
  /** A new connection is being dragged from a pin, or another drag is under way. */
  busy(): boolean;
  /** A wire was pressed: the selection keys act on it from now on. */
  onPressed(wire: WireEdge): void;
}

/**
 * Listens on the canvas element `root` (holding the pane); presses and clicks
 * from the window on, ahead of the page's own listeners (the pane's too).
 * Gives the stop.
 */
export function followPointer(root: HTMLElement, input: WirePointerInput): () => void {
  let hovered: WireEdge | null = null;
  const onPane = (event: Event) =>
    event.target instanceof Element && event.target.classList.contains(PANE_CLASS) && root.contains(event.target);
  const setCursor = (event: Event, on: boolean) => {
    if (event.target instanceof HTMLElement && onPane(event)) event.target.style.cursor = on ? 'pointer' : '';
  };

  const leave = (event: MouseEvent) => {
    if (!hovered) return;
    const was = hovered;
    hovered = null;
    setCursor(event, false);
    input.handlers().onMouseLeave(event, was);
  };

  const onMove = (event: MouseEvent) => {
    if (!onPane(event) || event.buttons !== 0 || input.busy()) {
      leave(event);
      return;
    }
    const wire = input.wireAt(event.clientX, event.clientY);
    if (wire?.id === hovered?.id && wire) {
      hovered = wire;
      input.handlers().onMouseMove(event, wire);
      return;
    }
    leave(event);
    if (!wire) return;
    hovered = wire;
    setCursor(event, true);
    input.handlers().onMouseEnter(event, wire);
  };

  const pressed = (event: MouseEvent): WireEdge | null => {
    if (forwarded.has(event) || !onPane(event)) return null;
    return input.wireAt(event.clientX, event.clientY);
  };

  const onDown = (event: PointerEvent) => {
    const wire = pressed(event);
    if (!wire) return;
    event.stopPropagation();
    input.onPressed(wire);
    input.handlers().onPointerDown(event);
  };
  const swallow = (event: MouseEvent) => {
    if (pressed(event)) event.stopPropagation();
  };
  const onClick = (event: MouseEvent) => {
    const wire = pressed(event);
    if (!wire) return;
    event.stopPropagation();
    input.handlers().onChoose(wire, 'toggle');
  };

  root.addEventListener('mousemove', onMove, { passive: true });
  root.addEventListener('mouseleave', leave);
  window.addEventListener('pointerdown', onDown, true);
  window.addEventListener('mousedown', swallow, true);
  window.addEventListener('click', onClick, true);
  return () => {
    root.removeEventListener('mousemove', onMove);
    root.removeEventListener('mouseleave', leave);
    window.removeEventListener('pointerdown', onDown, true);
    window.removeEventListener('mousedown', swallow, true);
    window.removeEventListener('click', onClick, true);
  };
}
