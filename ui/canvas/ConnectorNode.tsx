// A connector or splice point on the canvas. Every store value it shows comes
// through a selector that answers a primitive (or an array kept while its
// content is unchanged), so a store change redraws only the cards it changes.
import { memo, useLayoutEffect, useMemo, useRef, useState, type CSSProperties, type ReactElement, type ReactNode, type RefObject } from 'react';
import { flushSync } from 'react-dom';
import { Handle, Position, useStoreApi, type NodeProps } from '@xyflow/react';
import { ChevronDown, ChevronUp } from 'lucide-react';
import { useShallow } from 'zustand/react/shallow';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode } from '../records/types';
import { isSetValue, valueText } from '../records/values';
import { PIN_DIMMED_HOVER_OPACITY, PIN_DIMMED_OPACITY, isNodeDimmed, pinDimMask, pinLabels } from './dimming';
import { cardForm } from './cardForm';
import { nodeIndex } from './graphIndex';
import { DIMMED_OPACITY } from './wireStyle';
import { iconMarkup, iconUrl } from './iconImage';
import { useTextFit } from './useTextFit';
import { installCardShadows } from './cardShadow';
import { POINT_STACK_CLASS, RESTING_POINT_STYLE } from './restingPoints';
import './connectorNode.css';
import './cardShadow.css';

const NO_PINS: readonly string[] = [];
// Read by the fades in connectorNode.css.
const DIMMED_CARD_STYLE = { '--quarnel-card-opacity': DIMMED_OPACITY } as CSSProperties;
const DIMMED_ROW_STYLE = {
  '--quarnel-pin-rest': PIN_DIMMED_OPACITY,
  '--quarnel-pin-hover': PIN_DIMMED_HOVER_OPACITY,
} as CSSProperties;
const EXPAND_ICON = iconMarkup(ChevronDown, 20, 3);
const COLLAPSE_ICON = iconMarkup(ChevronUp, 20, 3);
installCardShadows();

// Invisible connection points (connectorNode.css). A large connector has a
// hundred or more; kept in the normal flow and drawn transparent (which looks
// exactly like opacity 0 and stays connectable) they cost the page no
// positioned layer each, which is what makes panning a big harness slow.
const POINT_CLASS = 'quarnel-point';
// A pin row's point sits straight in the row, on the card's edge.
const ROW_POINT_CLASS = `${POINT_CLASS} quarnel-row-point`;

/** The chevron's grey at rest and the darker grey under the pointer, by theme. */
const PINS_BUTTON_GREYS = {
  light: { rest: 'gray-400', hover: 'gray-700' },
  dark: { rest: 'gray-400', hover: 'gray-600' },
} as const;

let installedTheme: 'dark' | 'light' | null = null;

/**
 * The class of a pins button's form (connectorNode.css). Its pictures in the
 * canvas's theme are put on the page's root once per theme: a harness has
 * hundreds of buttons, and a picture in each button's own style is parsed,
 * styled and drawn for each.
 */
function pinsIconClass(expand: boolean, dark: boolean): string {
  const theme = dark ? 'dark' : 'light';
  if (installedTheme !== theme) {
    installedTheme = theme;
    const greys = PINS_BUTTON_GREYS[theme];
    // Every picture first, then the writes: a colour read after a write to the
    // root would style the whole page again, once per read.
    const pictures = (['expand', 'collapse'] as const).flatMap((form) => {
      const icon = form === 'expand' ? EXPAND_ICON : COLLAPSE_ICON;
      return [
        [`--quarnel-pins-${form}`, iconUrl(icon, greys.rest)],
        [`--quarnel-pins-${form}-hover`, iconUrl(icon, greys.hover)],
      ] as const;
    });
    const root = document.documentElement.style;
    for (const [property, picture] of pictures) root.setProperty(property, picture);
  }
  return expand ? 'quarnel-pins-expand' : 'quarnel-pins-collapse';
}

/**
 * "Expand Pins" or "Collapse Pins": one undo step, then the new form. A grey
 * chevron, darker under the pointer.
 */
function PinsButton({ id, expand, dark }: { id: string; expand: boolean; dark: boolean }) {
  return (
    <button
      type="button"
      title={expand ? 'Expand Pins' : 'Collapse Pins'}
      className={`quarnel-icon-button ${pinsIconClass(expand, dark)}`}
      onClick={() => {
        // Read at the click: a watch per card on the store's actions would run at every store change.
        const { saveHistory, setNodeExpanded } = useHarnessStore.getState();
        saveHistory();
        setNodeExpanded(id, expand);
      }}
    />
  );
}

/** The span props of one line of text cut with an ellipsis. */
function useLine(className: string, text: string): { ref: RefObject<HTMLSpanElement | null>; className: string } {
  const { ref, fitClass } = useTextFit<HTMLSpanElement>(`${className}\n${text}`);
  return { ref, className: `block truncate ${fitClass} ${className}` };
}

function Line({ className, text }: { className: string; text: string }) {
  return <span {...useLine(className, text)}>{text}</span>;
}

/**
 * A row with a zero-width point stack at both card edges, each centred on its
 * edge, and the rest of the width between them. A flex row, not a grid: at
 * each card's intrinsic width a grid is laid out several times over, which at
 * hundreds of cards is a large part of the diagram's first layout.
 */
const EDGE_ROW = 'flex items-center';
const EDGE_ROW_MIDDLE = 'flex min-w-0 flex-auto items-center justify-center';

interface HandleStackProps {
  nodeId: string;
  type: 'source' | 'target';
  pins: readonly string[];
  /** The pointer is over the card: the points can start a connection. */
  live: boolean;
}

/**
 * A connection point as the library draws one at rest, without its own watch
 * on the library's store, and without the class of its kind that the library
 * measures points by: the wires place it by rule (cardGeometry). Starting or
 * ending a connection needs the pointer over the card, which makes the card's
 * points live library handles, measured then (useLivePointsMeasured).
 */
function restingHandle({ nodeId, type, pin, className, flow }: PointProps): ReactElement {
  const { rfId, noPanClassName } = flow;
  const position = type === 'target' ? Position.Left : Position.Right;
  return (
    <div
      key={`${type}-${pin}`}
      data-handleid={pin}
      data-nodeid={nodeId}
      data-handlepos={position}
      data-id={`${rfId}-${nodeId}-${pin}-${type}`}
      className={`react-flow__handle react-flow__handle-${position} nodrag ${noPanClassName} ${className} connectable connectablestart connectableend connectionindicator`}
      style={RESTING_POINT_STYLE}
    />
  );
}

/** The library's names that a resting point carries. */
interface FlowNames {
  rfId: string;
  noPanClassName: string;
}

/** The same object while the names stay. */
function useFlowNames(): FlowNames {
  const { rfId, noPanClassName } = useStoreApi().getState();
  return useMemo(() => ({ rfId, noPanClassName }), [rfId, noPanClassName]);
}

interface PointProps {
  nodeId: string;
  type: 'source' | 'target';
  pin: string;
  className: string;
  flow: FlowNames;
}

/**
 * One pin's point: a live library handle, or the resting look-alike (a plain
 * element, no component of its own: a large card has hundreds).
 */
function pinPoint(point: PointProps, live: boolean): ReactElement {
  if (!live) return restingHandle(point);
  const position = point.type === 'target' ? Position.Left : Position.Right;
  return <Handle key={`${point.type}-${point.pin}`} type={point.type} position={position} id={point.pin} className={point.className} />;
}

/** The points of the given pins, all at one spot. */
function HandleStack({ nodeId, type, pins, live }: HandleStackProps) {
  const flow = useFlowNames();
  return <div className={POINT_STACK_CLASS}>{pins.map((pin) => pinPoint({ nodeId, type, pin, className: POINT_CLASS, flow }, live))}</div>;
}

/** Labels (the same array while wires and pins are unchanged) and one dim flag per row. */
function usePinRows(id: string, pins: readonly string[]): { labels: readonly string[]; mask: string } {
  const labels = useHarnessStore(useShallow((s) => pinLabels(s.edges, id, pins)));
  const mask = useHarnessStore((s) => {
    const node = nodeIndex(s.nodes).byId.get(id);
    return node ? pinDimMask(s, node) : '';
  });
  return { labels, mask };
}

interface PinRowsProps {
  id: string;
  pins: readonly string[];
  dark: boolean;
  live: boolean;
}

// The 240 px hold the text; the padding comes on top.
const PIN_LABEL_CLASS = 'mx-auto box-content max-w-[240px] px-3 font-mono text-[12px]';

interface PinRowProps {
  nodeId: string;
  pin: string;
  label: string;
  dimmed: boolean;
  dark: boolean;
  live: boolean;
  flow: FlowNames;
}

/** One pin: its label between its two points. Drawn again only when its own look changes. */
const PinRow = memo(function PinRow({ nodeId, pin, label, dimmed, dark, live, flow }: PinRowProps) {
  const line = useLine(PIN_LABEL_CLASS, label);
  const point = (type: 'source' | 'target') => pinPoint({ nodeId, type, pin, className: ROW_POINT_CLASS, flow }, live);
  return (
    <div
      className={`flex items-center quarnel-pin-row py-1 ${
        dimmed
          ? dark ? 'text-gray-600' : 'text-gray-400'
          : `${dark ? 'text-gray-300 hover:bg-gray-700' : 'text-gray-800 hover:bg-gray-200'}`
      }`}
      style={dimmed ? DIMMED_ROW_STYLE : undefined}
    >
      {point('target')}
      <span {...line} title={label}>
        {label}
      </span>
      {point('source')}
    </div>
  );
});

function PinRows({ id, pins, dark, live }: PinRowsProps) {
  const { labels, mask } = usePinRows(id, pins);
  useLivePointsMeasured(id, live);
  const flow = useFlowNames();
  return (
    <div>
      <div className={`flex justify-center border-b ${dark ? 'border-gray-700' : 'border-gray-200'}`}>
        <PinsButton id={id} expand={false} dark={dark} />
      </div>
      {pins.map((pin, i) => (
        <PinRow key={pin} nodeId={id} pin={pin} label={labels[i] ?? pin} dimmed={mask[i] === '1'} dark={dark} live={live} flow={flow} />
      ))}
    </div>
  );
}

/**
 * The library measures a card's points only while they are live, to start or
 * end a connection on them; at rest it knows none (the wires place them by
 * rule), so an expand or collapse costs no measurement of every point. They are
 * measured as they are drawn, not a frame later as the library's own hook
 * does: a press, or the last move of a drag before its release, may come
 * before a busy machine's next frame.
 */
function useLivePointsMeasured(id: string, live: boolean): void {
  const flowStore = useStoreApi();
  const measuredLive = useRef(false);
  useLayoutEffect(() => {
    if (measuredLive.current === live) return;
    measuredLive.current = live;
    const { domNode, updateNodeInternals } = flowStore.getState();
    const nodeElement = domNode?.querySelector<HTMLDivElement>(`.react-flow__node[data-id="${id}"]`);
    if (nodeElement) updateNodeInternals(new Map([[id, { id, nodeElement, force: true }]]), { triggerFitView: false });
  }, [live, id, flowStore]);
}

/**
 * The points a collapsed card draws. All its pins' points sit at one spot, so
 * at rest one point per side, the first pin's, stands for them all; under the
 * pointer every pin has its live point, to start a connection from.
 */
function useCollapsedPoints(id: string, pins: readonly string[], live: boolean): readonly string[] {
  useLivePointsMeasured(id, live);
  return live ? pins : pins.slice(0, 1);
}

function CollapsedPins({ id, pins, dark, live }: PinRowsProps) {
  const points = useCollapsedPoints(id, pins, live);
  return (
    <div className={`${EDGE_ROW} py-2`}>
      <HandleStack nodeId={id} type="target" pins={points} live={live} />
      <div className={`${EDGE_ROW_MIDDLE} gap-1 px-3`}>
        <PinsButton id={id} expand dark={dark} />
        <span className={`text-[12px] font-medium ${dark ? 'text-gray-300' : 'text-gray-800'}`}>
          {pins.length} Pins Grouped
        </span>
      </div>
      <HandleStack nodeId={id} type="source" pins={points} live={live} />
    </div>
  );
}

function SplicePoint({ dark }: { dark: boolean }) {
  return (
    <div className="relative flex justify-center px-3 py-2">
      <Handle type="target" position={Position.Left} id="in" />
      <span className={`text-[12px] font-medium ${dark ? 'text-gray-200' : 'text-gray-800'}`}>SPLICE POINT</span>
      <Handle type="source" position={Position.Right} id="out" />
    </div>
  );
}

interface CardFrameProps {
  id: string;
  className: string;
  onLive: (live: boolean) => void;
  children: ReactNode;
}

/**
 * The card's outer box, which alone watches the card's dimming: a filter,
 * search or selection change then draws this box again, not the card's content.
 */
function CardFrame({ id, className, onLive, children }: CardFrameProps) {
  const dimmed = useHarnessStore((s) => isNodeDimmed(s, id));
  return (
    <div
      className={className}
      style={dimmed ? DIMMED_CARD_STYLE : undefined}
      // Live and measured before the next event: the library takes a drag's end
      // at a pointer move, which may be the very move that entered the card.
      onPointerEnter={() => flushSync(() => onLive(true))}
      onPointerLeave={() => onLive(false)}
    >
      {children}
    </div>
  );
}

function ConnectorNodeView({ id, data, selected }: NodeProps<HarnessNode>) {
  const pins = data.pins ?? NO_PINS;
  const form = cardForm(data);
  const dark = useAppStore((s) => s.theme === 'dark');
  const [live, setLive] = useState(false);
  const border = selected
    ? 'border-accent/90 quarnel-card-shadow-selected'
    : `${dark ? 'border-gray-600' : 'border-gray-300'} quarnel-card-shadow`;
  return (
    <CardFrame
      id={id}
      className={`quarnel-card w-max min-w-[180px] max-w-[280px] cursor-pointer rounded-lg border-2 ${
        dark ? 'bg-gray-800' : 'bg-white'
      } ${border}`}
      onLive={setLive}
    >
      <div
        className={`flex flex-col items-center gap-1 rounded-t-lg border-b p-3 ${
          dark ? 'border-gray-700 bg-gray-900' : 'border-gray-200 bg-gray-100'
        }`}
      >
        <div className={`text-[18px] font-black uppercase tracking-wider ${dark ? 'text-gray-100' : 'text-gray-900'}`}>
          {id}
        </div>
        {isSetValue(data.description) && (
          <Line className={`max-w-full text-[14px] font-semibold ${dark ? 'text-gray-300' : 'text-gray-700'}`} text={valueText(data.description)} />
        )}
        {isSetValue(data.partNumber) && (
          <Line className={`max-w-full font-mono text-[12px] ${dark ? 'text-gray-400' : 'text-gray-500'}`} text={valueText(data.partNumber)} />
        )}
      </div>
      {form === 'splice' ? (
        <SplicePoint dark={dark} />
      ) : form === 'rows' ? (
        <PinRows id={id} pins={pins} dark={dark} live={live} />
      ) : (
        <CollapsedPins id={id} pins={pins} dark={dark} live={live} />
      )}
    </CardFrame>
  );
}

/**
 * Drawn again only when what it shows changes: the library also passes the
 * card's measured size and position, which change as it is measured or dragged.
 */
export const ConnectorNode = memo(
  ConnectorNodeView,
  (a, b) => a.id === b.id && a.data === b.data && a.selected === b.selected,
);
