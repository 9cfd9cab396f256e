// Turns the store's fit-view requests into animated fits. Each request runs its
// own timer and none is cancelled: two requests close together give two fits.
import { useEffect, useRef } from 'react';
import { useReactFlow } from '@xyflow/react';
import { useHarnessStore } from '../stores/harnessStore';

export const FIT_VIEW_DELAY_MS = 50;
export const FIT_VIEW_DURATION_MS = 800;
export const FIT_VIEW_PADDING = 0.2;

export function FitViewController() {
  const trigger = useHarnessStore((s) => s.fitViewTrigger);
  const flow = useReactFlow();
  // The library's helpers change identity once its viewport is ready; only a
  // new request may start a fit.
  const fitView = useRef(flow.fitView);
  fitView.current = flow.fitView;
  useEffect(() => {
    if (trigger.count <= 0) return;
    setTimeout(() => {
      void fitView.current({ duration: FIT_VIEW_DURATION_MS, padding: FIT_VIEW_PADDING, nodes: trigger.nodes });
    }, FIT_VIEW_DELAY_MS);
  }, [trigger]);
  return null;
}
