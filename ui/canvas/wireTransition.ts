// The wires' "all 0.4s ease-in-out" transition on colour, width and opacity,
// worked out in the drawing: a wire whose look changes moves from where it is
// now to its new look over 0.4 s, along the browser's ease-in-out curve.

export const WIRE_TRANSITION_MS = 400;

/** Red, green, blue (0..255) and alpha (0..1). */
export type Rgba = readonly [number, number, number, number];

export interface WireLook {
  colour: Rgba;
  width: number;
  opacity: number;
}

export interface WireTransition {
  from: WireLook;
  to: WireLook;
  start: number;
}

// ease-in-out is cubic-bezier(0.42, 0, 0.58, 1): x(u) = 1.26u - 0.78u² + 0.52u³, y(u) = 3u² - 2u³.
const bezierX = (u: number) => ((0.52 * u - 0.78) * u + 1.26) * u;
const bezierDX = (u: number) => (1.56 * u - 1.56) * u + 1.26;

/** Progress (0..1) of the ease-in-out curve at the time fraction `t`. */
export function easeInOut(t: number): number {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  let u = t;
  for (let i = 0; i < 8; i++) {
    const error = bezierX(u) - t;
    if (Math.abs(error) < 1e-7) break;
    u -= error / bezierDX(u);
  }
  return u * u * (3 - 2 * u);
}

const mix = (a: number, b: number, p: number) => a + (b - a) * p;

export function sameLook(a: WireLook, b: WireLook): boolean {
  return (
    a.width === b.width &&
    a.opacity === b.opacity &&
    a.colour[0] === b.colour[0] &&
    a.colour[1] === b.colour[1] &&
    a.colour[2] === b.colour[2] &&
    a.colour[3] === b.colour[3]
  );
}

/** The look `now` (ms): the end look once 0.4 s have passed. */
export function lookAt(transition: WireTransition, now: number): WireLook {
  const { from, to, start } = transition;
  const p = easeInOut((now - start) / WIRE_TRANSITION_MS);
  if (p >= 1) return to;
  if (p <= 0) return from;
  const c = from.colour;
  const d = to.colour;
  return {
    colour: [mix(c[0], d[0], p), mix(c[1], d[1], p), mix(c[2], d[2], p), mix(c[3], d[3], p)],
    width: mix(from.width, to.width, p),
    opacity: mix(from.opacity, to.opacity, p),
  };
}

export function isSettled(transition: WireTransition, now: number): boolean {
  return now - transition.start >= WIRE_TRANSITION_MS;
}

/**
 * The transition towards `to` from the look the wire shows `now`. A wire seen
 * for the first time starts at its look, as a newly drawn element does.
 */
export function retarget(transition: WireTransition | undefined, to: WireLook, now: number): WireTransition {
  if (!transition) return { from: to, to, start: -Infinity };
  if (sameLook(transition.to, to)) return transition;
  const from = lookAt(transition, now);
  if (sameLook(from, to)) return { from: to, to, start: -Infinity };
  return { from, to, start: now };
}

// The library's stylesheet colour of an edge whose own stroke is no colour.
const FALLBACK: Rgba = [0xb1, 0xb1, 0xb7, 1];

/** A "#" colour of 3, 4, 6 or 8 hex digits; any other text draws as the library's default edge colour. */
export function parseColour(text: string): Rgba {
  const hex = /^#([0-9a-f]{3,8})$/i.exec(text)?.[1];
  if (!hex || hex.length === 5 || hex.length === 7) return FALLBACK;
  const digits = hex.length <= 4 ? [...hex].map((d) => d + d).join('') : hex;
  const byte = (i: number) => parseInt(digits.slice(i * 2, i * 2 + 2), 16);
  return [byte(0), byte(1), byte(2), digits.length === 8 ? byte(3) / 255 : 1];
}

export function colourText([r, g, b, a]: Rgba): string {
  return `rgba(${Math.round(r)},${Math.round(g)},${Math.round(b)},${a})`;
}
