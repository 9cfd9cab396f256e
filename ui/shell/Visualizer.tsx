// The visualizer screen: one canvas instance shared by the canvas, the panels
// and the PDF dialog; the canvas fills the row and the panels float over it.
import { ReactFlowProvider } from '@xyflow/react';
import { HarnessCanvas } from '../canvas/HarnessCanvas';

export function Visualizer() {
  return (
    <ReactFlowProvider>
      <div className="relative flex-1 overflow-hidden">
        <HarnessCanvas />
      </div>
    </ReactFlowProvider>
  );
}
