// A card's soft shadow as a picture drawn once, framed around the card in nine
// pieces (cardShadow.css). A blurred box-shadow is blurred again on every
// frame that paints the card, which on a large harness is most of a pan frame
// when painting on the CPU; the picture is the same blur, painted once.

/** The shadow the picture draws: offset down, blur radius, corner radius of the card's border box. */
const CARD_SHADOW = { offsetY: 4, blur: 15, radius: 8 } as const;
// The frame is placed from the card's padding box, inside its 2 px border.
const CARD_BORDER = 2;

// Drawn at twice the size, sharp up to the canvas's largest zoom.
const SCALE = 2;
// A square card large enough that no corner's shading reaches another's.
const INNER = 96;

/**
 * How far the picture reaches past the card's border box on each side, and
 * the frame widths that hold the corners' shading (the rest is the straight
 * run of the edges, which stretches).
 */
function shadowFrame({ offsetY, blur, radius }: typeof CARD_SHADOW) {
  const outset = { top: blur - offsetY, right: blur, bottom: blur + offsetY, left: blur };
  const reach = radius + blur;
  const frame = {
    top: outset.top + reach,
    right: outset.right + reach,
    bottom: outset.bottom + reach,
    left: outset.left + reach,
  };
  return { outset, frame };
}

function roundedRect(context: CanvasRenderingContext2D, x: number, y: number, size: number, radius: number): void {
  context.beginPath();
  context.roundRect(x, y, size, size, radius);
}

/** The shadow of a card in the given colour, as a PNG data address; null where the page cannot draw. */
function shadowPicture(colour: string): string | null {
  // The test DOM has a canvas element that cannot draw.
  if (typeof OffscreenCanvas !== 'function') return null;
  const { outset } = shadowFrame(CARD_SHADOW);
  const canvas = document.createElement('canvas');
  canvas.width = (outset.left + INNER + outset.right) * SCALE;
  canvas.height = (outset.top + INNER + outset.bottom) * SCALE;
  // Read back once and never shown: a canvas of the page's memory. An
  // accelerated one would first start the web process's GL, which at
  // start-up costs a second on a software rasteriser.
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return null;
  const x = outset.left * SCALE;
  const y = outset.top * SCALE;
  const size = INNER * SCALE;
  const radius = CARD_SHADOW.radius * SCALE;
  // The shadow of a card drawn outside the canvas (shadow offsets ignore the
  // transform), as the box-shadow draws it: blur radius twice the deviation.
  const away = canvas.width + size;
  context.shadowColor = colour;
  context.shadowBlur = CARD_SHADOW.blur * SCALE;
  context.shadowOffsetX = away;
  context.shadowOffsetY = CARD_SHADOW.offsetY * SCALE;
  context.fillStyle = '#000';
  roundedRect(context, x - away, y, size, radius);
  context.fill();
  // A box-shadow is never drawn under its own box.
  context.shadowColor = 'transparent';
  context.globalCompositeOperation = 'destination-out';
  roundedRect(context, x, y, size, radius);
  context.fill();
  return canvas.toDataURL('image/png');
}

const SHADOW_COLOURS = {
  '--quarnel-card-shadow': 'rgba(0, 0, 0, 0.1)',
  '--quarnel-card-shadow-selected': 'rgba(217, 111, 45, 0.35)',
} as const;

/** Puts both shadow pictures on the page's root (once, as the cards' module loads). */
export function installCardShadows(): void {
  const root = document.documentElement.style;
  const { outset, frame } = shadowFrame(CARD_SHADOW);
  for (const [property, colour] of Object.entries(SHADOW_COLOURS)) {
    const picture = shadowPicture(colour);
    if (picture) root.setProperty(property, `url("${picture}")`);
  }
  const slice = [frame.top, frame.right, frame.bottom, frame.left];
  root.setProperty('--quarnel-shadow-slice', slice.map((n) => n * SCALE).join(' '));
  root.setProperty('--quarnel-shadow-width', slice.map((n) => `${n}px`).join(' '));
  const inset = [outset.top, outset.right, outset.bottom, outset.left];
  root.setProperty('--quarnel-shadow-inset', inset.map((n) => `-${n + CARD_BORDER}px`).join(' '));
}
