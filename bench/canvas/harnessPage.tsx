// Benchmark page: the harness canvas with the seeded 800-connector /
// 5,000-wire harness loaded straight into the stores.
import './bench.css';
import { createRoot } from 'react-dom/client';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import { Visualizer } from '../../ui/shell/Visualizer';
import { ConnectorNode } from '../../ui/canvas/ConnectorNode';
import { WireCanvas, shownWireDrawing } from '../../ui/canvas/WireCanvas';
import { createDisplayWires } from '../../ui/canvas/singleLine';
import { afterPaint, emptyPanePoint, ingestBenchHarness, panFor, whenDrawn } from './pageTools';
import { watchRenders } from './renderCount';

const params = new URLSearchParams(location.search);
// "wires": every wire drawn (single-line mode off), as the plain page draws them;
// "import": the view an import opens with (collapsed connectors, trunks).
const view = params.get('view') ?? 'wires';

const renders = watchRenders({ ConnectorNode, WireCanvas });
ingestBenchHarness();
if (view === 'wires') useHarnessStore.setState({ singleLineMode: false });

function drawnCount(): number {
  return shownWireDrawing()?.model().length ?? 0;
}

/** A connector of ordinary size: the first with 3 to 12 wires. */
function typicalNode(): { id: string; wires: number } {
  const { nodes, edges } = useHarnessStore.getState();
  for (const n of nodes) {
    const wires = edges.filter((e) => e.source === n.id || e.target === n.id).length;
    if (wires >= 3 && wires <= 12) return { id: n.id, wires };
  }
  return { id: nodes[0].id, wires: 0 };
}

async function dragFrame(selected: boolean) {
  const { id, wires } = typicalNode();
  const store = useHarnessStore.getState();
  if (selected) {
    store.onNodesChange([{ type: 'select', id, selected: true }]);
    await afterPaint();
  }
  const node = useHarnessStore.getState().nodes.find((n) => n.id === id)!;
  await afterPaint();
  renders.start();
  useHarnessStore.getState().onNodesChange([
    { type: 'position', id, position: { x: node.position.x + 20, y: node.position.y }, dragging: true },
  ]);
  await afterPaint();
  await afterPaint();
  renders.stop();
  const count = (name: string) => renders.tally.rendered.get(name)?.size ?? 0;
  const result = { node: id, ownWires: wires, connectorNodes: count('ConnectorNode'), wires: count('WireCanvas') };
  if (selected) useHarnessStore.getState().clearSelection();
  await afterPaint();
  return result;
}

async function cleanUp(): Promise<number> {
  await afterPaint();
  const t0 = performance.now();
  useHarnessStore.getState().triggerCleanUpRouting();
  await afterPaint();
  return performance.now() - t0;
}

const started = performance.now();
createRoot(document.getElementById('root')!).render(
  <div className="flex h-screen w-screen flex-col">
    <Visualizer />
  </div>,
);

const { nodes, edges, singleLineMode } = useHarnessStore.getState();
const expected = createDisplayWires()(nodes, edges, singleLineMode).length;
(window as unknown as { bench: unknown }).bench = {
  ready: (async () => {
    const drawnAt = await whenDrawn(expected, drawnCount);
    return { firstRenderMs: drawnAt - started, drawn: drawnCount() };
  })(),
  dragFrame,
  cleanUp,
  panFor,
  emptyPanePoint,
  routedCount: drawnCount,
};
