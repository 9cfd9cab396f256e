// Every fading card and wire sends transition events (run, start, end) that
// nothing on the canvas listens to, while React looks for listeners of each one
// along its whole path: thousands of lookups a frame on a large harness. They
// stop at the window, before React's root sees them.
import { useEffect, type RefObject } from 'react';

export const TRANSITION_EVENTS = ['transitionrun', 'transitionstart', 'transitionend', 'transitioncancel'] as const;

export function useQuietTransitions(area: RefObject<Element | null>): void {
  useEffect(() => {
    const stop = (event: Event) => {
      if (event.target instanceof Node && area.current?.contains(event.target)) event.stopPropagation();
    };
    for (const type of TRANSITION_EVENTS) window.addEventListener(type, stop, true);
    return () => {
      for (const type of TRANSITION_EVENTS) window.removeEventListener(type, stop, true);
    };
  }, [area]);
}
