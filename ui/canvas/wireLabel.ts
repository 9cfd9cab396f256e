// The annotation beside a wire's source: which parts show, and where it sits.
import type { EdgeLabelToggles, WireEdgeData } from '../records/types';
import { isSetValue, valueText } from '../records/values';

export const TWISTED_MARK = ' \u267E\uFE0F';

type LabelData = Pick<WireEdgeData, 'gauge' | 'color' | 'wireLength' | 'twistedWith'>;

export function wireLabelText(data: Partial<LabelData> | undefined, toggles: EdgeLabelToggles): string {
  if (!data) return '';
  const parts: string[] = [];
  if (toggles.gauge && isSetValue(data.gauge)) parts.push(`${valueText(data.gauge)}AWG`);
  if (toggles.color && isSetValue(data.color)) parts.push(valueText(data.color));
  if (toggles.length && isSetValue(data.wireLength)) parts.push(`${valueText(data.wireLength)}mm`);
  let text = parts.join(' | ');
  if (toggles.twisted && isSetValue(data.twistedWith) && data.twistedWith !== 'undefined') text += TWISTED_MARK;
  return text;
}

export interface LabelVisibilityInput {
  trunk: boolean;
  sourceExpanded: boolean;
  dimmed: boolean;
  text: string;
}

export function isLabelShown({ trunk, sourceExpanded, dimmed, text }: LabelVisibilityInput): boolean {
  return !trunk && sourceExpanded && !dimmed && text !== '';
}

/** 60 units out from the source towards the target's side (left when straight above or below), 10 above. */
export function labelAnchor(sourceX: number, sourceY: number, targetX: number): { x: number; y: number } {
  return { x: targetX > sourceX ? sourceX + 60 : sourceX - 60, y: sourceY - 10 };
}

/** Bit mask of the four toggles, so a component can select them as one primitive. */
export function togglesMask(t: EdgeLabelToggles): number {
  return (t.gauge ? 1 : 0) | (t.color ? 2 : 0) | (t.length ? 4 : 0) | (t.twisted ? 8 : 0);
}

export function togglesFromMask(mask: number): EdgeLabelToggles {
  return { gauge: (mask & 1) !== 0, color: (mask & 2) !== 0, length: (mask & 4) !== 0, twisted: (mask & 8) !== 0 };
}
