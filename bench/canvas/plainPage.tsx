// Baseline page: plain React Flow with the same nodes (ids and positions) and
// default edges, as an application would draw it without a custom canvas.
import { createRoot } from 'react-dom/client';
import { MiniMap, Background, ReactFlow, useEdgesState, useNodesState, type Edge, type Node } from '@xyflow/react';
import '@xyflow/react/dist/style.css';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import { emptyPanePoint, ingestBenchHarness, panFor, whenDrawn } from './pageTools';

ingestBenchHarness();
const { nodes: harnessNodes, edges: harnessEdges } = useHarnessStore.getState();
const initialNodes: Node[] = harnessNodes.map((n) => ({ id: n.id, position: n.position, data: { label: n.id } }));
const initialEdges: Edge[] = harnessEdges.map((e) => ({ id: e.id, source: e.source, target: e.target }));

const extras = new URLSearchParams(location.search).get('x') ?? '';
function PlainFlow() {
  const [nodes, , onNodesChange] = useNodesState(initialNodes);
  const [edges, , onEdgesChange] = useEdgesState(initialEdges);
  return (
    <div style={{ width: '100vw', height: '100vh' }}>
      <ReactFlow nodes={nodes} edges={edges} onNodesChange={onNodesChange} onEdgesChange={onEdgesChange} fitView={!extras.includes('z1')} defaultViewport={{ x: -4000, y: 0, zoom: extras.includes('z1') ? 1 : 0.5 }} minZoom={0.05} maxZoom={2}>{extras.includes('mm') && <MiniMap />}{extras.includes('bg') && <Background />}</ReactFlow>
    </div>
  );
}

const started = performance.now();
createRoot(document.getElementById('root')!).render(<PlainFlow />);
(window as unknown as { bench: unknown }).bench = {
  ready: whenDrawn(initialEdges.length).then((t) => ({ firstRenderMs: t - started, drawn: initialEdges.length })),
  panFor,
  emptyPanePoint,
};
