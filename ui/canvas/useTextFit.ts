// Lines cut with an ellipsis need their overflow clipped, and every clip is a
// paint layer of its own that a pan recomposes each frame; a line that fits
// shows the same without the clip. A card is as wide as its widest content
// within fixed limits, whatever the canvas's size, so whether a line fits
// depends only on its text and style: each is measured once, and a line shown
// again (a card expanded again) takes the known answer without a measurement.
//
// A line is measured when the page reports its first size to resize
// observers: after the layout of the frame that first shows it, whose reads
// then cost nothing, and before that frame is painted. Until then it is drawn
// without its clip, which lays it out as wide as with it: only the lines that
// turn out too long change, and the frame is laid out again for those alone.
import { useLayoutEffect, useRef, type RefObject } from 'react';

const FITS_CLASS = 'quarnel-fits';
const pending = new Map<HTMLElement, string>();
const known = new Map<string, boolean>();
let observer: ResizeObserver | null | undefined;

/** Measures the reported lines in one pass (reads first, then writes: one layout for all). */
function measure(entries: readonly ResizeObserverEntry[]): void {
  const lines: [HTMLElement, string][] = [];
  for (const { target } of entries) {
    const el = target as HTMLElement;
    const content = pending.get(el);
    forget(el);
    if (content !== undefined) lines.push([el, content]);
  }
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

/** The one observer of every line waiting for its measurement; none where the page has no resize observers. */
function lineObserver(): ResizeObserver | null {
  if (observer === undefined) observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
  return observer;
}

function forget(el: HTMLElement): void {
  if (pending.delete(el)) observer?.unobserve(el);
}

function check(el: HTMLElement, content: string): void {
  el.classList.add(FITS_CLASS);
  pending.set(el, content);
  lineObserver()?.observe(el);
}

export interface TextFit<T> {
  ref: RefObject<T | null>;
  /** The class the line is drawn with: FITS_CLASS unless its text is known not to fit. */
  fitClass: string;
}

/** A ref for a one-line element with an ellipsis; `content` is whatever can change its width. */
export function useTextFit<T extends HTMLElement>(content: string): TextFit<T> {
  const ref = useRef<T>(null);
  const fits = known.get(content);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el || fits !== undefined) return;
    check(el, content);
    return () => forget(el);
  }, [content, fits]);
  // Unknown: unclipped until measured.
  return { ref, fitClass: fits === false ? '' : FITS_CLASS };
}
