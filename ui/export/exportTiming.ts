/** Marks a step in the page's performance timeline, where the benchmarks read it. */
export function markStep(area: 'pdf' | 'viewer' | 'project' | 'reimport' | 'bom', step: string, start: number): void {
  performance.measure(`quarnel-${area}-${step}`, { start, end: performance.now() });
}

/** Resolves once the page has drawn the next frame with what it holds now. */
export function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve())));
}

/** Marks a step measured elsewhere (a worker's own clock) as the `ms` that ended now. */
export function markSpanEndingNow(area: 'pdf', step: string, ms: number): void {
  const end = performance.now();
  performance.measure(`quarnel-${area}-${step}`, { start: Math.max(0, end - ms), end });
}
