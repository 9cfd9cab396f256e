// The picture of the live canvas for the build document.
import { toPng } from 'html-to-image';
import type { Theme } from '../stores/appStore';
import { withCompactStyles } from './compactStyles';

/** The canvas's floating controls: hidden while the export captures and left out of the picture. */
export const CAPTURE_SKIPPED_CLASSES = ['react-flow__controls', 'react-flow__panel', 'react-flow__minimap'] as const;
/** Any element can carry this class to stay out of the picture. */
export const HIDE_ON_EXPORT_CLASS = 'quarnel-hide-on-export';
export const EXPORT_HIDDEN_CLASSES = [...CAPTURE_SKIPPED_CLASSES, HIDE_ON_EXPORT_CLASS] as const;

export const CAPTURE_PIXEL_RATIO = 2;

export function captureBackground(theme: Theme): string {
  return theme === 'dark' ? '#111827' : '#f9fafb';
}

function isSkipped(node: Node): boolean {
  const classes = (node as Element).classList;
  return classes !== undefined && CAPTURE_SKIPPED_CLASSES.some((c) => classes.contains(c));
}

export interface Capture {
  /** PNG data URL. */
  png: string;
  width: number;
  height: number;
}

function imageSize(url: string): Promise<{ width: number; height: number }> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve({ width: image.naturalWidth, height: image.naturalHeight });
    image.onerror = () => reject(new Error('The captured picture could not be read.'));
    image.src = url;
  });
}

/** The canvas element as a PNG at two image pixels per screen pixel. */
export async function captureCanvas(element: HTMLElement, theme: Theme): Promise<Capture> {
  const png = await withCompactStyles(element, () =>
    toPng(element, {
      pixelRatio: CAPTURE_PIXEL_RATIO,
      backgroundColor: captureBackground(theme),
      filter: (node) => !isSkipped(node),
    }),
  );
  return { png, ...(await imageSize(png)) };
}
