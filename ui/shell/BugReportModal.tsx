// The bug-report form: one POST to the maker's site with the description,
// the optional e-mail address, the version, the platform and the machine id.
import { Bug, CircleCheckBig, Send, TriangleAlert, X } from 'lucide-react';
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { platform } from '../platform';
import { trimWhiteSpace } from '../records/values';
import { BUG_REPORT_ORIGIN } from './buildSettings';
import { bugReportBody, crashDescription, failureText, sendBugReport } from './bugReport';
import { APP_VERSION } from './packageInfo';

export type BugReportStatus = 'idle' | 'submitting' | 'success' | 'error';

export interface BugReportModalProps {
  isOpen: boolean;
  onClose: () => void;
  sentryEventId?: string;
}

export function BugReportModal({ isOpen, onClose, sentryEventId }: BugReportModalProps) {
  const [description, setDescription] = useState('');
  const [email, setEmail] = useState('');
  const [status, setStatus] = useState<BugReportStatus>('idle');
  const [errorMessage, setErrorMessage] = useState('');
  const [machineFingerprint, setMachineFingerprint] = useState('');
  // Each opening (and each new crash id) is its own form: a request sent from
  // an earlier one must not write its outcome into this one.
  const opening = useRef(0);

  useEffect(() => {
    if (!isOpen) return;
    opening.current += 1;
    platform.invoke<string>('get_machine_fingerprint_cmd').then(
      (id) => setMachineFingerprint(typeof id === 'string' ? id : 'unavailable'),
      () => setMachineFingerprint('unavailable'),
    );
    setDescription(sentryEventId ? crashDescription(sentryEventId) : '');
    setEmail('');
    setStatus('idle');
    setErrorMessage('');
  }, [isOpen, sentryEventId]);

  if (!isOpen) return null;

  const sending = status === 'submitting';
  const platformName = navigator.platform;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (trimWhiteSpace(description) === '') return;
    const mine = opening.current;
    setStatus('submitting');
    setErrorMessage('');
    const body = bugReportBody({ description, email, sentryEventId, platformName, machineFingerprint, now: new Date() });
    try {
      await sendBugReport(BUG_REPORT_ORIGIN, body);
      if (opening.current === mine) setStatus('success');
    } catch (error) {
      if (opening.current !== mine) return;
      setStatus('error');
      setErrorMessage(failureText(error));
    }
  };

  return (
    <div className="fixed inset-0 z-[300] flex items-center justify-center bg-black/50 backdrop-blur-sm">
      <div role="dialog" aria-label="Bug report" className="w-full max-w-lg rounded-lg border border-slate-800 bg-slate-900 p-6 font-mono text-gray-100 shadow-2xl">
        <div className="mb-4 flex items-center justify-between">
          <h2 className="flex items-center gap-2 text-lg font-bold text-white">
            <Bug size={20} className="text-red-500" />
            {sentryEventId ? 'Crash Detected' : 'Report a Bug'}
          </h2>
          <button type="button" aria-label="Close" onClick={onClose} className="text-gray-400 hover:text-white">
            <X size={18} />
          </button>
        </div>

        {sentryEventId && status === 'idle' && (
          <div className="mb-4 flex gap-3 rounded border border-red-800 bg-red-900/30 p-3 text-red-200">
            <TriangleAlert size={20} className="shrink-0 text-red-400" />
            <div>
              <p className="font-bold">Something went wrong</p>
              <p className="text-xs">
                An unexpected error was captured automatically. Help us fix it by describing what you were doing when this happened.
              </p>
            </div>
          </div>
        )}

        {status === 'success' ? (
          <div className="flex flex-col items-center gap-3 py-6 text-center">
            <CircleCheckBig size={48} className="text-green-500" />
            <p className="text-lg font-bold text-white">Report Sent</p>
            <p className="text-sm text-gray-300">Thank you for helping improve Quarnel. We'll review your report shortly.</p>
            <button type="button" onClick={onClose} className="rounded bg-slate-700 px-4 py-2 text-sm text-white hover:bg-slate-600">
              Close
            </button>
          </div>
        ) : (
          <form onSubmit={submit} className="flex flex-col gap-4">
            <label className="flex flex-col gap-1 text-sm">
              <span>
                What happened? <span className="text-red-500">*</span>
              </span>
              <textarea
                name="description"
                value={description}
                onChange={(e) => setDescription(e.target.value)}
                disabled={sending}
                spellCheck
                placeholder="Describe the issue you encountered..."
                className="h-28 resize-none rounded border border-slate-700 bg-slate-800 p-2 text-sm text-white"
              />
            </label>
            <label className="flex flex-col gap-1 text-sm">
              <span>
                Email <span className="text-gray-500">(optional — for follow-up)</span>
              </span>
              <input
                name="email"
                type="email"
                value={email}
                onChange={(e) => setEmail(e.target.value)}
                disabled={sending}
                placeholder="you@example.com"
                className="rounded border border-slate-700 bg-slate-800 p-2 text-sm text-white"
              />
            </label>
            <div className="rounded bg-slate-800/60 p-3 text-xs text-gray-400">
              <p>App Version: {APP_VERSION}</p>
              <p>Platform: {platformName}</p>
              {sentryEventId && (
                <p>
                  Sentry ID: <span className="font-mono">{sentryEventId}</span>
                </p>
              )}
            </div>
            {status === 'error' && (
              <div role="alert" className="rounded border border-red-800 bg-red-900/30 p-3 text-sm text-red-300">
                {errorMessage}
              </div>
            )}
            <div className="flex justify-end gap-2">
              <button type="button" onClick={onClose} disabled={sending} className="rounded px-4 py-2 text-sm text-gray-300 hover:bg-slate-800">
                Cancel
              </button>
              <button
                type="submit"
                disabled={sending || trimWhiteSpace(description) === ''}
                className="flex items-center gap-2 rounded bg-blue-600 px-4 py-2 text-sm text-white hover:bg-blue-500 disabled:opacity-50"
              >
                <Send size={14} />
                {sending ? 'Sending...' : 'Send Report'}
              </button>
            </div>
          </form>
        )}
      </div>
    </div>
  );
}
