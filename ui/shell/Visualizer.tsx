/** The visualizer phase: the canvas fills it and the panels float over it. */
export function Visualizer() {
  return <div data-testid="visualizer" className="relative flex-1 overflow-hidden" />;
}
