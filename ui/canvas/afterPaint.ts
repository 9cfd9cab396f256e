// Work that must not hold up the frame being drawn: it runs once that frame
// has been painted, with the page's layout as the frame left it.

/** Runs `step` once the frame after now has been painted. Returns its cancellation. */
export function afterNextPaint(step: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(step, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}
