// The top-right panel: the minimap (while open) beside the control column with
// the library's fit-view button and the lock. The PDF export hides these by
// the library's class names, so both keep them.
import { memo, useCallback } from 'react';
import { ControlButton, Controls, MiniMap, Panel, type Node } from '@xyflow/react';
import { Lock, LockOpen } from 'lucide-react';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';

const INNER_PANEL = { position: 'static', margin: 0 } as const;

function CanvasControlsView() {
  const dark = useAppStore((s) => s.theme === 'dark');
  const minimapOpen = useAppStore((s) => s.isMinimapOpen);
  const locked = useHarnessStore((s) => s.isNodesLocked);
  const toggleNodeLock = useHarnessStore((s) => s.toggleNodeLock);

  const nodeColor = useCallback((n: Node) => (n.selected ? '#bfdbfe' : dark ? '#374151' : '#e5e7eb'), [dark]);
  const nodeStrokeColor = useCallback((n: Node) => (n.selected ? '#3b82f6' : dark ? '#9ca3af' : '#6b7280'), [dark]);

  return (
    <Panel position="top-right" className="flex items-start gap-2">
      {minimapOpen && (
        <MiniMap
          style={{ ...INNER_PANEL, width: 160, height: 120 }}
          // The library draws 160 x 120 inside the box: the border goes around that.
          className={`box-content overflow-hidden rounded-md border-2 shadow-lg ${dark ? 'border-gray-600' : 'border-gray-300'}`}
          bgColor={dark ? '#111827' : '#ffffff'}
          nodeColor={nodeColor}
          nodeStrokeColor={nodeStrokeColor}
          maskColor={dark ? 'rgba(0, 0, 0, 0.4)' : 'rgba(240, 240, 240, 0.3)'}
          maskStrokeColor={dark ? '#3b82f6' : '#2563eb'}
          maskStrokeWidth={2}
        />
      )}
      <Controls
        style={INNER_PANEL}
        showZoom={false}
        showInteractive={false}
        className={`overflow-hidden rounded-md border-2 ${
          dark ? 'border-gray-600 text-gray-200' : 'border-gray-300 text-gray-900'
        }`}
      >
        <ControlButton onClick={toggleNodeLock} title={locked ? 'Unlock Nodes' : 'Lock Nodes'}>
          {locked ? <Lock className="text-red-500" style={{ fill: 'none' }} /> : <LockOpen style={{ fill: 'none' }} />}
        </ControlButton>
      </Controls>
    </Panel>
  );
}

export const CanvasControls = memo(CanvasControlsView);
