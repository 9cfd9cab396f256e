/** Marks an export step in the page's performance timeline, where the export benchmark reads it. */
export function markStep(exportName: 'pdf' | 'viewer', step: string, start: number): void {
  performance.measure(`quarnel-${exportName}-${step}`, { start, end: performance.now() });
}
