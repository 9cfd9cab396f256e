// Where a tooltip's label goes: the anchor point beside its anchor's
// rectangle, and the shift that puts the label's matching edge on it.

export type TooltipPosition = 'top' | 'bottom' | 'left' | 'right';
export type TooltipAlign = 'start' | 'center' | 'end';

export const TOOLTIP_GAP = 6;

export interface AnchorRect {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

export function tooltipAnchorPoint(rect: AnchorRect, position: TooltipPosition, align: TooltipAlign): { x: number; y: number } {
  const alongX = align === 'start' ? rect.left : align === 'end' ? rect.right : (rect.left + rect.right) / 2;
  const middleY = (rect.top + rect.bottom) / 2;
  switch (position) {
    case 'top':
      return { x: alongX, y: rect.top - TOOLTIP_GAP };
    case 'bottom':
      return { x: alongX, y: rect.bottom + TOOLTIP_GAP };
    case 'left':
      return { x: rect.left - TOOLTIP_GAP, y: middleY };
    case 'right':
      return { x: rect.right + TOOLTIP_GAP, y: middleY };
  }
}

export function tooltipShift(position: TooltipPosition, align: TooltipAlign): string {
  const alongX = align === 'start' ? '0' : align === 'end' ? '-100%' : '-50%';
  switch (position) {
    case 'top':
      return `translate(${alongX}, -100%)`;
    case 'bottom':
      return `translate(${alongX}, 0)`;
    case 'left':
      return 'translate(-100%, -50%)';
    case 'right':
      return 'translate(0, -50%)';
  }
}
