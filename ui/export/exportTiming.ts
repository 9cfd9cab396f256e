/** Marks a step in the page's performance timeline, where the benchmarks read it. */
export function markStep(area: 'pdf' | 'viewer' | 'project' | 'reimport' | 'bom', step: string, start: number): void {
  performance.measure(`quarnel-${area}-${step}`, { start, end: performance.now() });
}

/** Resolves once the page has drawn the next frame with what it holds now. */
export function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve())));
}
