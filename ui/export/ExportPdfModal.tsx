// The "Export Build PDF" dialog: two modes, a busy layer while the document is
// made, and the failure's text in a red box.
import { useEffect, useState, type ReactNode } from 'react';
import { useReactFlow } from '@xyflow/react';
import { Database, FileDown, LoaderCircle, Monitor, X } from 'lucide-react';
import { errorText } from '../import/errorText';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode, WireEdge } from '../records/types';
import { exportBuildPdf, type PdfMode } from './buildPdf';
import { afterNextPaint } from './exportTiming';
import { loadExportLibraries } from './loadExportLibraries';
import { loadPdfFonts } from './pdfFont';

export interface ExportPdfModalProps {
  isOpen: boolean;
  onClose: () => void;
}

interface ModeOption {
  mode: PdfMode;
  icon: ReactNode;
  title: string;
  text: string;
}

const MODES: ModeOption[] = [
  {
    mode: 'all',
    icon: <Database size={28} className="text-blue-400" />,
    title: 'Full Harness (All Data)',
    text: 'Captures the entire schematic into a PDF image, and appends a complete tabular BOM of every row in the harness across subsequent pages.',
  },
  {
    mode: 'active',
    icon: <Monitor size={28} className="text-emerald-400" />,
    title: 'Active Screen',
    text: 'Captures exactly what is currently visible on your screen, and generates a BOM containing only the objects present within that view.',
  },
];

export function ExportPdfModal({ isOpen, onClose }: ExportPdfModalProps) {
  const reactFlowInstance = useReactFlow<HarnessNode, WireEdge>();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    // The export's libraries and fonts come from the host while the user chooses; a failure shows when the export needs them.
    if (!isOpen) return;
    loadExportLibraries().catch(() => undefined);
    loadPdfFonts().catch(() => undefined);
  }, [isOpen]);
  if (!isOpen) return null;
  const harnessStore = useHarnessStore.getState();
  const appStore = useAppStore.getState();

  const choose = async (mode: PdfMode) => {
    setBusy(true);
    setError(null);
    try {
      // The busy layer is drawn before the capture holds the page.
      await afterNextPaint();
      await exportBuildPdf({ mode, reactFlowInstance, harnessStore, appStore });
      onClose();
    } catch (e) {
      setError(errorText(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="fixed inset-0 flex items-center justify-center" style={{ zIndex: 200 }}>
      <div data-testid="export-pdf-overlay" className="absolute inset-0 bg-black/60" onClick={busy ? undefined : onClose} />
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="export-pdf-title"
        className="relative w-full max-w-2xl rounded-lg border border-gray-700 bg-gray-800 p-6 text-gray-100 shadow-2xl"
      >
        <div className="mb-4 flex items-center justify-between">
          <h2 id="export-pdf-title" className="flex items-center gap-2 text-lg font-bold">
            <FileDown size={22} className="text-blue-400" />
            Export Build PDF
          </h2>
          {!busy && (
            <button type="button" aria-label="Close" onClick={onClose} className="rounded p-1 text-gray-400 hover:bg-gray-700 hover:text-white">
              <X size={18} />
            </button>
          )}
        </div>
        {error && (
          <div role="alert" className="mb-4 rounded border border-red-500 bg-red-900/40 p-3 text-sm text-red-200">
            {error}
          </div>
        )}
        <div className="grid grid-cols-2 gap-4">
          {MODES.map((option) => (
            <button
              key={option.mode}
              type="button"
              disabled={busy}
              onClick={() => void choose(option.mode)}
              className="flex flex-col items-start gap-2 rounded-lg border border-gray-600 bg-gray-900 p-4 text-left hover:border-blue-500 hover:bg-gray-700 disabled:cursor-not-allowed disabled:opacity-50"
            >
              {option.icon}
              <span className="font-bold">{option.title}</span>
              <span className="text-xs leading-relaxed text-gray-400">{option.text}</span>
            </button>
          ))}
        </div>
        {busy && (
          <div data-testid="export-pdf-busy" className="absolute inset-0 flex flex-col items-center justify-center gap-3 rounded-lg bg-gray-900/90">
            <LoaderCircle size={36} className="animate-spin text-blue-400" />
            <span className="font-bold">Generating PDF...</span>
            <span className="text-xs text-gray-400">This may take a few seconds depending on the complexity of your harness.</span>
          </div>
        )}
      </div>
    </div>
  );
}
