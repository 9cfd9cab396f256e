// Lines cut with an ellipsis need their overflow clipped, and every clip is a
// paint layer of its own that a pan recomposes each frame; a line that fits
// shows the same without the clip. A card is as wide as its widest content
// within fixed limits, whatever the canvas's size, so whether a line fits
// depends only on its text and style: each is measured once, and a line shown
// again (a card expanded again) takes the known answer without a measurement.
// A line that fits looks the same with its clip, so the measurement waits until
// the frame that shows the line has been painted: its reads then find the
// layout done, and its class changes do not lay the page out a second time
// before the first drawing of the cards.
import { useLayoutEffect, useRef, type RefObject } from 'react';
import { afterNextPaint } from './afterPaint';

const FITS_CLASS = 'quarnel-fits';
const pending = new Map<HTMLElement, string>();
const known = new Map<string, boolean>();
let scheduled = false;

/** Measures every waiting line in one pass (reads first, then writes: one layout for all). */
function measure(): void {
  scheduled = false;
  const lines = [...pending];
  pending.clear();
  const sizes = lines.map(([el]) => (el.isConnected ? { room: el.clientWidth, text: el.scrollWidth } : null));
  lines.forEach(([el, content], i) => {
    const size = sizes[i];
    if (!size) return;
    const fits = size.text <= size.room;
    // A line not laid out (no room) says nothing about its text.
    if (size.room > 0) known.set(content, fits);
    el.classList.toggle(FITS_CLASS, fits);
  });
}

function check(el: HTMLElement, content: string): void {
  el.classList.remove(FITS_CLASS);
  pending.set(el, content);
  if (!scheduled) {
    scheduled = true;
    afterNextPaint(measure);
  }
}

export interface TextFit<T> {
  ref: RefObject<T | null>;
  /** The class the line is drawn with: FITS_CLASS for a text known to fit. */
  fitClass: string;
}

/** A ref for a one-line element with an ellipsis; `content` is whatever can change its width. */
export function useTextFit<T extends HTMLElement>(content: string): TextFit<T> {
  const ref = useRef<T>(null);
  const fits = known.get(content);
  useLayoutEffect(() => {
    if (ref.current && fits === undefined) check(ref.current, content);
  }, [content, fits]);
  return { ref, fitClass: fits ? FITS_CLASS : '' };
}
