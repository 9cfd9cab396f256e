// The one gate between a loaded sheet and the harness graph: maps the rows,
// drops rows without a wire ID or a connected end, counts metadata that
// disagrees, and checks the graph the rows would make.
import { z } from 'zod';
import { buildConnectorNodes } from '../records/connectorNodes';
import { CANONICAL_FIELD_ORDER, type MappedRow, type RawRow, type RawValue } from '../records/types';
import { isConnectedDesignator, isNoConnect, isSetValue, valueText } from '../records/values';
import { cellValue, isMissingValue } from './cells';
import type { ColumnMapping, MappingField } from './mappingFields';

export type ValidationResult =
  | { success: false; error: string; isFatal: true }
  | { success: true; validRows: MappedRow[]; inconsistencies: number; excludedCount: number };

// Built on the first check, not as the page loads: making the schemas is a
// good share of the page's start-up, and a web viewer never checks a sheet.
function buildGraphSchema() {
  const optionalText = z.string().nullish();
  // A workbook delivers numeric and true/false cells as numbers and booleans
  // (a part number 1897016); a text field takes them in their text form, as the
  // same sheet saved as CSV would give them.
  const cellAsText = z.preprocess(
    (value) => (typeof value === 'number' || typeof value === 'boolean' ? valueText(value) : value),
    optionalText,
  );
  const textOrNumber = z.union([z.string(), z.number()]).nullish();

  const GraphMetadataSchema = z.object({
    name: optionalText,
    description: optionalText,
    version: optionalText,
    createdAt: z
      .string()
      .regex(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?Z$/)
      .nullish(),
  });

  const HarnessNodeSchema = z.object({
    id: z.string().min(1),
    type: z.string().default('connector'),
    data: z.object({
      partNumber: cellAsText,
      description: cellAsText,
      pins: z.array(z.string()).nullish(),
    }),
    position: z.object({ x: z.number(), y: z.number() }),
  });

  const WireEdgeSchema = z.object({
    id: z.string().min(1),
    source: z.string().min(1),
    target: z.string().min(1),
    sourceHandle: optionalText,
    targetHandle: optionalText,
    data: z
      .object({
        gauge: textOrNumber,
        color: cellAsText,
        twistedWith: optionalText,
        wireLength: textOrNumber,
        signal: z.object({ type: cellAsText, name: cellAsText }).nullish(),
        sourceTerminalPn: cellAsText,
        targetTerminalPn: cellAsText,
      })
      .nullish(),
  });

  return z.object({
    metadata: GraphMetadataSchema.nullish(),
    nodes: z.array(HarnessNodeSchema),
    edges: z.array(WireEdgeSchema),
  });
}

let graphSchema: ReturnType<typeof buildGraphSchema> | undefined;

const DUPLICATE_MAPPING = 'Duplicate mappings detected. A column can only be mapped to one field.';
const MISSING_REQUIRED = 'Missing strictly required mappings: ';
const NO_ROWS_LEFT = 'Error: All rows are missing required data. Cannot generate diagram.';

const CANONICAL_KEYS: ReadonlySet<string> = new Set(CANONICAL_FIELD_ORDER);

function refuse(error: string): ValidationResult {
  return { success: false, error, isFatal: true };
}

/**
 * A copy of a row's own keys and values. Spreading the reader's parsed rows
 * costs the engine many times a plain assignment of their keys; only a
 * "__proto__" header, which an assignment would take for the prototype,
 * needs the spread.
 */
function copyRow(raw: RawRow): MappedRow {
  return Object.hasOwn(raw, '__proto__') ? { ...raw } : Object.assign({}, raw);
}

/** Raw keys and values unchanged, then every mapped canonical key; text upper-cased. */
function mapRow(raw: RawRow, entries: readonly [string, string][]): MappedRow {
  const row = copyRow(raw);
  for (const [key, header] of entries) {
    const value = cellValue(raw, header);
    row[key] = typeof value === 'string' ? value.toUpperCase() : value;
  }
  return row;
}

function isEmptyRow(row: MappedRow): boolean {
  for (const key in row) if (Object.hasOwn(row, key) && !isMissingValue(row[key])) return false;
  return true;
}

/** A wire ID and at least one connected end. */
function survives(row: MappedRow): boolean {
  return !isMissingValue(row.ID) && (!isNoConnect(row.From_ID) || !isNoConnect(row.To_ID));
}

function countInconsistencies(rows: readonly MappedRow[]): number {
  const records = new Map<string, { partNumber: RawValue | undefined; description: RawValue | undefined }>();
  let count = 0;
  const visit = (designator: RawValue | undefined, partNumber: RawValue | undefined, description: RawValue | undefined) => {
    if (!isConnectedDesignator(designator)) return;
    const id = valueText(designator as RawValue);
    const record = records.get(id);
    if (!record) {
      records.set(id, { partNumber, description });
      return;
    }
    for (const [field, value] of [['partNumber', partNumber], ['description', description]] as const) {
      if (isSetValue(record[field]) && isSetValue(value)) {
        if (record[field] !== value) count++;
      } else if (!isSetValue(record[field]) && isSetValue(value)) {
        record[field] = value;
      }
    }
  };
  for (const row of rows) {
    visit(row.From_ID, row.From_Connector_PN, row.From_Description);
    visit(row.To_ID, row.To_Connector_PN, row.To_Description);
  }
  return count;
}

function optionalValueText(value: RawValue | undefined): string | undefined {
  return value === undefined || value === null || value === '' ? undefined : valueText(value);
}

/**
 * Texts and empty cells always pass the graph schema: ids and ends are texts
 * of at least one character by construction. Only a workbook's numbers and
 * booleans can fail it, so only a sheet that holds one needs the graph built.
 */
function holdsOnlyTexts(rows: readonly MappedRow[]): boolean {
  for (const row of rows) {
    for (const key of CANONICAL_FIELD_ORDER) {
      const value = row[key];
      if (value !== undefined && value !== null && typeof value !== 'string') return false;
    }
  }
  return true;
}

function checkGraph(rows: readonly MappedRow[]): ValidationResult | null {
  if (holdsOnlyTexts(rows)) return null;
  // The node rule makes nodes of every connected end; here an end also needs
  // a set designator, so an unset one is passed on as a no-connect.
  const nodeRows = rows.map((row) =>
    isSetValue(row.From_ID) && isSetValue(row.To_ID)
      ? row
      : { ...row, From_ID: isSetValue(row.From_ID) ? row.From_ID : null, To_ID: isSetValue(row.To_ID) ? row.To_ID : null },
  );
  const nodes = buildConnectorNodes(nodeRows, { withPins: false });

  const edges = [];
  for (const row of rows) {
    if (isNoConnect(row.From_ID) || isNoConnect(row.To_ID)) continue;
    edges.push({
      id: valueText(row.ID as RawValue),
      source: valueText(row.From_ID as RawValue),
      target: valueText(row.To_ID as RawValue),
      sourceHandle: isSetValue(row.From_Cavity) ? valueText(row.From_Cavity as RawValue) : undefined,
      targetHandle: isSetValue(row.To_Cavity) ? valueText(row.To_Cavity as RawValue) : undefined,
      data: {
        gauge: row.Wire_gauge,
        color: row.Wire_color,
        twistedWith: optionalValueText(row.Twisted_With),
        wireLength: optionalValueText(row.Wire_length),
        signal: { type: row.Signal_Type, name: row.Signal_Name },
        sourceTerminalPn: row.From_Terminal_PN,
        targetTerminalPn: row.To_Terminal_PN,
      },
    });
  }

  const checked = (graphSchema ??= buildGraphSchema()).safeParse({ nodes, edges });
  if (checked.success) return null;
  const issue = checked.error.issues[0];
  return refuse(`Validation Error [${validationFieldName(issue.path.map(String).join('.'))}]: ${issue.message}`);
}

/** The name a schema issue is shown under: its path, or the field a wire member stands for. */
export function validationFieldName(path: string): string {
  let name = path;
  if (path.includes('edges') && path.includes('id')) name = 'Wire/Circuit ID';
  if (path.includes('source')) name = 'FROM ID';
  if (path.includes('target')) name = 'TO ID';
  return name;
}

export function processAndValidateData(
  rows: readonly RawRow[],
  columnMapping: ColumnMapping,
  requiredFields: readonly Pick<MappingField, 'key' | 'label'>[],
): ValidationResult {
  const entries = Object.entries(columnMapping).filter(([, header]) => header !== '');

  const headers = entries.map(([, header]) => header);
  if (new Set(headers).size !== headers.length) return refuse(DUPLICATE_MAPPING);

  const missing = requiredFields.filter((field) => !Object.hasOwn(columnMapping, field.key) || columnMapping[field.key] === '');
  if (missing.length > 0) return refuse(MISSING_REQUIRED + missing.map((field) => field.label).join(', '));

  const canonicalEntries = entries.filter(([key]) => CANONICAL_KEYS.has(key));
  const validRows: MappedRow[] = [];
  let excludedCount = 0;
  for (const raw of rows) {
    const row = mapRow(raw, canonicalEntries);
    if (isEmptyRow(row)) continue;
    if (survives(row)) validRows.push(row);
    else excludedCount++;
  }
  if (validRows.length === 0) return refuse(NO_ROWS_LEFT);

  const inconsistencies = countInconsistencies(validRows);
  const graphRefusal = checkGraph(validRows);
  if (graphRefusal) return graphRefusal;

  return { success: true, validRows, inconsistencies, excludedCount };
}
