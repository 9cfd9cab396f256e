// The targets of the column mapping: the canonical fields with their card
// labels, the words header matching compares with, and their help texts.
import type { ColumnMapping } from '../records/types';

export type { ColumnMapping };

/** One mapping target. `column` is set only for the required fields. */
export interface MappingField {
  key: string;
  column?: 'shared' | 'from' | 'to';
  label: string;
  aliases: readonly string[];
  description?: string;
}


export const STRICTLY_REQUIRED_KEYS: readonly MappingField[] = [
  {
    key: 'ID',
    column: 'shared',
    label: 'Wire/Circuit ID',
    aliases: ['id', 'wire', 'net', 'wirenumber', 'wireid', 'circuit'],
    description: 'Unique identifier for the wire or circuit. (e.g., W1023, NET-5)',
  },
  {
    key: 'From_ID',
    column: 'from',
    label: 'FROM Unique ID / Designator',
    aliases: ['fromid', 'source', 'conn1', 'fromconnectorid'],
    description: 'The identifier of the originating node. This is often the From CONNECTOR ID.',
  },
  {
    key: 'To_ID',
    column: 'to',
    label: 'TO Unique ID / Designator',
    aliases: ['toid', 'target', 'conn2', 'toconnectorid'],
    description: 'The identifier of the destination node. This is often the To CONNECTOR ID.',
  },
];

export const WIRE_ATTRIBUTE_FIELDS: readonly MappingField[] = [
  {
    key: 'Wire_color',
    label: 'Wire Color',
    aliases: ['color', 'colour'],
    description: 'The base color and optional stripe color of the wire. (e.g., RED, BLK/WHT)',
  },
  {
    key: 'Wire_gauge',
    label: 'Wire Size',
    aliases: ['gauge', 'awg', 'size'],
    description: 'The cross-sectional area or AWG of the wire. (e.g., 18 AWG, 0.5mm2)',
  },
  {
    key: 'Signal_Name',
    label: 'Signal Name',
    aliases: ['signal', 'name', 'signalname'],
    description: 'The human-readable name of the signal traversing the wire. (e.g., 12V_BATT, SENSOR_GND)',
  },
  {
    key: 'Signal_Type',
    label: 'Signal Type',
    aliases: ['type', 'signaltype'],
    description: 'The electrical classification of the signal. (e.g., Power, Ground, CAN-H)',
  },
  {
    key: 'Twisted_With',
    label: 'Twisted With',
    aliases: ['twisted', 'twist'],
    description: 'If this wire is twisted with another wire, enter the ID of the paired wire.',
  },
];

export const FROM_ENDPOINT_FIELDS: readonly MappingField[] = [
  {
    key: 'From_Description',
    label: 'FROM Description',
    aliases: ['fromdesc', 'fromname', 'sourcename', 'fromdescription'],
    description: 'Description or name of the FROM node. (e.g., Main VCU)',
  },
  {
    key: 'From_Connector_PN',
    label: 'FROM Part Number',
    aliases: ['frompn', 'sourcepn'],
    description: 'The manufacturer part number for the FROM connector body.',
  },
  {
    key: 'From_Cavity',
    label: 'FROM Pin/Cavity',
    aliases: ['fromcavity', 'frompin', 'pin1'],
    description: 'The specific pin or cavity number on the FROM connector. (e.g., 1, A, Pin-4)',
  },
  {
    key: 'From_Terminal_PN',
    label: 'FROM Terminal PN',
    aliases: ['fromterminal', 'fromcontact'],
    description: 'The specific terminal/contact part number used inside the FROM cavity.',
  },
];

export const TO_ENDPOINT_FIELDS: readonly MappingField[] = [
  {
    key: 'To_Description',
    label: 'TO Description',
    aliases: ['todesc', 'toname', 'targetname', 'todescription'],
    description: 'Description or name of the TO node.',
  },
  {
    key: 'To_Connector_PN',
    label: 'TO Part Number',
    aliases: ['topn', 'targetpn'],
    description: 'The manufacturer part number for the TO connector body.',
  },
  {
    key: 'To_Cavity',
    label: 'TO Pin/Cavity',
    aliases: ['tocavity', 'topin', 'pin2'],
    description: 'The specific pin or cavity number on the TO connector.',
  },
  {
    key: 'To_Terminal_PN',
    label: 'TO Terminal PN',
    aliases: ['toterminal', 'tocontact'],
    description: 'The specific terminal/contact part number used inside the TO cavity.',
  },
];

/** Mapped only by the automatic proposal: it has no card. */
export const AUTO_MAPPED_FIELDS: readonly MappingField[] = [
  { key: 'Wire_length', label: 'Wire Length', aliases: ['length', 'len'] },
];

/** The fields that have a card, in card order. */
export const MAPPING_FIELDS: readonly MappingField[] = [
  ...STRICTLY_REQUIRED_KEYS,
  ...WIRE_ATTRIBUTE_FIELDS,
  ...FROM_ENDPOINT_FIELDS,
  ...TO_ENDPOINT_FIELDS,
];

/** The fields the proposal and the dropdowns score, in scoring order. */
export const SCORED_FIELDS: readonly MappingField[] = [...MAPPING_FIELDS, ...AUTO_MAPPED_FIELDS];

/** A mapping entry counts as mapped only with a non-empty header. */
export function mappedHeader(mapping: ColumnMapping, key: string): string {
  return Object.hasOwn(mapping, key) ? mapping[key] : '';
}
