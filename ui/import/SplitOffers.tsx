import { ArrowRight, CircleCheck, Scissors } from 'lucide-react';
import type { ConcatenatedColumn } from './concatenatedColumns';

export interface SplitOffersProps {
  offers: readonly ConcatenatedColumn[];
  applied: readonly ConcatenatedColumn[];
  dark: boolean;
  onSplit: (column: string) => void;
}

function NewNames({ column, dark }: { column: string; dark: boolean }) {
  const tone = dark ? 'text-green-400' : 'text-green-700';
  return (
    <span className="font-mono">
      <span className={tone}>{column}_ID</span> + <span className={tone}>{column}_Cavity</span>
    </span>
  );
}

/** The offer to split columns that join a designator and a cavity. */
export function SplitOffers({ offers, applied, dark, onSplit }: SplitOffersProps) {
  return (
    <div className={`rounded-lg border p-4 ${dark ? 'border-blue-800 bg-blue-950/40 text-blue-100' : 'border-blue-200 bg-blue-50 text-blue-900'}`}>
      <div className="flex items-start gap-3">
        <Scissors size={20} className="mt-0.5 shrink-0" />
        <div className="flex flex-1 flex-col gap-2">
          <h3 className="font-bold">Netlist Format Detected</h3>
          <p className="text-sm">
            We detected concatenated Connector ID and Cavity values (separated by a period or colon) in your data. Splitting will replace the
            original column with two new columns for better mapping.
          </p>
          {offers.map((offer, index) => (
            <div key={`${offer.column}-${index}`} data-offer={offer.column} className="flex flex-wrap items-center gap-2 text-sm">
              <span className="font-mono font-bold">{offer.column}</span>
              <span>(e.g., {offer.sampleValues[0]})</span>
              <ArrowRight size={14} />
              <NewNames column={offer.column} dark={dark} />
              <button
                type="button"
                onClick={() => onSplit(offer.column)}
                className="ml-auto flex items-center gap-1 rounded bg-blue-600 px-3 py-1 text-xs font-bold text-white hover:bg-blue-500"
              >
                <Scissors size={12} /> Split
              </button>
            </div>
          ))}
          {applied.map((split, index) => (
            <div key={`${split.column}-${index}`} data-applied={split.column} className="flex flex-wrap items-center gap-2 text-sm">
              <span className="font-mono line-through opacity-70">{split.column}</span>
              <ArrowRight size={14} />
              <NewNames column={split.column} dark={dark} />
              <span className={`ml-auto flex items-center gap-1 text-xs font-bold ${dark ? 'text-green-400' : 'text-green-700'}`}>
                <CircleCheck size={14} /> Split Applied
              </span>
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
