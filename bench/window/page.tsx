// The chromium side of `make bench-window`: the visualizer as an import leaves
// it, with the seeded harness that the program's window imports from CSV.
import '../canvas/bench.css';
import { createRoot } from 'react-dom/client';
import { generateNetlist } from '../netlist/generate';
import { useHarnessStore } from '../../ui/stores/harnessStore';
import { Visualizer } from '../../ui/shell/Visualizer';

const params = new URLSearchParams(location.search);
useHarnessStore
  .getState()
  .ingestData(generateNetlist({ connectors: Number(params.get('connectors')), wires: Number(params.get('wires')), seed: Number(params.get('seed')) }));

createRoot(document.getElementById('root')!).render(
  <div className="flex h-screen w-screen flex-col">
    <Visualizer />
  </div>,
);
