// The wires of the diagram painted on one canvas under the cards. The drawing
// keeps each wire's course (its routed run between "Clean Up Routing" sweeps),
// its look and the transition towards it, and paints again only on a frame
// after something changed: a pan or zoom, a moved or measured card, a store
// change, or a look still in its 0.4 s transition. Nothing runs while idle.
import { defaultRunX, wireOffset } from '../layout/routeSearch';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore, type HarnessState } from '../stores/harnessStore';
import type { WireEdge } from '../records/types';
import { cardForm } from './cardForm';
import { isWireDimmed } from './dimming';
import { nodeIndex } from './graphIndex';
import { endsMeasured } from './measuredEnds';
import { sweepRoute } from './routeSweep';
import { isTrunk } from './singleLine';
import { buildHitIndex, firstHit, HIT_REACH, type Course, type HitIndex } from './wireHitIndex';
import { isLabelShown, labelAnchor, wireLabelText } from './wireLabel';
import { paintWires, type PaintedWire, type PaintView } from './wirePaint';
import { advanceRouteState, initialRouteState, settleRouteState, type WireEnds, type WireRouteState } from './wireRoute';
import { DIMMED_OPACITY, hasUnderlay, strokeColour, wireWidth, type CanvasTheme } from './wireStyle';
import { isSettled, lookAt, parseColour, retarget, type WireTransition } from './wireTransition';
import { watchNodes, wireEndPoints, type FlowStore, type NodeWatch } from './wireEnds';

interface Entry {
  wire: WireEdge;
  route: WireRouteState | null;
  course: Course | null;
  transition: WireTransition | undefined;
  underlay: boolean;
  dash: readonly number[] | null;
  labelText: string;
  /** Keeps the drawing of the wire of its id it replaces (a trunk split by an expand) until it has a course of its own. */
  inherited: boolean;
}

/** What the tests read of one drawn wire. */
export interface DrawnWireModel {
  id: string;
  source: string;
  target: string;
  trunk: boolean;
  /** Corners in canvas units. */
  course: number[];
  stroke: string;
  width: number;
  opacity: number;
  underlay: boolean;
  label: string | null;
}

export interface WireDrawing {
  /** The display list, in drawing order. */
  setWires(wires: readonly WireEdge[]): void;
  /** The wire under a window point, topmost first, or null. */
  wireAt(clientX: number, clientY: number): WireEdge | null;
  /** Every drawn wire as it shows now. */
  model(): DrawnWireModel[];
  /**
   * Paints the canvas at `pixelRatio` bitmap pixels per CSS pixel, the looks at
   * rest, until the returned restore: a picture taken at that scale then holds
   * the wires drawn at its own resolution, not enlarged.
   */
  holdForPicture(pixelRatio: number): () => void;
  /** Follows the stores from now on; gives the stop. */
  start(): () => void;
}

// Painted beyond the pane by this share of its size on every side, so that a pan
// moves the painting as it is until it has moved that far or the view rests.
const PAN_MARGIN = 0.25;
const PAN_SETTLE_MS = 120;

/** A wire becomes a trunk or stops being one: its own routed run and transition, as a new wire. */
const keyOf = (wire: WireEdge) => (isTrunk(wire) ? `t${wire.id}` : `w${wire.id}`);

function dashOf(wire: WireEdge): readonly number[] | null {
  const dash = wire.style?.strokeDasharray;
  if (dash === undefined || dash === null || dash === '') return null;
  const parts = String(dash).split(/[\s,]+/).map(Number).filter((n) => Number.isFinite(n) && n >= 0);
  return parts.length > 0 && parts.some((n) => n > 0) ? parts : null;
}

function sameCourse(a: Course | null, b: Course): boolean {
  return a !== null && a.length === b.length && a.every((v, i) => v === b[i]);
}

/** Stroke test context: the band 20 units wide around a course, in canvas units. */
function strokeTester(): (course: Course, x: number, y: number) => boolean {
  const ctx = document.createElement('canvas').getContext('2d');
  if (!ctx) return () => false;
  ctx.lineWidth = 2 * HIT_REACH;
  ctx.lineCap = 'butt';
  ctx.lineJoin = 'miter';
  return (course, x, y) => {
    const path = new Path2D();
    path.moveTo(course[0], course[1]);
    for (let i = 2; i + 1 < course.length; i += 2) path.lineTo(course[i], course[i + 1]);
    return ctx.isPointInStroke(path, x, y);
  };
}

export function createWireDrawing(flowStore: FlowStore, canvas: HTMLCanvasElement): WireDrawing {
  const ctx = canvas.getContext('2d');
  const watch: NodeWatch = watchNodes(flowStore);
  let entries: Entry[] = [];
  let byKey = new Map<string, Entry>();
  let coursesDirty = true;
  let looksDirty = true;
  let frame = 0;
  let hitIndex: HitIndex | null = null;
  let onStroke: ((course: Course, x: number, y: number) => boolean) | null = null;
  let size = { width: 0, height: 0 };
  /** The pane's size when the canvas was last fitted to it. */
  let fittedPane: { width: number; height: number } | null = null;
  let margin = { x: 0, y: 0 };
  /** The view the canvas was last painted for; a pan until the next painting only moves the canvas. */
  let paintedAt: { x: number; y: number; zoom: number } | null = null;
  let settle: ReturnType<typeof setTimeout> | undefined;
  let pictureRatio: number | null = null;

  const theme = (): CanvasTheme => (useAppStore.getState().theme === 'dark' ? 'dark' : 'light');

  let stopped = false;
  let firstSoon = false;
  function schedule(): void {
    if (stopped) return;
    if (paintedAt === null && pictureRatio === null) {
      // Until the first painting, the wires are drawn as soon as the change
      // that may give them their courses is done: the cards' measurement comes
      // after the frame's callbacks, and waiting for the next frame would show
      // the cards one frame without their wires.
      if (!firstSoon) {
        firstSoon = true;
        queueMicrotask(() => {
          firstSoon = false;
          if (!stopped && paintedAt === null && frame === 0) draw(performance.now());
        });
      }
      return;
    }
    if (frame === 0) frame = requestAnimationFrame((now) => draw(now));
  }

  function updateCourses(): void {
    coursesDirty = false;
    const s = useHarnessStore.getState();
    const byId = nodeIndex(s.nodes).byId;
    const flow = flowStore.getState();
    const form = (id: string) => {
      const node = byId.get(id);
      return node && cardForm(node.data);
    };
    for (const entry of entries) {
      const { wire } = entry;
      const { source, target } = wire;
      // Until its end cards are measured in their new form the wire keeps the course it had.
      if (watch.awaitsMeasure(source, form(source)) || watch.awaitsMeasure(target, form(target))) continue;
      const ends = wire.hidden ? null : wireEndPoints(watch.node(source), watch.node(target), wire.sourceHandle, wire.targetHandle);
      if (!ends) {
        if (entry.course) hitIndex = null;
        entry.course = null;
        continue;
      }
      const offset = wireOffset(wire);
      const route = (e: WireEnds) => sweepRoute(s.nodes, source, target, e, offset);
      let state = entry.route ? advanceRouteState(entry.route, ends, s.routingSweepTrigger, route) : initialRouteState(ends, s.routingSweepTrigger);
      if (state.awaitingSettle && endsMeasured(flow, source, target, byId)) state = settleRouteState(state, route);
      entry.route = state;
      const runX = state.routedX ?? defaultRunX(ends.sourceX, ends.targetX, offset);
      const course = [ends.sourceX, ends.sourceY, runX, ends.sourceY, runX, ends.targetY, ends.targetX, ends.targetY];
      if (!sameCourse(entry.course, course)) {
        entry.course = course;
        hitIndex = null;
      }
      if (entry.inherited) {
        // Drawn anew in its own form, as a newly drawn element: no transition from the one it replaced.
        entry.inherited = false;
        entry.transition = undefined;
        looksDirty = true;
      }
    }
  }

  function updateLooks(now: number): void {
    looksDirty = false;
    const s: HarnessState = useHarnessStore.getState();
    const t = theme();
    const byId = nodeIndex(s.nodes).byId;
    for (const entry of entries) {
      const { wire } = entry;
      if (entry.inherited) continue;
      const trunk = isTrunk(wire);
      const hovered = s.hoveredEdgeId === wire.id;
      const dimmed = isWireDimmed(s, wire, s.hoveredEdgeId);
      const stroke = strokeColour({ hovered, selected: wire.selected === true, trunk, color: wire.data?.color, theme: t });
      const look = { colour: parseColour(stroke), width: wireWidth(hovered, trunk, wire.data?.gauge), opacity: dimmed ? DIMMED_OPACITY : 1 };
      entry.transition = retarget(entry.transition, look, now);
      entry.underlay = hasUnderlay(wire.data?.color);
      entry.dash = dashOf(wire);
      const text = trunk ? '' : wireLabelText(wire.data, s.edgeLabelToggles);
      const sourceExpanded = byId.get(wire.source)?.data.expanded === true;
      entry.labelText = isLabelShown({ trunk, sourceExpanded, dimmed, text }) ? text : '';
    }
  }

  function painted(now: number): { wires: PaintedWire[]; moving: boolean } {
    const wires: PaintedWire[] = [];
    let moving = false;
    for (const entry of entries) {
      const { course, transition } = entry;
      if (!course || !transition) continue;
      if (!isSettled(transition, now)) moving = true;
      const label = entry.labelText === '' ? null : { text: entry.labelText, ...labelAnchor(course[0], course[1], course[6]) };
      wires.push({ course, look: lookAt(transition, now), underlay: entry.underlay, dash: entry.dash, label });
    }
    return { wires, moving };
  }

  /** The canvas covers the pane and a margin around it (none in a picture): the painted area. */
  function fitCanvas(): number {
    const ratio = pictureRatio ?? (window.devicePixelRatio || 1);
    const parent = canvas.parentElement;
    const pane = { width: parent?.clientWidth ?? 0, height: parent?.clientHeight ?? 0 };
    fittedPane = pane;
    margin = pictureRatio === null
      ? { x: Math.round(pane.width * PAN_MARGIN), y: Math.round(pane.height * PAN_MARGIN) }
      : { x: 0, y: 0 };
    const width = pane.width + 2 * margin.x;
    const height = pane.height + 2 * margin.y;
    if (width !== size.width || height !== size.height || canvas.width !== Math.round(width * ratio)) {
      size = { width, height };
      canvas.width = Math.round(width * ratio);
      canvas.height = Math.round(height * ratio);
      canvas.style.width = `${width}px`;
      canvas.style.height = `${height}px`;
      canvas.style.left = `${-margin.x}px`;
      canvas.style.top = `${-margin.y}px`;
    }
    return ratio;
  }

  /** A pan within the margin: the painting moves with the view, and is painted anew once the view rests. */
  function shift([x, y, zoom]: readonly [number, number, number]): boolean {
    if (!paintedAt || frame !== 0 || coursesDirty || looksDirty || zoom !== paintedAt.zoom) return false;
    const dx = x - paintedAt.x;
    const dy = y - paintedAt.y;
    if (Math.abs(dx) > margin.x || Math.abs(dy) > margin.y) return false;
    canvas.style.transform = `translate(${dx}px, ${dy}px)`;
    // A drag of the pane is painted anew when it ends; a view moved by other means once it rests.
    clearTimeout(settle);
    if (!flowStore.getState().paneDragging) settle = setTimeout(schedule, PAN_SETTLE_MS);
    return true;
  }

  /** One frame; `atRest` paints every look as its transition ends. */
  function draw(now: number, atRest = false): void {
    frame = 0;
    if (coursesDirty) updateCourses();
    if (looksDirty) updateLooks(now);
    const { wires, moving } = painted(atRest ? Infinity : now);
    // Until the cards are measured no wire has a course: a canvas never painted
    // stays unsized and blank instead of being sized and cleared for nothing.
    if (wires.length === 0 && paintedAt === null && pictureRatio === null) return;
    const ratio = fitCanvas();
    const [x, y, zoom] = flowStore.getState().transform;
    const view: PaintView = { x: x + margin.x, y: y + margin.y, zoom, width: size.width, height: size.height, pixelRatio: ratio };
    if (ctx) paintWires(ctx, wires, view, theme());
    paintedAt = { x, y, zoom };
    canvas.style.transform = '';
    if (moving && !atRest) schedule();
  }

  function ensureHitIndex(): HitIndex {
    if (coursesDirty) updateCourses();
    return (hitIndex ??= buildHitIndex(entries.map((e) => e.course)));
  }

  return {
    setWires(wires) {
      const next = new Map<string, Entry>();
      const byId = new Map<string, Entry>();
      for (const entry of entries) if (!byId.has(entry.wire.id)) byId.set(entry.wire.id, entry);
      entries = wires.map((wire) => {
        const key = keyOf(wire);
        const kept = next.has(key) ? undefined : byKey.get(key);
        const replaced = kept ? undefined : byId.get(wire.id);
        const entry: Entry = kept
          ? { ...kept, wire }
          : {
              wire,
              route: null,
              course: replaced?.course ?? null,
              transition: replaced?.transition,
              underlay: replaced?.underlay ?? false,
              dash: replaced?.dash ?? null,
              labelText: '',
              inherited: replaced?.course != null,
            };
        next.set(key, entry);
        return entry;
      });
      byKey = next;
      hitIndex = null;
      coursesDirty = true;
      looksDirty = true;
      schedule();
    },

    wireAt(clientX, clientY) {
      const rect = (canvas.parentElement ?? canvas).getBoundingClientRect();
      const [tx, ty, zoom] = flowStore.getState().transform;
      const x = (clientX - rect.left - tx) / zoom;
      const y = (clientY - rect.top - ty) / zoom;
      const index = ensureHitIndex();
      onStroke ??= strokeTester();
      const test = onStroke;
      // Bright wires lie on top of dimmed ones.
      const opacity = (i: number) => entries[i].transition?.to.opacity ?? 1;
      const candidates = index.near(x, y).sort((a, b) => opacity(b) - opacity(a) || b - a);
      const hit = firstHit(candidates, (i) => test(entries[i].course!, x, y));
      return hit === null ? null : entries[hit].wire;
    },

    model() {
      const now = performance.now();
      if (coursesDirty) updateCourses();
      if (looksDirty) updateLooks(now);
      return entries.flatMap((entry): DrawnWireModel[] => {
        if (!entry.course || !entry.transition) return [];
        const look = lookAt(entry.transition, now);
        const [r, g, b] = look.colour.map(Math.round);
        return [{
          id: entry.wire.id,
          source: entry.wire.source,
          target: entry.wire.target,
          trunk: isTrunk(entry.wire),
          course: [...entry.course],
          stroke: `rgb(${r}, ${g}, ${b})`,
          width: Math.round(look.width * 100) / 100,
          opacity: Math.round(look.opacity * 100) / 100,
          underlay: entry.underlay,
          label: entry.labelText === '' ? null : entry.labelText,
        }];
      });
    },

    holdForPicture(pixelRatio) {
      pictureRatio = pixelRatio;
      if (frame !== 0) cancelAnimationFrame(frame);
      frame = 0;
      draw(performance.now(), true);
      return () => {
        pictureRatio = null;
        schedule();
      };
    },

    start() {
      const stopWatch = watch.start();
      let cardChanges = watch.changes();
      const stopFlow = flowStore.subscribe((s, prev) => {
        // A pan or zoom moves no course; a moved or measured card does (the
        // watch, subscribed first, has compared the cards). The library's other
        // changes (its pane's size, a change that only wakes its hooks) leave
        // the wires as they are.
        const cardsChanged = watch.changes() !== cardChanges || s.nodes !== prev.nodes;
        cardChanges = watch.changes();
        if (cardsChanged) coursesDirty = true;
        const panned = s.transform !== prev.transform;
        if (cardsChanged || (panned && !shift(s.transform)) || (prev.paneDragging && !s.paneDragging)) schedule();
      });
      const stopHarness = useHarnessStore.subscribe((s, prev) => {
        if (s.nodes !== prev.nodes || s.routingSweepTrigger !== prev.routingSweepTrigger) coursesDirty = true;
        if (
          s.nodes !== prev.nodes ||
          s.edges !== prev.edges ||
          s.hoveredEdgeId !== prev.hoveredEdgeId ||
          s.searchQuery !== prev.searchQuery ||
          s.activeFilters !== prev.activeFilters ||
          s.edgeLabelToggles !== prev.edgeLabelToggles
        ) {
          looksDirty = true;
        }
        if (coursesDirty || looksDirty) schedule();
      });
      const stopApp = useAppStore.subscribe((s, prev) => {
        if (s.theme !== prev.theme) {
          looksDirty = true;
          schedule();
        }
      });
      // Observing reports the pane's size at once, most often the size just painted for.
      const resize = new ResizeObserver((entries) => {
        const box = entries[entries.length - 1]?.contentRect;
        if (box && fittedPane && Math.round(box.width) === fittedPane.width && Math.round(box.height) === fittedPane.height) return;
        schedule();
      });
      if (canvas.parentElement) resize.observe(canvas.parentElement);
      // A moved window or a changed page zoom may bring another device pixel ratio.
      window.addEventListener('resize', schedule);
      coursesDirty = true;
      looksDirty = true;
      schedule();
      stopped = false;
      return () => {
        stopped = true;
        stopWatch();
        stopFlow();
        stopHarness();
        stopApp();
        resize.disconnect();
        clearTimeout(settle);
        window.removeEventListener('resize', schedule);
        if (frame !== 0) cancelAnimationFrame(frame);
        frame = 0;
      };
    },
  };
}

