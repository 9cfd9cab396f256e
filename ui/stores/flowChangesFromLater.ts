// The program's page: the diagram's library comes with the later screens, which
// hand its change rules over when they are fetched, before any diagram is drawn.
import type { FlowChangeRules } from './flowChangeRules';

export const FLOW_CHANGES_MISSING_TEXT = 'The diagram changed before its library was loaded';

let installed: FlowChangeRules | undefined;

export function flowChanges(): FlowChangeRules {
  if (!installed) throw new Error(FLOW_CHANGES_MISSING_TEXT);
  return installed;
}

export function installFlowChanges(rules: FlowChangeRules): void {
  installed = rules;
}
