// The visualizer screen: one canvas instance shared by the canvas, the panels
// and the PDF dialog; the canvas fills the row and the panels float over it.
import { ReactFlowProvider } from '@xyflow/react';
import { HarnessCanvas } from '../canvas/HarnessCanvas';
import { DataPanel } from '../panels/DataPanel';
import { QuickAccessPanel } from '../panels/QuickAccessPanel';
import { useAppStore } from '../stores/appStore';

export function Visualizer() {
  const isSidebarOpen = useAppStore((s) => s.isSidebarOpen);
  const isDataPanelOpen = useAppStore((s) => s.isDataPanelOpen);
  return (
    <ReactFlowProvider>
      <div data-testid="visualizer" className="relative flex-1 overflow-hidden">
        {isSidebarOpen && <QuickAccessPanel />}
        <HarnessCanvas />
      </div>
      {isDataPanelOpen && <DataPanel />}
    </ReactFlowProvider>
  );
}
