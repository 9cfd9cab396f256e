/** Marks an export step in the page's performance timeline, where the export benchmark reads it. */
export function markStep(exportName: 'pdf' | 'viewer', step: string, start: number): void {
  performance.measure(`quarnel-${exportName}-${step}`, { start, end: performance.now() });
}

/** Resolves once the page has drawn the next frame with what it holds now. */
export function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve())));
}
