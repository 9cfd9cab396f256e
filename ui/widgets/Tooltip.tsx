import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { tooltipAnchorPoint, tooltipShift, type TooltipAlign, type TooltipPosition } from './tooltipPlacement';

export interface TooltipProps {
  children: ReactNode;
  content: ReactNode;
  position?: TooltipPosition;
  align?: TooltipAlign;
  className?: string;
}

/** A hover label in the top layer; it follows its anchor on scroll and resize. */
export function Tooltip({ children, content, position = 'right', align = 'center', className = '' }: TooltipProps) {
  const anchorRef = useRef<HTMLDivElement>(null);
  const [shown, setShown] = useState(false);
  const [point, setPoint] = useState<{ x: number; y: number } | null>(null);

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
        onMouseEnter={() => setShown(true)}
        onMouseLeave={() => {
          setShown(false);
          setPoint(null);
        }}
      >
        {children}
      </div>
      {shown &&
        point &&
        createPortal(
          <div
            role="tooltip"
            className="pointer-events-none fixed z-[9999] whitespace-nowrap rounded border border-gray-700 bg-gray-900 px-2 py-1 text-xs text-gray-100 shadow-2xl"
            style={{ left: point.x, top: point.y, transform: tooltipShift(position, align) }}
          >
            {content}
          </div>,
          document.body,
        )}
    </>
  );
}
