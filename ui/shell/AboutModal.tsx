import { Info, RefreshCw } from 'lucide-react';
import { DialogHeader } from '../widgets/DialogHeader';
import { BrandWordmark } from '../widgets/BrandWordmark';
import { AppIcon } from './AppIcon';
import { APP_VERSION } from './packageInfo';
import { isBusyStatus } from './updateFlow';

export interface AboutModalProps {
  isOpen: boolean;
  onClose: () => void;
  /** Kept by the menu bar, so it outlives the dialog. */
  updateStatus: string | null;
  onCheckForUpdates: () => void;
}

/** Help > Version Info: the mark, the version and "Check for Updates". */
export function AboutModal({ isOpen, onClose, updateStatus, onCheckForUpdates }: AboutModalProps) {
  if (!isOpen) return null;
  const spinning = isBusyStatus(updateStatus);
  return (
    <div
      data-testid="about-overlay"
      className="fixed inset-0 z-[100] flex items-center justify-center bg-black/60 backdrop-blur-sm"
      onClick={onClose}
    >
      <div
        role="dialog"
        aria-label="About Quarnel"
        className="w-full max-w-sm rounded-lg border border-gray-600 bg-gray-800 p-6 text-center font-mono text-sm shadow-2xl"
        onClick={(event) => event.stopPropagation()}
      >
        <DialogHeader icon={<Info size={20} />} title="About Quarnel" onClose={onClose} />
        <div className="flex flex-col items-center text-gray-300">
          <AppIcon className="mb-2 h-12 w-auto text-white" />
          <BrandWordmark className="mb-4 h-8 w-auto text-white" />
          <p className="mb-4 italic text-gray-400">Advanced Wire Harness Visualizer</p>
          <div className="mt-4 w-full rounded border border-gray-700 bg-gray-900 p-4 text-left">
            <div className="mb-2 flex justify-between border-b border-gray-800 pb-2">
              <span className="text-gray-500">Version</span>
              <span data-testid="about-version" className="font-bold text-white">
                {APP_VERSION}
              </span>
            </div>
            <div className="pt-2">
              {updateStatus ? (
                <p data-testid="update-status" className="mb-2 text-center text-xs font-bold text-accent">
                  {updateStatus}
                </p>
              ) : null}
              <button
                type="button"
                onClick={onCheckForUpdates}
                className="flex w-full items-center justify-center gap-2 rounded border border-gray-600 bg-gray-800 px-3 py-2 text-xs text-gray-300 hover:bg-gray-700 hover:text-white"
              >
                <RefreshCw size={12} data-testid="update-icon" className={spinning ? 'animate-spin' : ''} />
                Check for Updates
              </button>
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}
