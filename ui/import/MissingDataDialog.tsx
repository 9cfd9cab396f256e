import { CircleAlert } from 'lucide-react';

export interface MissingDataDialogProps {
  excludedCount: number;
  inconsistencies: number;
  onCancel: () => void;
  onProceed: () => void;
  dark: boolean;
}

/** Asks before generating when rows were dropped or endpoint metadata disagrees. */
export function MissingDataDialog({ excludedCount, inconsistencies, onCancel, onProceed, dark }: MissingDataDialogProps) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-4 backdrop-blur-sm">
      <div role="dialog" aria-modal="true" aria-labelledby="missing-data-title" className={`w-full max-w-lg rounded-lg border p-6 shadow-2xl ${dark ? 'border-gray-700 bg-gray-800 text-gray-100' : 'border-gray-200 bg-white text-gray-900'}`}>
        <div className="mb-4 flex items-center gap-3">
          <CircleAlert size={24} className="text-amber-500" />
          <h3 id="missing-data-title" className="text-lg font-bold">
            Missing Data Detected
          </h3>
        </div>
        <p className={`mb-6 text-sm leading-relaxed ${dark ? 'text-gray-300' : 'text-gray-700'}`}>
          <strong className="text-amber-500">{excludedCount} rows</strong> are missing required data (Wire ID, FROM ID, or TO ID) and will be
          excluded from the visualizer.
          <br />
          <br />
          {inconsistencies > 0 && (
            <>
              <strong className="text-amber-500">{inconsistencies} inconsistencies</strong> detected in node metadata (e.g. mismatched Part
              Numbers or Descriptions for the same ID).
              <br />
              <br />
            </>
          )}
          Do you want to proceed and generate the diagram with the remaining valid data?
        </p>
        <div className="flex justify-end gap-3">
          <button type="button" onClick={onCancel} className={`rounded px-4 py-2 text-sm ${dark ? 'text-gray-300 hover:bg-gray-700' : 'text-gray-700 hover:bg-gray-100'}`}>
            Cancel
          </button>
          <button type="button" onClick={onProceed} className="rounded bg-amber-600 px-4 py-2 text-sm font-bold text-white hover:bg-amber-500">
            Proceed &amp; Generate
          </button>
        </div>
      </div>
    </div>
  );
}
