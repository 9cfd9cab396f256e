// The picture of the live canvas for the build document.
import { toCanvas } from 'html-to-image';
import { shownWireDrawing } from '../canvas/WireCanvas';
import type { Theme } from '../stores/appStore';
import { withCompactStyles } from './compactStyles';
import { markStep } from './exportTiming';

/** The canvas's floating controls: hidden while the export captures and left out of the picture. */
export const CAPTURE_SKIPPED_CLASSES = ['react-flow__controls', 'react-flow__panel', 'react-flow__minimap'] as const;
/** Any element can carry this class to stay out of the picture. */
export const HIDE_ON_EXPORT_CLASS = 'quarnel-hide-on-export';
export const EXPORT_HIDDEN_CLASSES = [...CAPTURE_SKIPPED_CLASSES, HIDE_ON_EXPORT_CLASS] as const;

export const CAPTURE_PIXEL_RATIO = 2;

export function captureBackground(theme: Theme): string {
  return theme === 'dark' ? '#111827' : '#f9fafb';
}

/** A wire's wide transparent hover path: it draws nothing, so the picture need not carry 5,000 of them. */
const INVISIBLE_IN_PICTURE = 'react-flow__edge-interaction';

function isSkipped(node: Node): boolean {
  const classes = (node as Element).classList;
  return classes !== undefined && (classes.contains(INVISIBLE_IN_PICTURE) || CAPTURE_SKIPPED_CLASSES.some((c) => classes.contains(c)));
}

export interface Capture {
  /** PNG data URL. */
  png: string;
  width: number;
  height: number;
}

/** The canvas element as a PNG at two image pixels per screen pixel. */
export async function captureCanvas(element: HTMLElement, theme: Theme): Promise<Capture> {
  // The library's PNG is this canvas written as PNG; its size comes from the canvas, not from decoding the PNG again.
  let start = performance.now();
  // The wire canvas is painted at the picture's own scale while it is taken.
  const restoreWires = shownWireDrawing()?.holdForPicture(CAPTURE_PIXEL_RATIO);
  const canvas = await withCompactStyles(element, () =>
    toCanvas(element, {
      pixelRatio: CAPTURE_PIXEL_RATIO,
      backgroundColor: captureBackground(theme),
      filter: (node) => !isSkipped(node),
    }),
  ).finally(() => restoreWires?.());
  markStep('pdf', 'capture-draw', start);
  start = performance.now();
  const png = canvas.toDataURL('image/png');
  markStep('pdf', 'capture-encode', start);
  return { png, width: canvas.width, height: canvas.height };
}
