// Right-button box selection on the canvas wrapper's pointer events.
import { useCallback, useState, type PointerEvent } from 'react';
import { useReactFlow } from '@xyflow/react';
import { useHarnessStore } from '../stores/harnessStore';
import { boxSelectChanges, canStartBox, isClickBox, rectFromCorners, type SelectionBox } from './boxSelection';

const SECONDARY_BUTTON = 2;

export function useBoxSelection() {
  const [box, setBox] = useState<SelectionBox | null>(null);
  const { screenToFlowPosition } = useReactFlow();

  const onPointerDown = useCallback((event: PointerEvent) => {
    if (event.button !== SECONDARY_BUTTON || !canStartBox(event.target)) return;
    setBox({ startX: event.clientX, startY: event.clientY, currentX: event.clientX, currentY: event.clientY });
  }, []);

  const onPointerMove = useCallback((event: PointerEvent) => {
    const { clientX, clientY } = event;
    setBox((b) => (b ? { ...b, currentX: clientX, currentY: clientY } : b));
  }, []);

  const onPointerUp = useCallback(() => {
    if (!box) return;
    const { nodes, onNodesChange } = useHarnessStore.getState();
    // Corners go through the library's conversion, which snaps them to the grid while snapping is on.
    const area = isClickBox(box)
      ? null
      : rectFromCorners(
          screenToFlowPosition({ x: box.startX, y: box.startY }),
          screenToFlowPosition({ x: box.currentX, y: box.currentY }),
        );
    onNodesChange(boxSelectChanges(nodes, area));
    setBox(null);
  }, [box, screenToFlowPosition]);

  return { box, onPointerDown, onPointerMove, onPointerUp };
}
