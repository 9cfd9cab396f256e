// The picture of the live canvas for the build document.
import { isRestingStackPoint } from '../canvas/restingPoints';
import { shownWireDrawing } from '../canvas/WireCanvas';
import type { Theme } from '../stores/appStore';
import { withCompactStyles } from './compactStyles';
import { markStep } from './exportTiming';
import type { ExportLibraries } from './loadExportLibraries';

/** The canvas's floating controls: hidden while the export captures and left out of the picture. */
export const CAPTURE_SKIPPED_CLASSES = ['react-flow__controls', 'react-flow__panel', 'react-flow__minimap'] as const;
/** Any element can carry this class to stay out of the picture. */
export const HIDE_ON_EXPORT_CLASS = 'quarnel-hide-on-export';
export const EXPORT_HIDDEN_CLASSES = [...CAPTURE_SKIPPED_CLASSES, HIDE_ON_EXPORT_CLASS] as const;

export const CAPTURE_PIXEL_RATIO = 2;

export function captureBackground(theme: Theme): string {
  return theme === 'dark' ? '#111827' : '#f9fafb';
}

/** The wire drawing's canvas: laid into the picture from its own bitmap. */
const WIRE_CANVAS_CLASS = 'quarnel-wire-canvas';

/** Left out of the copy: the wire canvas (laid in beneath), the floating controls, and what nothing draws. */
function isSkipped(node: Node): boolean {
  const classes = (node as Element).classList;
  if (classes === undefined) return false;
  // A large harness has some 1,500 resting points: an eighth of the elements copied.
  return classes.contains(WIRE_CANVAS_CLASS) || CAPTURE_SKIPPED_CLASSES.some((c) => classes.contains(c)) || isRestingStackPoint(node);
}

/**
 * The picture in the window's order: the background, the wire canvas beneath,
 * the cards over it. The copier draws elements, not a canvas's bitmap in its
 * place, so the wires are laid in from the live canvas itself.
 */
function underlaidWithWires(cards: HTMLCanvasElement, element: HTMLElement, background: string): HTMLCanvasElement {
  const picture = document.createElement('canvas');
  picture.width = cards.width;
  picture.height = cards.height;
  const context = picture.getContext('2d');
  if (!context) return cards;
  context.fillStyle = background;
  context.fillRect(0, 0, picture.width, picture.height);
  const wires = element.querySelector<HTMLCanvasElement>(`.${WIRE_CANVAS_CLASS}`);
  if (wires && wires.width > 0 && wires.height > 0) {
    const frame = element.getBoundingClientRect();
    const box = wires.getBoundingClientRect();
    const scale = cards.width / frame.width;
    context.drawImage(wires, (box.left - frame.left) * scale, (box.top - frame.top) * scale, box.width * scale, box.height * scale);
  }
  context.drawImage(cards, 0, 0);
  return picture;
}

/** The canvas element at two image pixels per screen pixel, drawn on a canvas of its own. */
export async function captureCanvas(element: HTMLElement, theme: Theme, libs: Pick<ExportLibraries, 'toCanvas'>): Promise<HTMLCanvasElement> {
  const start = performance.now();
  // The wire canvas is painted at the picture's own scale while it is taken.
  const restoreWires = shownWireDrawing()?.holdForPicture(CAPTURE_PIXEL_RATIO);
  let picture: HTMLCanvasElement;
  try {
    const cards = await withCompactStyles(element, () =>
      libs.toCanvas(element, {
        pixelRatio: CAPTURE_PIXEL_RATIO,
        // Clear, so that the wires laid in beneath show between the cards.
        style: { background: 'transparent' },
        // The page sets its text in the system's fonts and declares no web font to copy.
        skipFonts: true,
        filter: (node) => !isSkipped(node),
      }),
    );
    picture = underlaidWithWires(cards, element, captureBackground(theme));
  } finally {
    restoreWires?.();
  }
  markStep('pdf', 'capture', start);
  return picture;
}
