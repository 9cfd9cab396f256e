import {
  ICON_SIZE,
  ICON_TILE_RADIUS,
  MARK_BARS,
  MARK_SQUARES,
  MARK_SQUARE_RADIUS,
  MARK_SQUARE_SIZE,
} from './appIconMark';

/** The square icon: a black tile with the mark in the text colour. */
export function AppIcon({ className = '' }: { className?: string }) {
  const centre = ICON_SIZE / 2;
  return (
    <svg viewBox={`0 0 ${ICON_SIZE} ${ICON_SIZE}`} fill="none" xmlns="http://www.w3.org/2000/svg" className={className} role="img" aria-label="Quarnel">
      <rect width={ICON_SIZE} height={ICON_SIZE} rx={ICON_TILE_RADIUS} fill="black" />
      <g clipPath="url(#clip_quarnel_icon)" fill="currentColor">
        {MARK_SQUARES.map((square) => (
          <rect
            key={`${square.x},${square.y}`}
            x={square.x}
            y={square.y}
            width={MARK_SQUARE_SIZE}
            height={MARK_SQUARE_SIZE}
            rx={MARK_SQUARE_RADIUS}
          />
        ))}
        {MARK_BARS.map((bar) => (
          <rect
            key={bar.angle}
            x={bar.x}
            y={bar.y}
            width={bar.width}
            height={bar.height}
            rx={bar.radius}
            transform={`rotate(${bar.angle} ${centre} ${centre})`}
          />
        ))}
      </g>
      <defs>
        <clipPath id="clip_quarnel_icon">
          <rect width={ICON_SIZE} height={ICON_SIZE} fill="white" />
        </clipPath>
      </defs>
    </svg>
  );
}
