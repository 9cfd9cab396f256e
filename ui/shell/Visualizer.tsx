// The visualizer screen: one canvas instance shared by the canvas, the panels
// and the PDF dialog; the canvas fills the row and the panels float over it.
import { ReactFlowProvider } from '@xyflow/react';
import { HarnessCanvas } from '../canvas/HarnessCanvas';
import { ExportPdfModal } from '../export/ExportPdfModal';
import { DataPanel } from '../panels/DataPanel';
import { QuickAccessPanel } from '../panels/QuickAccessPanel';
import { useAppStore } from '../stores/appStore';

export function Visualizer() {
  const isSidebarOpen = useAppStore((s) => s.isSidebarOpen);
  const isDataPanelOpen = useAppStore((s) => s.isDataPanelOpen);
  const viewerMode = useAppStore((s) => s.viewerMode);
  const showExportPdfModal = useAppStore((s) => s.showExportPdfModal);
  const setShowExportPdfModal = useAppStore((s) => s.setShowExportPdfModal);
  return (
    <ReactFlowProvider>
      <div data-testid="visualizer" className="relative flex-1 overflow-hidden">
        {isSidebarOpen && <QuickAccessPanel />}
        <HarnessCanvas />
      </div>
      {isDataPanelOpen && <DataPanel />}
      {showExportPdfModal && !viewerMode && <ExportPdfModal isOpen onClose={() => setShowExportPdfModal(false)} />}
    </ReactFlowProvider>
  );
}
