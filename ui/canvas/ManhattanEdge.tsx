// A wire on the canvas: three orthogonal segments through its vertical run,
// coloured, sized and dimmed by the rules in wireStyle and dimming, with its
// own share of "Clean Up Routing".
import { memo, useLayoutEffect, useState } from 'react';
import { BaseEdge, EdgeLabelRenderer, useStore, useStoreApi, type EdgeProps, type ReactFlowState } from '@xyflow/react';
import { defaultRunX, manhattanPath, wireOffset } from '../layout/routeSearch';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore, type HarnessState } from '../stores/harnessStore';
import type { WireEdge } from '../stores/records';
import { isWireDimmed } from './dimming';
import { nodeIndex } from './graphIndex';
import { endsMeasured } from './measuredEnds';
import { HOVERED_CLASS, HOVER_DIM_CLASS } from './wireHover';
import { sweepRoute } from './routeSweep';
import { isTrunk } from './singleLine';
import { isLabelShown, labelAnchor, togglesFromMask, togglesMask, wireLabelText } from './wireLabel';
import { advanceRouteState, initialRouteState, settleRouteState, type WireEnds } from './wireRoute';
import {
  DIMMED_OPACITY,
  UNDERLAY_STROKE,
  hasUnderlay,
  strokeColour,
  underlayWidth,
  wireWidth,
} from './wireStyle';

type WireEdgeProps = EdgeProps<WireEdge>;

const WIRE_TRANSITION = 'all 0.4s ease-in-out';
const HOVERED = 1;
const DIMMED = 2;
const SOURCE_EXPANDED = 4;
const TOGGLES_SHIFT = 3;
const SWEEP_UNIT = 128;

/**
 * Everything this wire shows from the harness store packed into one number
 * (flags, label toggles, sweep count), so that a store change redraws only
 * the wires whose number it changes. Dimming by another wire's hover is left
 * to the stylesheet (see wireHover.css): a hover then redraws two wires, not all.
 */
function wireView(s: HarnessState, wire: WireEdgeProps): number {
  const toggles = togglesMask(s.edgeLabelToggles);
  let view = toggles << TOGGLES_SHIFT;
  if (s.hoveredEdgeId === wire.id) view |= HOVERED;
  if (isWireDimmed(s, wire, null)) view |= DIMMED;
  // Only a label cares whether the source is expanded; with no label part
  // chosen, Expand and Collapse All leave the wires that stay as they are.
  if (toggles !== 0 && nodeIndex(s.nodes).byId.get(wire.source)?.data.expanded === true) view |= SOURCE_EXPANDED;
  return view + s.routingSweepTrigger * SWEEP_UNIT;
}

interface SettleWatchProps {
  source: string;
  target: string;
  onSettled: () => void;
}

/**
 * Mounted only while a wire drawn after a sweep waits for its end nodes'
 * measurement, so the other wires keep no watch on the library's store.
 */
function SettleWatch({ source, target, onSettled }: SettleWatchProps) {
  const flowStore = useStoreApi();
  // Drawn again whenever the library takes a new record of either end or measures it.
  useStore((s: ReactFlowState) => s.nodeLookup.get(source));
  useStore((s: ReactFlowState) => s.nodeLookup.get(target));
  useLayoutEffect(() => {
    const current = nodeIndex(useHarnessStore.getState().nodes).byId;
    if (endsMeasured(flowStore.getState(), source, target, current)) onSettled();
  });
  return null;
}

function WireDrawing(props: WireEdgeProps) {
  const { id, source, target, sourceX, sourceY, targetX, targetY, data, selected, style, markerEnd } = props;
  const trunk = isTrunk(props);
  const dark = useAppStore((s) => s.theme === 'dark');
  const view = useHarnessStore((s) => wireView(s, props));
  const sweepCount = Math.floor(view / SWEEP_UNIT);

  const offset = wireOffset(props);
  const route = (ends: WireEnds) => sweepRoute(useHarnessStore.getState().nodes, source, target, ends, offset);
  const ends: WireEnds = { sourceX, sourceY, targetX, targetY };
  const [routeState, setRouteState] = useState(() => initialRouteState(ends, sweepCount));
  // Moved ends and a risen sweep count are applied during the drawing itself.
  const current = advanceRouteState(routeState, ends, sweepCount, route);
  if (current !== routeState) setRouteState(current);
  const settle = () => setRouteState((s) => settleRouteState(s, route));

  const hovered = (view & HOVERED) !== 0;
  const dimmed = (view & DIMMED) !== 0;
  const theme = dark ? 'dark' : 'light';
  const runX = current.routedX ?? defaultRunX(sourceX, targetX, offset);
  const path = manhattanPath(sourceX, sourceY, runX, targetX, targetY);
  const width = wireWidth(hovered, trunk, data?.gauge);
  // A wire is one stroke: its stroke's opacity looks exactly like the element's,
  // without the offscreen group that WebKit paints for every element below 1.
  const opacity = dimmed ? DIMMED_OPACITY : 1;
  const stroke = strokeColour({ hovered, selected: selected === true, trunk, color: data?.color, theme });
  const labelText = trunk ? '' : wireLabelText(data, togglesFromMask((view >> TOGGLES_SHIFT) & 15));
  const showLabel = isLabelShown({ trunk, sourceExpanded: (view & SOURCE_EXPANDED) !== 0, dimmed, text: labelText });
  const anchor = showLabel ? labelAnchor(sourceX, sourceY, targetX) : null;
  const hoverClass = hovered ? `${HOVER_DIM_CLASS} ${HOVERED_CLASS}` : HOVER_DIM_CLASS;

  return (
    <>
      {current.awaitingSettle && <SettleWatch source={source} target={target} onSettled={settle} />}
      {hasUnderlay(data?.color) && (
        <path
          d={path}
          fill="none"
          className={hoverClass}
          stroke={UNDERLAY_STROKE}
          strokeWidth={underlayWidth(width)}
          style={{ strokeOpacity: opacity, transition: WIRE_TRANSITION }}
        />
      )}
      <BaseEdge
        id={id}
        path={path}
        markerEnd={markerEnd}
        className={hoverClass}
        interactionWidth={20}
        style={{ ...style, stroke, strokeWidth: width, strokeOpacity: opacity, cursor: 'pointer', transition: WIRE_TRANSITION }}
      />
      {anchor && (
        <EdgeLabelRenderer>
          <div
            className={`${hoverClass} absolute whitespace-nowrap rounded-sm border px-1 py-px font-mono text-[10px] font-bold shadow-sm ${
              dark ? 'border-gray-700 bg-gray-950 text-gray-200' : 'border-gray-300 bg-white text-gray-700'
            }`}
            style={{
              transform: `translate(-50%, -50%) translate(${anchor.x}px, ${anchor.y}px)`,
              pointerEvents: 'none',
              zIndex: 10,
            }}
          >
            {labelText}
          </div>
        </EdgeLabelRenderer>
      )}
    </>
  );
}

/**
 * A trunk carries its first wire's id, so the library keeps one component for
 * both; the key gives the wire a fresh routed run whenever it becomes or stops
 * being a trunk, as a wire that leaves the canvas and comes back would have.
 */
function ManhattanEdgeView(props: WireEdgeProps) {
  return <WireDrawing key={isTrunk(props) ? 'trunk' : 'wire'} {...props} />;
}

export const ManhattanEdge = memo(ManhattanEdgeView);
