import { useAppStore } from '../stores/appStore';
import { applyReimport, type ReimportSummary } from './reimport';

export interface ReimportSummaryModalProps {
  summary: ReimportSummary;
  setReimportSummary: (summary: ReimportSummary | null) => void;
}

/** "Re-import Summary": the counts of a pending re-import, applied or dropped. */
export function ReimportSummaryModal({ summary, setReimportSummary }: ReimportSummaryModalProps) {
  const dark = useAppStore((s) => s.theme) === 'dark';
  const apply = () => {
    applyReimport(summary);
    setReimportSummary(null);
  };
  return (
    <div className="fixed inset-0 z-[100] flex items-center justify-center bg-black/60 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="reimport-title"
        className={`w-full max-w-md rounded-lg border p-6 shadow-2xl ${dark ? 'border-gray-700 bg-gray-800 text-gray-100' : 'border-gray-200 bg-white text-gray-900'}`}
      >
        <h3 id="reimport-title" className="mb-3 text-lg font-bold">
          Re-import Summary
        </h3>
        <p className="mb-3 text-sm">Review the data changes before applying:</p>
        <ul className="mb-4 text-sm font-bold">
          <li className="mb-1 text-green-600">+ {summary.added} wires added</li>
          <li className="mb-1 text-red-600">- {summary.removed} wires removed</li>
          <li className="text-amber-600">~ {summary.modified} wires modified</li>
        </ul>
        <p className="mb-6 text-xs italic text-gray-500">Your existing canvas layout will be safely preserved.</p>
        <div className="flex justify-end gap-3">
          <button type="button" onClick={() => setReimportSummary(null)} className="rounded px-4 py-2 text-sm hover:bg-gray-500/20">
            Cancel
          </button>
          <button type="button" onClick={apply} className="rounded bg-accent px-4 py-2 text-sm font-bold text-white hover:bg-accent/90">
            Apply Changes
          </button>
        </div>
      </div>
    </div>
  );
}
