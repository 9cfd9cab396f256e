// The picture of the live canvas for the build document.
import { shownWireDrawing } from '../canvas/WireCanvas';
import type { Theme } from '../stores/appStore';
import { withCompactStyles } from './compactStyles';
import { markStep } from './exportTiming';
import type { ExportLibraries } from './loadExportLibraries';
import { encodeCanvas, type PictureStream } from './pictureStream';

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

/** The canvas element at two image pixels per screen pixel, encoded once for the document. */
export async function captureCanvas(element: HTMLElement, theme: Theme, libs: Pick<ExportLibraries, 'toCanvas'>): Promise<PictureStream> {
  let start = performance.now();
  // The wire canvas is painted at the picture's own scale while it is taken.
  const restoreWires = shownWireDrawing()?.holdForPicture(CAPTURE_PIXEL_RATIO);
  const canvas = await withCompactStyles(element, () =>
    libs.toCanvas(element, {
      pixelRatio: CAPTURE_PIXEL_RATIO,
      backgroundColor: captureBackground(theme),
      filter: (node) => !isSkipped(node),
    }),
  ).finally(() => restoreWires?.());
  markStep('pdf', 'capture', start);
  start = performance.now();
  const picture = await encodeCanvas(canvas);
  markStep('pdf', 'encode', start);
  return picture;
}
