// The forms a connector card is drawn in. Its connection points move when its
// form changes, and only the library's next measurement tells where to.
import type { ConnectorNodeData } from '../records/types';

/** A splice point (no pins), a row per pin, or the pins grouped in one row. */
export type CardForm = 'splice' | 'rows' | 'grouped';

export function cardForm(data: Partial<Pick<ConnectorNodeData, 'pins' | 'expanded'>> | undefined): CardForm {
  if (!data?.pins?.length) return 'splice';
  return data.expanded === true ? 'rows' : 'grouped';
}
