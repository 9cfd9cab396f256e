// The product mark: five rounded squares, the corners joined through the
// centre by two thin bars. The square icon and the page icon both draw it.

export const ICON_SIZE = 500;
export const ICON_TILE_RADIUS = 80;

export const MARK_SQUARES: readonly { x: number; y: number }[] = [
  { x: 60, y: 60 },
  { x: 340, y: 60 },
  { x: 200, y: 200 },
  { x: 60, y: 340 },
  { x: 340, y: 340 },
];
export const MARK_SQUARE_SIZE = 100;
export const MARK_SQUARE_RADIUS = 18;

/** Two bars, each a rectangle turned about the centre. */
export const MARK_BARS: readonly { x: number; y: number; width: number; height: number; angle: number }[] = [
  { x: 52, y: 242, width: 396, height: 16, angle: 45 },
  { x: 52, y: 242, width: 396, height: 16, angle: -45 },
];
