// Lines cut with an ellipsis need their overflow clipped, and every clip is a
// paint layer of its own that a pan recomposes each frame; a line that fits
// shows the same without the clip. A card is as wide as its widest content
// within fixed limits, whatever the canvas's size, so a line that fits once
// keeps fitting until its text or style changes, when it is checked again.
import { useLayoutEffect, useRef, type RefObject } from 'react';

const FITS_CLASS = 'quarnel-fits';
const pending = new Set<HTMLElement>();
let scheduled = false;

/** Measures every waiting line in one pass (reads first, then writes: one layout for all). */
function measure(): void {
  scheduled = false;
  const lines = [...pending];
  pending.clear();
  const fits = lines.map((el) => el.isConnected && el.scrollWidth <= el.clientWidth);
  lines.forEach((el, i) => el.classList.toggle(FITS_CLASS, fits[i]));
}

function check(el: HTMLElement): void {
  el.classList.remove(FITS_CLASS);
  pending.add(el);
  if (!scheduled) {
    scheduled = true;
    requestAnimationFrame(measure);
  }
}

/** A ref for a one-line element with an ellipsis; `content` is whatever can change its width. */
export function useTextFit<T extends HTMLElement>(content: string): RefObject<T | null> {
  const ref = useRef<T>(null);
  useLayoutEffect(() => {
    if (ref.current) check(ref.current);
  }, [content]);
  return ref;
}
