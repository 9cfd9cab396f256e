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
import { endsMeasured, measuredSizesKey } from './measuredEnds';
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

/** Everything this wire shows from the harness store, as one small number. */
function wireFlags(s: HarnessState, wire: WireEdgeProps): number {
  let flags = 0;
  if (s.hoveredEdgeId === wire.id) flags |= HOVERED;
  if (isWireDimmed(s, wire, s.hoveredEdgeId)) flags |= DIMMED;
  if (nodeIndex(s.nodes).byId.get(wire.source)?.data.expanded === true) flags |= SOURCE_EXPANDED;
  return flags;
}

function WireDrawing(props: WireEdgeProps) {
  const { id, source, target, sourceX, sourceY, targetX, targetY, data, selected, style, markerEnd } = props;
  const trunk = isTrunk(props);
  const dark = useAppStore((s) => s.theme === 'dark');
  const flags = useHarnessStore((s) => wireFlags(s, props));
  const toggles = useHarnessStore((s) => togglesMask(s.edgeLabelToggles));
  const sweepCount = useHarnessStore((s) => s.routingSweepTrigger);
  const flowStore = useStoreApi();

  const offset = wireOffset(props);
  const route = (ends: WireEnds) => sweepRoute(useHarnessStore.getState().nodes, source, target, ends, offset);
  const ends: WireEnds = { sourceX, sourceY, targetX, targetY };
  const [routeState, setRouteState] = useState(() => initialRouteState(ends, sweepCount));
  const current = advanceRouteState(routeState, ends, sweepCount, route);
  if (current !== routeState) setRouteState(current);

  // A wire drawn after a sweep waits for its end nodes' measurement; their
  // sizes are watched only while it waits.
  const awaiting = current.awaitingSettle;
  const sizes = useStore((s: ReactFlowState) => (awaiting ? measuredSizesKey(s, source, target) : ''));
  useLayoutEffect(() => {
    if (awaiting && endsMeasured(flowStore.getState(), source, target)) {
      setRouteState((s) => settleRouteState(s, route));
    }
    // `route` is rebuilt every drawing; what it depends on is listed here.
  }, [awaiting, sizes, sourceX, sourceY, targetX, targetY, source, target, offset]);

  const hovered = (flags & HOVERED) !== 0;
  const dimmed = (flags & DIMMED) !== 0;
  const theme = dark ? 'dark' : 'light';
  const runX = current.routedX ?? defaultRunX(sourceX, targetX, offset);
  const path = manhattanPath(sourceX, sourceY, runX, targetX, targetY);
  const width = wireWidth(hovered, trunk, data?.gauge);
  const opacity = dimmed ? DIMMED_OPACITY : 1;
  const stroke = strokeColour({ hovered, selected: selected === true, trunk, color: data?.color, theme });
  const labelText = trunk ? '' : wireLabelText(data, togglesFromMask(toggles));
  const showLabel = isLabelShown({ trunk, sourceExpanded: (flags & SOURCE_EXPANDED) !== 0, dimmed, text: labelText });
  const anchor = showLabel ? labelAnchor(sourceX, sourceY, targetX) : null;

  return (
    <>
      {hasUnderlay(data?.color) && (
        <path
          d={path}
          fill="none"
          stroke={UNDERLAY_STROKE}
          strokeWidth={underlayWidth(width)}
          style={{ opacity, transition: WIRE_TRANSITION }}
        />
      )}
      <BaseEdge
        id={id}
        path={path}
        markerEnd={markerEnd}
        interactionWidth={20}
        style={{ ...style, stroke, strokeWidth: width, opacity, cursor: 'pointer', transition: WIRE_TRANSITION }}
      />
      {anchor && (
        <EdgeLabelRenderer>
          <div
            className={`absolute whitespace-nowrap rounded-sm border px-1 py-px font-mono text-[10px] font-bold shadow-sm ${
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
