import { CircleAlert, CircleCheck, Info } from 'lucide-react';
import { Tooltip } from '../widgets/Tooltip';
import type { HeaderMatch } from './headerMatching';
import type { MappingField } from './mappingFields';
import { MATCH_THRESHOLD } from './mappingProposal';

export interface FieldCardProps {
  field: MappingField;
  /** The mapped header, or "" when unmapped. */
  value: string;
  matches: readonly HeaderMatch[];
  duplicate: boolean;
  dark: boolean;
  onChange: (header: string) => void;
}

export const NONE_OPTION_TEXT = '(NONE) -- Select Column --';

/** One canonical field: its label, help, state mark and header dropdown. */
export function FieldCard({ field, value, matches, duplicate, dark, onChange }: FieldCardProps) {
  const good = value !== '' && !duplicate;
  const best = matches.filter((m) => m.score > MATCH_THRESHOLD);
  const others = matches.filter((m) => m.score <= MATCH_THRESHOLD);
  const cardTone = good
    ? dark
      ? 'border-gray-700 bg-gray-800'
      : 'border-gray-200 bg-white'
    : dark
      ? 'border-red-800 bg-red-950/40'
      : 'border-red-200 bg-red-50';
  const selectTone = good
    ? dark
      ? 'border-gray-600 bg-gray-900 text-gray-100'
      : 'border-gray-300 bg-white text-gray-900'
    : dark
      ? 'border-red-700 bg-gray-900 text-red-300'
      : 'border-red-400 bg-white text-red-700';

  return (
    <div data-field={field.key} className={`flex flex-col gap-2 rounded-lg border p-3 ${cardTone}`}>
      <div className="flex items-center gap-2">
        <span className={`text-sm font-bold ${good ? '' : dark ? 'text-red-400' : 'text-red-600'}`}>{field.label}</span>
        {field.description && (
          <Tooltip content={field.description} position="top">
            <Info size={14} className={dark ? 'text-gray-400' : 'text-gray-500'} aria-label="info" />
          </Tooltip>
        )}
        <span className="ml-auto">
          {good ? (
            <CircleCheck size={18} className="text-green-500" aria-label="mapped" />
          ) : (
            <CircleAlert size={18} className="text-red-500" aria-label="not mapped" />
          )}
        </span>
      </div>
      {/* Options are keyed by place: a split can leave a header name in the list twice. */}
      <select
        aria-label={field.label}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        className={`w-full rounded border px-2 py-1.5 text-sm ${selectTone}`}
      >
        <option value="">{NONE_OPTION_TEXT}</option>
        {best.length > 0 && (
          <optgroup label="Best Matches" className="font-bold italic text-accent">
            {best.map((m, index) => (
              <option key={index} value={m.header}>
                {m.header}
              </option>
            ))}
          </optgroup>
        )}
        {others.length > 0 && (
          <optgroup label="Other Columns" className="italic text-gray-500">
            {others.map((m, index) => (
              <option key={index} value={m.header}>
                {m.header}
              </option>
            ))}
          </optgroup>
        )}
      </select>
      {duplicate && <p className={`text-xs ${dark ? 'text-red-400' : 'text-red-600'}`}>Duplicate mapping detected</p>}
    </div>
  );
}
