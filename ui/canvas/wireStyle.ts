// How a wire looks: colour from its colour code, stroke priority, width by the
// kind of its gauge value, and the black underlay that keeps white wires
// visible on a light background.
import type { RawValue } from '../records/types';
import { isBlankValue, valueText } from '../records/values';

export type CanvasTheme = 'light' | 'dark';

export const HOVER_STROKE = '#d96f2d';
export const SELECTED_STROKE = '#3b82f6';
export const DIMMED_OPACITY = 0.14;

interface ColourEntry {
  codes: readonly string[];
  light: string;
  dark: string;
}

const COLOUR_TABLE: readonly ColourEntry[] = [
  { codes: ['BK', 'BLK', 'BLACK'], light: '#1f2937', dark: '#d1d5db' },
  { codes: ['RD', 'RED'], light: '#ef4444', dark: '#ef4444' },
  { codes: ['BL', 'BU', 'BLU', 'BLUE'], light: '#3b82f6', dark: '#3b82f6' },
  { codes: ['GN', 'GRN', 'GREEN'], light: '#22c55e', dark: '#22c55e' },
  { codes: ['YE', 'YL', 'YEL', 'YELLOW'], light: '#eab308', dark: '#eab308' },
  { codes: ['WH', 'WHT', 'WHITE'], light: '#e5e7eb', dark: '#ffffff' },
  { codes: ['PK', 'PNK', 'PINK'], light: '#ec4899', dark: '#ec4899' },
  { codes: ['PU', 'VT', 'PRP', 'PURPLE'], light: '#a855f7', dark: '#a855f7' },
  { codes: ['BR', 'BN', 'BRN', 'BROWN'], light: '#78350f', dark: '#78350f' },
  { codes: ['OG', 'ORN', 'ORANGE'], light: '#f97316', dark: '#f97316' },
  { codes: ['GY', 'GRY', 'GRAY', 'GREY'], light: '#9ca3af', dark: '#9ca3af' },
];

const COLOUR_BY_CODE = new Map<string, ColourEntry>(
  COLOUR_TABLE.flatMap((entry) => entry.codes.map((code) => [code, entry] as const)),
);
const WHITE = COLOUR_BY_CODE.get('WH');

// A two-colour code (base colour, then the stripe) joins its codes with one of these.
const STRIPE_SEPARATOR = /[/-]/;

/**
 * The table entry a colour code draws with: the whole upper-cased code,
 * untrimmed, or else the base colour of a two-colour code such as GY/RD.
 */
function colourEntry(code: string): ColourEntry | undefined {
  if (code.startsWith('#')) return undefined;
  return COLOUR_BY_CODE.get(code) ?? COLOUR_BY_CODE.get(code.split(STRIPE_SEPARATOR)[0]);
}

/** Black-ish when no colour is given, so the wire stays readable on the theme's background. */
function noColour(theme: CanvasTheme): string {
  return theme === 'dark' ? '#e5e7eb' : '#000000';
}

/** The table colour of a wire's colour code; a "#" text is a CSS colour of its own. */
export function wireColour(color: RawValue | undefined, theme: CanvasTheme): string {
  if (isBlankValue(color)) return noColour(theme);
  const code = valueText(color).toUpperCase();
  const entry = colourEntry(code);
  if (entry) return theme === 'dark' ? entry.dark : entry.light;
  if (code.startsWith('#')) return code;
  return theme === 'dark' ? '#9ca3af' : '#4b5563';
}

export function trunkStroke(theme: CanvasTheme): string {
  return noColour(theme);
}

export interface StrokeInput {
  hovered: boolean;
  selected: boolean;
  trunk: boolean;
  color: RawValue | undefined;
  theme: CanvasTheme;
}

/** Hover beats selection beats the trunk colour beats the wire's own colour. */
export function strokeColour({ hovered, selected, trunk, color, theme }: StrokeInput): string {
  if (hovered) return HOVER_STROKE;
  if (selected) return SELECTED_STROKE;
  if (trunk) return trunkStroke(theme);
  return wireColour(color, theme);
}

/** Only a gauge held as a number (a numeric spreadsheet cell) can give 4 or 2. */
export function wireWidth(hovered: boolean, trunk: boolean, gauge: RawValue | undefined): number {
  if (hovered || trunk) return 4;
  if (gauge === 18) return 4;
  if (gauge === 22) return 2;
  return 3;
}

/** Every code that draws white, so a white wire stays visible on the light canvas. */
export function hasUnderlay(color: RawValue | undefined): boolean {
  return !isBlankValue(color) && colourEntry(valueText(color).toUpperCase()) === WHITE;
}

export const UNDERLAY_STROKE = '#000000';

export function underlayWidth(width: number): number {
  return width + 2;
}
