// A generated netlist as a sheet: the columns under the headers a netlist
// file writes, so the mapping is the proposal's own.
import type { RawRow } from '../../ui/records/types';
import { generateNetlist, type NetlistOptions } from './generate';

const SHEET_HEADERS: Record<string, string> = {
  ID: 'Wire/Circuit ID',
  From_ID: 'From Designator',
  From_Description: 'FROM Description',
  From_Connector_PN: 'From Connector PN',
  From_Cavity: 'From Cavity',
  From_Terminal_PN: 'From Contact PN',
  To_ID: 'To Designator',
  To_Description: 'TO Description',
  To_Connector_PN: 'To Connector PN',
  To_Cavity: 'To Cavity',
  To_Terminal_PN: 'To Contact PN',
  Twisted_With: 'Twisted With',
  Signal_Name: 'Net Name',
  Signal_Type: 'Signal Type',
  Wire_color: 'Wire Color',
  Wire_gauge: 'Wire Size',
  Wire_length: 'Wire Length',
};

/** Generated rows as the reader gives a sheet of them: header texts as keys, in byte order. */
export function generatedSheetRows(options: NetlistOptions): RawRow[] {
  const headers = Object.entries(SHEET_HEADERS).sort(([, a], [, b]) => (a < b ? -1 : a > b ? 1 : 0));
  return generateNetlist(options).map((row) => {
    const raw: RawRow = {};
    for (const [key, header] of headers) raw[header] = (row[key] as string | undefined) ?? '';
    return raw;
  });
}

