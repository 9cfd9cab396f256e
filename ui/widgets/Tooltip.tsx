import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { tooltipAnchorPoint, tooltipShift, type TooltipAlign, type TooltipPosition } from './tooltipPlacement';

export interface TooltipProps {
  children: ReactNode;
  content: ReactNode;
  position?: TooltipPosition;
  align?: TooltipAlign;
  className?: string;
  /** Keeps the label hidden, hovered or not (a menu button while its menu is open). */
  disabled?: boolean;
}

/** A hover label in the top layer; it follows its anchor on scroll and resize. */
export function Tooltip({ children, content, position = 'right', align = 'center', className = '', disabled = false }: TooltipProps) {
  const anchorRef = useRef<HTMLDivElement>(null);
  const [hovered, setHovered] = useState(false);
  const [point, setPoint] = useState<{ x: number; y: number } | null>(null);
  const shown = hovered && !disabled;

  useLayoutEffect(() => {
    if (!shown) return;
    const place = () => {
      const anchor = anchorRef.current;
      if (anchor) setPoint(tooltipAnchorPoint(anchor.getBoundingClientRect(), position, align));
    };
    place();
    // Capturing, so a scroll inside any scrolled box moves the label too.
    window.addEventListener('scroll', place, true);
    window.addEventListener('resize', place);
    return () => {
      window.removeEventListener('scroll', place, true);
      window.removeEventListener('resize', place);
    };
  }, [shown, position, align]);

  return (
    <>
      <div
        ref={anchorRef}
        className={`inline-flex ${className}`}
        onMouseEnter={() => setHovered(true)}
        onMouseLeave={() => setHovered(false)}
      >
        {children}
      </div>
      {shown &&
        point &&
        createPortal(
          // Its own layer: showing and hiding it repaints nothing beneath (a diagram of hundreds of cards).
          <div
            role="tooltip"
            className="pointer-events-none fixed z-[9999] whitespace-nowrap rounded border border-gray-700 bg-gray-900 px-2 py-1 text-xs text-gray-100 shadow-2xl will-change-transform"
            style={{ left: point.x, top: point.y, transform: tooltipShift(position, align) }}
          >
            {content}
          </div>,
          document.body,
        )}
    </>
  );
}
