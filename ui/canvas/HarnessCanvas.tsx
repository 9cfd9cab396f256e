// The diagram area: the store's connectors in the canvas library and the
// display list of wires on the wire canvas, with box selection, undo/redo keys,
// the trunk tooltip, the background and the top-right controls.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Background, BackgroundVariant, ReactFlow, useStore, useStoreApi, type NodeTypes } from '@xyflow/react';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode, WireEdge } from '../records/types';
import { selectionBoxRect } from './boxSelection';
import { CanvasControls } from './CanvasControls';
import { ConnectorNode } from './ConnectorNode';
import { FitViewController } from './FitViewController';
import { createDisplayWires, isTrunk } from './singleLine';
import { historyKeyAction } from './undoRedoKeys';
import { useBoxSelection } from './useBoxSelection';
import { useQuietTransitions } from './quietTransitions';
import { useWireRules } from './useWireRules';
import { WireCanvas } from './WireCanvas';
import { startBoxFromWire, type WireHandlers } from './wirePointer';
import './harnessCanvas.css';
import { isHoverGone } from './wireHover';

// Built once for the life of the page: the library re-creates every node when
// this table changes.
const NODE_TYPES: NodeTypes = { connector: ConnectorNode };
// The wires are painted on the wire canvas, not as the library's edges.
const NO_EDGES: WireEdge[] = [];
const SNAP_GRID: [number, number] = [20, 20];
const PRO_OPTIONS = { hideAttribution: true };
// From this many cards on, a pan moves the drawing as one layer (harnessCanvas.css).
const PAN_LAYER_MIN_CARDS = 150;
// WebKit paints a layer at its own scale, not the zoom's: below this zoom the
// layer of the zoomed drawing would hold many windows' worth of pixels (the
// whole diagram at full size at a fit zoom) and its first frame takes seconds.
const PAN_LAYER_MIN_ZOOM = 0.5;

interface TrunkTooltip {
  x: number;
  y: number;
  text: string;
}

function useHistoryKeys(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = historyKeyAction(event);
      if (!action) return;
      event.preventDefault();
      const { undo, redo } = useHarnessStore.getState();
      if (action === 'undo') undo();
      else redo();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}

export function HarnessCanvas() {
  const nodes = useHarnessStore((s) => s.nodes);
  const edges = useHarnessStore((s) => s.edges);
  const singleLineMode = useHarnessStore((s) => s.singleLineMode);
  const isNodesLocked = useHarnessStore((s) => s.isNodesLocked);
  const onNodesChange = useHarnessStore((s) => s.onNodesChange);
  const onEdgesChange = useHarnessStore((s) => s.onEdgesChange);
  const onConnect = useHarnessStore((s) => s.onConnect);
  const saveHistory = useHarnessStore((s) => s.saveHistory);
  const setHoveredEdgeId = useHarnessStore((s) => s.setHoveredEdgeId);
  const dark = useAppStore((s) => s.theme === 'dark');
  const isGridSnapping = useAppStore((s) => s.isGridSnapping);

  const displayWires = useRef(createDisplayWires()).current;
  const displayEdges = useMemo(
    () => displayWires(nodes, edges, singleLineMode) as WireEdge[],
    [displayWires, nodes, edges, singleLineMode],
  );

  const area = useRef<HTMLDivElement>(null);
  useQuietTransitions(area);
  const [tooltip, setTooltip] = useState<TrunkTooltip | null>(null);
  const { box, onPointerDown, onPointerMove, onPointerUp } = useBoxSelection();
  useHistoryKeys();

  useEffect(() => {
    if (!isHoverGone(useHarnessStore.getState().hoveredEdgeId, edges)) return;
    setHoveredEdgeId(null);
    setTooltip(null);
  }, [edges, setHoveredEdgeId]);

  const onNodeDragStart = useCallback(() => saveHistory(), [saveHistory]);
  const chooseWire = useWireRules(displayEdges);
  const flowStore = useStoreApi();
  const panLayerZoom = useStore((s) => s.transform[2] >= PAN_LAYER_MIN_ZOOM);
  const wireHandlers = useMemo<WireHandlers>(
    () => ({
      onPointerDown: (event) => startBoxFromWire(event, flowStore.getState().domNode?.querySelector('.react-flow__pane')),
      onMouseEnter(event, edge) {
        setHoveredEdgeId(edge.id);
        if (isTrunk(edge)) setTooltip({ x: event.clientX, y: event.clientY, text: `${edge.data?.mergedCount} Wires` });
      },
      onMouseMove(event, edge) {
        if (isTrunk(edge)) setTooltip({ x: event.clientX, y: event.clientY, text: `${edge.data?.mergedCount} Wires` });
      },
      onMouseLeave() {
        setHoveredEdgeId(null);
        setTooltip(null);
      },
      onChoose: chooseWire,
    }),
    [setHoveredEdgeId, chooseWire, flowStore],
  );

  const rect = box ? selectionBoxRect(box) : null;

  return (
    <div
      ref={area}
      className={`relative h-full w-full ${dark ? 'bg-gray-950' : 'bg-gray-50'}${
        nodes.length >= PAN_LAYER_MIN_CARDS && panLayerZoom ? ' quarnel-pan-layer' : ''
      }`}
      onContextMenu={(event) => event.preventDefault()}
      onPointerDown={onPointerDown}
      onPointerMove={box ? onPointerMove : undefined}
      onPointerUp={onPointerUp}
    >
      <ReactFlow<HarnessNode, WireEdge>
        nodes={nodes}
        edges={NO_EDGES}
        onNodesChange={onNodesChange}
        onEdgesChange={onEdgesChange}
        onConnect={onConnect}
        onNodeDragStart={onNodeDragStart}
        nodeTypes={NODE_TYPES}
        nodesDraggable={!isNodesLocked}
        snapToGrid={isGridSnapping}
        snapGrid={SNAP_GRID}
        fitView
        minZoom={0.05}
        maxZoom={2}
        proOptions={PRO_OPTIONS}
      >
        <Background variant={BackgroundVariant.Dots} gap={20} size={1} color={dark ? '#374151' : '#9ca3af'} />
        <CanvasControls />
        <FitViewController />
        <WireCanvas wires={displayEdges} handlers={wireHandlers} />
      </ReactFlow>
      {/* The box and the tooltip on their own layers: as they move, nothing of the diagram beneath is painted again. */}
      {rect && (
        <div
          className="pointer-events-none fixed rounded-sm border border-blue-500 bg-blue-500/10 will-change-transform"
          style={{ left: rect.x, top: rect.y, width: rect.width, height: rect.height, zIndex: 9999 }}
        />
      )}
      {tooltip && (
        <div
          className={`pointer-events-none fixed rounded-sm border px-1.5 py-0.5 font-mono text-[12px] font-bold shadow-lg will-change-transform ${
            dark ? 'border-gray-600 bg-gray-800 text-white' : 'border-gray-300 bg-white text-gray-900'
          }`}
          style={{ left: tooltip.x + 15, top: tooltip.y + 15, zIndex: 100 }}
        >
          {tooltip.text}
        </div>
      )}
    </div>
  );
}
