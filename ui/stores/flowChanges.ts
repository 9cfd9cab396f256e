// The rules the harness store applies the diagram's changes with. Tests and the
// web viewer take them with the page; the program's page build puts
// flowChangesFromLater.ts in this module's place, since the diagram's library
// comes with the later screens (the start screen draws no diagram).
import { flowChangeRules, type FlowChangeRules } from './flowChangeRules';

export function flowChanges(): FlowChangeRules {
  return flowChangeRules;
}
