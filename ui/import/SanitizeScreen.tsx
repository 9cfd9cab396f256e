import { ArrowLeft, ArrowRight, CircleAlert } from 'lucide-react';
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { MappedRow } from '../records/types';
import { detectConcatenatedColumns, splitConcatenatedColumns, type ConcatenatedColumn } from './concatenatedColumns';
import { FieldCard } from './FieldCard';
import {
  FROM_ENDPOINT_FIELDS,
  mappedHeader,
  STRICTLY_REQUIRED_KEYS,
  TO_ENDPOINT_FIELDS,
  WIRE_ATTRIBUTE_FIELDS,
  type MappingField,
} from './mappingFields';
import { computeMatchLists, isDuplicateMapping, proposeMapping, unmappedHeaders, type MatchLists } from './mappingProposal';
import { MissingDataDialog } from './MissingDataDialog';
import { SplitOffers } from './SplitOffers';
import { processAndValidateData } from './validation';

export { STRICTLY_REQUIRED_KEYS };

interface PendingGenerate {
  excludedCount: number;
  inconsistencies: number;
  validRows: MappedRow[];
}

const requiredIn = (column: MappingField['column']) => STRICTLY_REQUIRED_KEYS.filter((field) => field.column === column);

/** "Map Your Data": confirm or correct the proposed mapping, then generate. */
export function SanitizeScreen() {
  const rawHeaders = useAppStore((s) => s.rawHeaders);
  const rawRows = useAppStore((s) => s.rawRows);
  const columnMapping = useAppStore((s) => s.columnMapping);
  const theme = useAppStore((s) => s.theme);
  const dark = theme === 'dark';

  const [matchLists, setMatchLists] = useState<MatchLists | null>(null);
  const [showNotice, setShowNotice] = useState(false);
  const [offers, setOffers] = useState<ConcatenatedColumn[]>([]);
  const [appliedSplits, setAppliedSplits] = useState<ConcatenatedColumn[]>([]);
  const [pending, setPending] = useState<PendingGenerate | null>(null);

  // The proposal runs on a new header list; an existing mapping is kept.
  useEffect(() => {
    if (rawHeaders.length === 0) return;
    const app = useAppStore.getState();
    if (Object.keys(app.columnMapping).length === 0) {
      const proposal = proposeMapping(rawHeaders);
      setMatchLists(proposal.matchLists);
      app.setColumnMappings(proposal.mapping);
      setShowNotice(proposal.missingRequired);
    } else {
      setMatchLists((lists) => lists ?? computeMatchLists(rawHeaders));
    }
  }, [rawHeaders]);

  useEffect(() => {
    if (rawHeaders.length === 0 || rawRows.length === 0) return;
    const split = new Set(appliedSplits.map((s) => s.column));
    setOffers(detectConcatenatedColumns(rawHeaders, rawRows).filter((offer) => !split.has(offer.column)));
  }, [rawHeaders, rawRows, appliedSplits]);

  const unmapped = useMemo(() => unmappedHeaders(rawHeaders, columnMapping), [rawHeaders, columnMapping]);

  const changeField = (key: string, header: string) => {
    useAppStore.getState().setColumnMapping(key, header);
    setShowNotice(false);
  };

  const splitColumn = (column: string) => {
    const offer = offers.find((o) => o.column === column);
    if (!offer) return;
    const { newHeaders, newRows } = splitConcatenatedColumns([offer], rawHeaders, rawRows);
    setAppliedSplits((applied) => [...applied, offer]);
    useAppStore.setState({ columnMapping: {} });
    useAppStore.getState().setRawData(newHeaders, newRows);
  };

  const generate = (validRows: MappedRow[]) => {
    useHarnessStore.getState().ingestData(validRows);
    useAppStore.getState().setPhase('VISUALIZER');
  };

  const generateDiagram = () => {
    const result = processAndValidateData(rawRows, columnMapping, STRICTLY_REQUIRED_KEYS);
    if (!result.success) {
      useAppStore.getState().triggerToast(result.error);
      return;
    }
    if (result.excludedCount > 0 || result.inconsistencies > 0) {
      setPending({ excludedCount: result.excludedCount, inconsistencies: result.inconsistencies, validRows: result.validRows });
      return;
    }
    generate(result.validRows);
  };

  const card = (field: MappingField) => {
    const value = mappedHeader(columnMapping, field.key);
    return (
      <FieldCard
        key={field.key}
        field={field}
        value={value}
        matches={matchLists?.[field.key] ?? []}
        duplicate={isDuplicateMapping(columnMapping, value)}
        dark={dark}
        onChange={(header) => changeField(field.key, header)}
      />
    );
  };

  const muted = dark ? 'text-gray-400' : 'text-gray-600';
  const panel = dark ? 'border-gray-700 bg-gray-800/60' : 'border-gray-200 bg-white';
  const column = (heading: string, fields: readonly MappingField[]): ReactNode => (
    <div className="flex flex-col gap-3">
      <h4 className={`text-xs font-bold uppercase tracking-wider ${muted}`}>{heading}</h4>
      {fields.map(card)}
    </div>
  );

  return (
    <div className={`flex-1 overflow-auto ${dark ? 'bg-gray-900 text-gray-100' : 'bg-gray-50 text-gray-900'}`}>
      <div className="mx-auto flex w-full max-w-6xl flex-col gap-6 p-8">
        <h2 className={`border-b pb-3 text-2xl font-bold ${dark ? 'border-gray-700' : 'border-gray-300'}`}>Map Your Data</h2>
        <p className={`text-sm ${muted}`}>
          We found {rawHeaders.length} columns in your file. Please confirm our automatic fuzzy-matching or manually map the required fields to
          generate your visualizer. Any extra columns will be preserved and displayed in the data table automatically.
        </p>

        {showNotice && (
          <div role="alert" className={`flex items-start gap-3 rounded-lg border p-4 ${dark ? 'border-amber-700 bg-amber-950/40 text-amber-200' : 'border-amber-300 bg-amber-50 text-amber-900'}`}>
            <CircleAlert size={20} className="mt-0.5 shrink-0" />
            <div>
              <h3 className="font-bold">Missing Required Fields</h3>
              <p className="text-sm">
                We couldn't automatically detect your required topological columns. Please ensure this file contains From/To identifiers, and map
                them manually below.
              </p>
            </div>
          </div>
        )}

        {(offers.length > 0 || appliedSplits.length > 0) && (
          <SplitOffers offers={offers} applied={appliedSplits} dark={dark} onSplit={splitColumn} />
        )}

        <section className={`rounded-lg border border-l-4 border-l-red-500 p-5 ${panel}`}>
          <h3 className="text-lg font-bold">Required Fields</h3>
          <p className={`mb-4 text-sm ${muted}`}>These 3 topological identifiers are absolutely mandatory to generate the diagram.</p>
          <div className="grid grid-cols-1 gap-6 md:grid-cols-3">
            {column('Wire Attributes', requiredIn('shared'))}
            {column('FROM Unique ID / Designator', requiredIn('from'))}
            {column('TO Unique ID / Designator', requiredIn('to'))}
          </div>
        </section>

        <section className={`rounded-lg border p-5 ${panel}`}>
          <h3 className="text-lg font-bold">Supported Fields</h3>
          <p className={`mb-4 text-sm ${muted}`}>
            These fields are not required, but mapping them will enrich your visualizer with color logic, filters, and expanded tooltips.
          </p>
          <div className="grid grid-cols-1 gap-6 md:grid-cols-3">
            {column('Wire Attributes', WIRE_ATTRIBUTE_FIELDS)}
            {column('FROM Endpoint', FROM_ENDPOINT_FIELDS)}
            {column('TO Endpoint', TO_ENDPOINT_FIELDS)}
          </div>
        </section>

        <section className={`rounded-lg border p-5 ${panel}`}>
          <h3 className="mb-3 text-lg font-bold">Additional Unmapped Columns</h3>
          <div className="flex flex-wrap gap-2" data-testid="unmapped-columns">
            {unmapped.length === 0 ? (
              <span className={`text-sm ${muted}`}>All columns mapped!</span>
            ) : (
              unmapped.map((header, index) => (
                <span
                  key={`${header}-${index}`}
                  className={`rounded-full border px-3 py-1 font-mono text-xs ${dark ? 'border-gray-600 bg-gray-700 text-gray-200' : 'border-gray-300 bg-gray-100 text-gray-700'}`}
                >
                  {header}
                </span>
              ))
            )}
          </div>
          <p className={`mt-3 text-xs ${muted}`}>
            Unmapped columns above will be automatically preserved as {'"'}Extra Data{'"'} for viewing in the bottom Data Panel.
          </p>
        </section>

        <div className="flex items-center justify-between">
          <button
            type="button"
            onClick={() => useAppStore.getState().resetApp()}
            className={`flex items-center gap-1 rounded px-4 py-2 text-sm ${dark ? 'text-gray-300 hover:bg-gray-800' : 'text-gray-700 hover:bg-gray-200'}`}
          >
            <ArrowLeft size={16} /> New Project
          </button>
          <button
            type="button"
            onClick={generateDiagram}
            className="flex items-center gap-1 rounded bg-accent px-6 py-2 font-bold text-white shadow hover:bg-accent/90"
          >
            Generate Diagram <ArrowRight size={16} />
          </button>
        </div>
      </div>

      {pending && (
        <MissingDataDialog
          excludedCount={pending.excludedCount}
          inconsistencies={pending.inconsistencies}
          dark={dark}
          onCancel={() => setPending(null)}
          onProceed={() => {
            setPending(null);
            generate(pending.validRows);
          }}
        />
      )}
    </div>
  );
}
