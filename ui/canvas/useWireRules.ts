// The canvas library selects and deletes the edges it holds; the wires live in
// the wire layer instead, so the library's own selection actions are wrapped
// to treat the wires exactly as they would treat edges, the delete key
// removes the wires the library would have removed with it, and a selection
// box can start on a wire.
import { useCallback, useEffect, useLayoutEffect, useRef } from 'react';
import { useKeyPress, useStoreApi, type NodeChange, type ReactFlowState } from '@xyflow/react';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode, WireEdge } from '../records/types';
import {
  wireClickChanges,
  wireSelectionChanges,
  wiresAt,
  wiresToDelete,
  type WireClick,
} from './wireSelection';
import { nodeIndex } from './graphIndex';

const DELETE_KEY = 'Backspace';

type SelectionActions = Pick<
  ReactFlowState<HarnessNode, WireEdge>,
  'addSelectedNodes' | 'resetSelectedElements' | 'unselectNodesAndEdges' | 'triggerNodeChanges'
>;

/** Installs the rules for the drawn `wires`; gives what a click (or selection key) on one of them does. */
export function useWireRules(wires: readonly WireEdge[]): (wire: WireEdge, click: WireClick) => void {
  const flowStore = useStoreApi<HarnessNode, WireEdge>();
  const drawn = useRef(wires);
  drawn.current = wires;

  useLayoutEffect(() => {
    const { addSelectedNodes, resetSelectedElements, unselectNodesAndEdges, triggerNodeChanges } = flowStore.getState();
    const original: SelectionActions = { addSelectedNodes, resetSelectedElements, unselectNodesAndEdges, triggerNodeChanges };
    const select = (ids: ReadonlySet<string>) => {
      const changes = wireSelectionChanges(drawn.current, ids);
      if (changes.length > 0) useHarnessStore.getState().onEdgesChange(changes);
    };
    const wrapped: SelectionActions = {
      addSelectedNodes(ids) {
        original.addSelectedNodes(ids);
        if (!flowStore.getState().multiSelectionActive) select(new Set());
      },
      resetSelectedElements() {
        original.resetSelectedElements();
        if (flowStore.getState().elementsSelectable) select(new Set());
      },
      unselectNodesAndEdges(which) {
        original.unselectNodesAndEdges(which);
        if (which?.edges === undefined) select(new Set());
      },
      // The library's selection box also selects every edge at a node it takes in.
      triggerNodeChanges(changes: NodeChange<HarnessNode>[]) {
        original.triggerNodeChanges(changes);
        if (flowStore.getState().userSelectionRect && changes.some((c) => c.type === 'select')) {
          select(wiresAt(drawn.current, nodeIndex(useHarnessStore.getState().nodes).selectedIds));
        }
      },
    };
    flowStore.setState(wrapped);
    return () => flowStore.setState(original);
  }, [flowStore]);

  // The library's own key rule (the key alone, not from a text field), so wires
  // go exactly when it deletes; it removes the nodes a moment later.
  const deletePressed = useKeyPress(DELETE_KEY, { actInsideInputWithModifier: false });
  useEffect(() => {
    if (!deletePressed) return;
    const changes = wiresToDelete(drawn.current, useHarnessStore.getState().nodes);
    if (changes.length > 0) useHarnessStore.getState().onEdgesChange(changes);
  }, [deletePressed]);

  return useCallback(
    (wire: WireEdge, click: WireClick) => {
      const flow = flowStore.getState();
      if (!flow.elementsSelectable) return;
      flowStore.setState({ nodesSelectionActive: false });
      const { edges, deselectNodes } = wireClickChanges(drawn.current, wire, click, flow.multiSelectionActive);
      if (deselectNodes) flow.unselectNodesAndEdges({ edges: [] });
      if (edges.length > 0) useHarnessStore.getState().onEdgesChange(edges);
    },
    [flowStore],
  );
}
