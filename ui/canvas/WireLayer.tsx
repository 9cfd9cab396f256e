// Every drawn wire in one drawing inside the canvas library's edge layer.
// The library would draw each edge as its own element and check each of them
// on every pan frame; here a pan changes nothing, and a wire draws again only
// when one of its own end nodes moves or the stores change what it shows.
import {
  memo,
  useCallback,
  useLayoutEffect,
  useRef,
  useState,
  useSyncExternalStore,
  type KeyboardEvent,
  type ReactElement,
  type MouseEvent,
  type PointerEvent as ReactPointerEvent,
} from 'react';
import { createPortal } from 'react-dom';
import { Position, useStore, useStoreApi } from '@xyflow/react';
import type { HarnessNode, WireEdge } from '../stores/records';
import { useHarnessStore } from '../stores/harnessStore';
import { cardForm } from './cardForm';
import { nodeIndex } from './graphIndex';
import { ManhattanEdge } from './ManhattanEdge';
import { watchNodes, wireEndPoints, type NodeWatch } from './wireEnds';
import { sameEnds, type WireEnds } from './wireRoute';
import type { WireClick } from './wireSelection';

export interface WireHandlers {
  onPointerDown(event: ReactPointerEvent): void;
  onMouseEnter(event: MouseEvent, wire: WireEdge): void;
  onMouseMove(event: MouseEvent, wire: WireEdge): void;
  onMouseLeave(event: MouseEvent, wire: WireEdge): void;
  /** A click or a selection key on a wire. */
  onChoose(wire: WireEdge, click: WireClick): void;
}

interface WireSlotProps {
  wire: WireEdge;
  watch: NodeWatch;
  handlers: WireHandlers;
}

/** An end node is drawn in a new form that the library has not measured yet. */
const AWAITING = 'awaiting';

function useWireEnds(watch: NodeWatch, wire: WireEdge): WireEnds | null | typeof AWAITING {
  const last = useRef<WireEnds | null>(null);
  const { source, target, sourceHandle, targetHandle } = wire;
  const subscribe = useCallback((listener: () => void) => watch.subscribe([source, target], listener), [watch, source, target]);
  return useSyncExternalStore(subscribe, () => {
    const byId = nodeIndex(useHarnessStore.getState().nodes).byId;
    const form = (id: string) => {
      const node = byId.get(id);
      return node && cardForm(node.data);
    };
    if (watch.awaitsMeasure(source, form(source)) || watch.awaitsMeasure(target, form(target))) return AWAITING;
    const ends = wireEndPoints(watch.node(source), watch.node(target), sourceHandle, targetHandle);
    if (ends && last.current && sameEnds(ends, last.current)) return last.current;
    return (last.current = ends);
  });
}

// A drag that starts on a wire does not pan, as on the library's edges.
const NO_PAN_CLASS = 'nopan';

const SELECTION_KEYS: Record<string, WireClick> = { Enter: 'select', ' ': 'select', Escape: 'unselect' };

function WireSlotView({ wire, watch, handlers }: WireSlotProps) {
  const ends = useWireEnds(watch, wire);
  // Until its end nodes are measured in their new form (a render later, before
  // the frame is painted) the slot keeps what it drew: the same element, which
  // React does not draw again, and a wire new to the slot is drawn once.
  const drawn = useRef<ReactElement | null>(null);
  if (ends === AWAITING) return drawn.current;
  drawn.current = !ends || wire.hidden ? null : <WireGroup wire={wire} ends={ends} handlers={handlers} />;
  return drawn.current;
}

function WireGroup({ wire, ends, handlers }: { wire: WireEdge; ends: WireEnds; handlers: WireHandlers }) {
  const onKeyDown = (event: KeyboardEvent<SVGGElement>) => {
    const click = SELECTION_KEYS[event.key];
    if (!click) return;
    if (click === 'unselect') event.currentTarget.blur();
    handlers.onChoose(wire, click);
  };
  return (
    <g
      className={`react-flow__edge react-flow__edge-manhattan ${NO_PAN_CLASS} selectable${wire.selected ? ' selected' : ''}`}
      data-id={wire.id}
      data-testid={`rf__edge-${wire.id}`}
      tabIndex={0}
      role="group"
      aria-label={`Edge from ${wire.source} to ${wire.target}`}
      onPointerDown={handlers.onPointerDown}
      onClick={() => handlers.onChoose(wire, 'toggle')}
      onMouseEnter={(event) => handlers.onMouseEnter(event, wire)}
      onMouseMove={(event) => handlers.onMouseMove(event, wire)}
      onMouseLeave={(event) => handlers.onMouseLeave(event, wire)}
      onKeyDown={onKeyDown}
    >
      <ManhattanEdge
        id={wire.id}
        source={wire.source}
        target={wire.target}
        sourceHandleId={wire.sourceHandle}
        targetHandleId={wire.targetHandle}
        {...ends}
        sourcePosition={Position.Right}
        targetPosition={Position.Left}
        data={wire.data}
        type={wire.type}
        selected={wire.selected === true}
        animated={false}
        selectable
        deletable={wire.deletable !== false}
        style={wire.style}
        markerEnd={typeof wire.markerEnd === 'string' ? wire.markerEnd : undefined}
      />
    </g>
  );
}

const WireSlot = memo(WireSlotView);

/** The library's edge container, once the canvas is drawn. */
function useEdgeLayer(): Element | null {
  const domNode = useStore((s) => s.domNode);
  const [layer, setLayer] = useState<Element | null>(null);
  useLayoutEffect(() => setLayer(domNode?.querySelector('.react-flow__edges') ?? null), [domNode]);
  return layer;
}

interface WireLayerProps {
  wires: readonly WireEdge[];
  handlers: WireHandlers;
}

function WireLayerView({ wires, handlers }: WireLayerProps) {
  const flowStore = useStoreApi<HarnessNode, WireEdge>();
  const [watch] = useState(() => watchNodes(flowStore));
  useLayoutEffect(() => watch.start(), [watch]);
  const layer = useEdgeLayer();
  if (!layer) return null;
  return createPortal(
    <svg className="quarnel-wires">
      {wires.map((wire) => (
        <WireSlot key={wire.id} wire={wire} watch={watch} handlers={handlers} />
      ))}
    </svg>,
    layer,
  );
}

export const WireLayer = memo(WireLayerView);

/**
 * The library starts its Shift selection box from events that reach its pane,
 * and the wires are drawn outside that; a Shift drag that starts on a wire is
 * handed to the pane once the pointer moves (a Shift click still selects the
 * wire, as it would select an edge).
 */
export function startBoxFromWire(event: ReactPointerEvent, pane: Element | null | undefined): void {
  if (!pane || !event.shiftKey || event.button !== 0 || !event.isPrimary) return;
  const { clientX, clientY, pointerId, pointerType } = event;
  const stop = () => {
    window.removeEventListener('pointermove', onMove);
    window.removeEventListener('pointerup', stop);
  };
  const onMove = () => {
    stop();
    const init = { bubbles: true, cancelable: true, clientX, clientY, pointerId, pointerType, isPrimary: true, button: 0, buttons: 1, shiftKey: true };
    pane.dispatchEvent(new PointerEvent('pointerdown', init));
  };
  window.addEventListener('pointermove', onMove);
  window.addEventListener('pointerup', stop);
}
