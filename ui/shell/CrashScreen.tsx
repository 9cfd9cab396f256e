// What stands in for the whole interface after an error while rendering.
import { useState } from 'react';
import { BugReportModal } from './BugReportModal';

export interface CrashScreenProps {
  eventId: string;
  resetError: () => void;
}

export function CrashScreen({ eventId, resetError }: CrashScreenProps) {
  const [isReportOpen, setReportOpen] = useState(true);
  return (
    <div data-crash-screen className="flex h-screen w-screen flex-col items-center justify-center gap-4 bg-gray-900 font-mono text-gray-100">
      <h1 className="text-2xl font-bold text-red-500">An unexpected error occurred.</h1>
      <p className="text-sm text-gray-400">Sentry Event: {eventId}</p>
      <div className="flex gap-4">
        <button type="button" onClick={resetError} className="rounded bg-slate-600 px-4 py-2 text-white hover:bg-slate-500">
          Try to Recover
        </button>
        <button type="button" onClick={() => setReportOpen(true)} className="rounded bg-blue-600 px-4 py-2 text-white hover:bg-blue-500">
          Report This Crash
        </button>
      </div>
      <BugReportModal isOpen={isReportOpen} onClose={() => setReportOpen(false)} sentryEventId={eventId} />
    </div>
  );
}
