// Paints wires into a 2D context: the wire canvas on every frame that
// changes, at the window's pixel ratio or at a picture's. Wires of one look
// are stroked as one path; dimmed wires go first, so a bright wire stays
// readable where it crosses them, and every underlay lies beneath the wires of
// its opacity.
import type { CanvasTheme } from './wireStyle';
import { colourText, type WireLook } from './wireTransition';
import type { Course } from './wireHitIndex';

export interface WireLabelBox {
  text: string;
  /** Centre, canvas units. */
  x: number;
  y: number;
}

export interface PaintedWire {
  course: Course;
  look: WireLook;
  /** Black beneath the wire, 2 units wider. */
  underlay: boolean;
  dash: readonly number[] | null;
  label: WireLabelBox | null;
}

/** Where the canvas units land: device pixel = (unit × zoom + x) × pixelRatio. */
export interface PaintView {
  x: number;
  y: number;
  zoom: number;
  /** Size of the painted area in CSS pixels. */
  width: number;
  height: number;
  pixelRatio: number;
}

const UNDERLAY_COLOUR = '#000000';

interface Stroke {
  opacity: number;
  underlay: boolean;
  colour: string;
  width: number;
  dash: readonly number[] | null;
  first: number;
  courses: Course[];
}

function visible(course: Course, left: number, top: number, right: number, bottom: number): boolean {
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (let i = 0; i + 1 < course.length; i += 2) {
    const x = course[i];
    const y = course[i + 1];
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
  return maxX >= left && minX <= right && maxY >= top && minY <= bottom;
}

/** The wires that show in the view, gathered into one stroke per look, in painting order. */
export function strokesOf(wires: readonly PaintedWire[], view: PaintView): Stroke[] {
  const margin = 12;
  const left = -view.x / view.zoom - margin;
  const top = -view.y / view.zoom - margin;
  const right = (view.width - view.x) / view.zoom + margin;
  const bottom = (view.height - view.y) / view.zoom + margin;
  const strokes = new Map<string, Stroke>();
  const add = (index: number, course: Course, opacity: number, underlay: boolean, colour: string, width: number, dash: readonly number[] | null) => {
    const key = `${opacity}|${underlay ? 'u' : 'w'}|${colour}|${width}|${dash?.join(',') ?? ''}`;
    let stroke = strokes.get(key);
    if (!stroke) strokes.set(key, (stroke = { opacity, underlay, colour, width, dash, first: index, courses: [] }));
    stroke.courses.push(course);
  };
  wires.forEach((wire, index) => {
    const { look, course } = wire;
    if (look.opacity <= 0 || !visible(course, left, top, right, bottom)) return;
    if (wire.underlay) add(index, course, look.opacity, true, UNDERLAY_COLOUR, look.width + 2, wire.dash);
    add(index, course, look.opacity, false, colourText(look.colour), look.width, wire.dash);
  });
  return [...strokes.values()].sort(
    (a, b) => a.opacity - b.opacity || Number(b.underlay) - Number(a.underlay) || a.first - b.first,
  );
}

const LABEL_FONT = 'bold 10px ui-monospace, SFMono-Regular, Menlo, Monaco, Consolas, "Liberation Mono", "Courier New", monospace';
// The label box: 1 px border, 4 px beside and 1 px above and below the 15 px text line, 4 px corners.
const LABEL_PAD_X = 4;
const LABEL_PAD_Y = 1;
const LABEL_LINE = 15;
const LABEL_RADIUS = 4;
const LABEL_LOOK: Record<CanvasTheme, { fill: string; border: string; text: string }> = {
  light: { fill: '#ffffff', border: '#d1d5dc', text: '#364153' },
  dark: { fill: '#030712', border: '#364153', text: '#e5e7eb' },
};

function paintLabels(ctx: CanvasRenderingContext2D, wires: readonly PaintedWire[], view: PaintView, theme: CanvasTheme): void {
  const look = LABEL_LOOK[theme];
  const scale = view.zoom * view.pixelRatio;
  ctx.font = LABEL_FONT;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.lineWidth = 1;
  ctx.setLineDash([]);
  for (const { label } of wires) {
    if (!label) continue;
    const width = ctx.measureText(label.text).width + 2 * (LABEL_PAD_X + 1);
    const height = LABEL_LINE + 2 * (LABEL_PAD_Y + 1);
    const x = label.x - width / 2;
    const y = label.y - height / 2;
    if (x > (view.width - view.x) / view.zoom || y > (view.height - view.y) / view.zoom) continue;
    if (x + width < -view.x / view.zoom || y + height < -view.y / view.zoom) continue;
    ctx.beginPath();
    ctx.roundRect(x + 0.5, y + 0.5, width - 1, height - 1, LABEL_RADIUS);
    ctx.shadowColor = 'rgba(0,0,0,0.1)';
    ctx.shadowBlur = 3 * scale;
    ctx.shadowOffsetY = scale;
    ctx.fillStyle = look.fill;
    ctx.fill();
    ctx.shadowColor = 'transparent';
    ctx.strokeStyle = look.border;
    ctx.stroke();
    ctx.fillStyle = look.text;
    ctx.fillText(label.text, label.x, label.y + 0.5);
  }
}

/** Clears the context's whole bitmap and paints `wires` (in drawing order) as the view shows them. */
export function paintWires(ctx: CanvasRenderingContext2D, wires: readonly PaintedWire[], view: PaintView, theme: CanvasTheme): void {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  const scale = view.zoom * view.pixelRatio;
  ctx.save();
  ctx.setTransform(scale, 0, 0, scale, view.x * view.pixelRatio, view.y * view.pixelRatio);
  ctx.lineCap = 'butt';
  ctx.lineJoin = 'miter';
  ctx.miterLimit = 4;
  for (const stroke of strokesOf(wires, view)) {
    ctx.globalAlpha = stroke.opacity;
    ctx.strokeStyle = stroke.colour;
    ctx.lineWidth = stroke.width;
    ctx.setLineDash(stroke.dash ?? []);
    ctx.beginPath();
    for (const course of stroke.courses) {
      ctx.moveTo(course[0], course[1]);
      for (let i = 2; i + 1 < course.length; i += 2) ctx.lineTo(course[i], course[i + 1]);
    }
    ctx.stroke();
  }
  ctx.globalAlpha = 1;
  paintLabels(ctx, wires, view, theme);
  ctx.restore();
}
