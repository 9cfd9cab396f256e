// The product mark: five rounded squares, the corner ones joined through the
// centre by two thin bars. The square icon and the page icon
// (ui/assets/favicon.svg) draw the same geometry.

export const ICON_SIZE = 500;
export const ICON_TILE_RADIUS = 80;

export const MARK_SQUARE_SIZE = 96;
export const MARK_SQUARE_RADIUS = 18;
export const MARK_SQUARES: readonly { x: number; y: number }[] = [
  { x: 92, y: 92 },
  { x: 312, y: 92 },
  { x: 202, y: 202 },
  { x: 92, y: 312 },
  { x: 312, y: 312 },
];

/** Each bar is a rounded rectangle turned about the centre. */
export const MARK_BARS: readonly { x: number; y: number; width: number; height: number; radius: number; angle: number }[] = [
  { x: 130, y: 241, width: 240, height: 18, radius: 9, angle: 45 },
  { x: 130, y: 241, width: 240, height: 18, radius: 9, angle: -45 },
];
