// Turns the store's fit-view requests into animated fits. Each request runs its
// own timer and none is cancelled: two requests close together give two fits.
// A fit waits for the library to have the sizes of the cards it covers.
import { useEffect, useRef } from 'react';
import { useReactFlow, useStoreApi } from '@xyflow/react';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode, WireEdge } from '../records/types';
import { cardsToFit, whenSized } from './fitWhenSized';

export const FIT_VIEW_DELAY_MS = 50;
export const FIT_VIEW_DURATION_MS = 800;
export const FIT_VIEW_PADDING = 0.2;

export function FitViewController() {
  const trigger = useHarnessStore((s) => s.fitViewTrigger);
  const flow = useReactFlow();
  const flowStore = useStoreApi<HarnessNode, WireEdge>();
  // The library's helpers change identity once its viewport is ready; only a
  // new request may start a fit.
  const fitView = useRef(flow.fitView);
  fitView.current = flow.fitView;
  useEffect(() => {
    if (trigger.count <= 0) return;
    setTimeout(() => {
      const covered = () => cardsToFit(useHarnessStore.getState().nodes.map((node) => node.id), trigger.nodes);
      whenSized(flowStore, () => covered().ids, () => {
        void fitView.current({ duration: FIT_VIEW_DURATION_MS, padding: FIT_VIEW_PADDING, nodes: covered().nodes });
      });
    }, FIT_VIEW_DELAY_MS);
  }, [trigger, flowStore]);
  return null;
}
