// Which drawn wires lie near a point: a static spatial index over the boxes of
// every wire's segments, built once per set of courses, so a pointer move asks
// a handful of wires instead of every one of them.
import Flatbush from 'flatbush';

/** A wire's course as x, y pairs of its corners in canvas units. */
export type Course = readonly number[];

/** Half the width of the band around a wire's course that counts as on the wire. */
export const HIT_REACH = 10;

export interface HitIndex {
  /** Indices of the courses with a segment box within reach of (x, y), the last drawn first. */
  near(x: number, y: number): number[];
}

export function buildHitIndex(courses: readonly (Course | null)[], reach = HIT_REACH): HitIndex {
  const owners: number[] = [];
  const boxes: number[] = [];
  courses.forEach((course, index) => {
    if (!course) return;
    for (let i = 0; i + 3 < course.length; i += 2) {
      const [x0, y0, x1, y1] = [course[i], course[i + 1], course[i + 2], course[i + 3]];
      owners.push(index);
      boxes.push(Math.min(x0, x1) - reach, Math.min(y0, y1) - reach, Math.max(x0, x1) + reach, Math.max(y0, y1) + reach);
    }
  });
  if (owners.length === 0) return { near: () => [] };
  const index = new Flatbush(owners.length);
  for (let i = 0; i < boxes.length; i += 4) index.add(boxes[i], boxes[i + 1], boxes[i + 2], boxes[i + 3]);
  index.finish();
  return {
    near(x, y) {
      const found = new Set(index.search(x, y, x, y).map((box) => owners[box]));
      return [...found].sort((a, b) => b - a);
    },
  };
}

/** The first of `candidates` (topmost first) whose stroke `onStroke` says holds the point. */
export function firstHit(candidates: readonly number[], onStroke: (index: number) => boolean): number | null {
  for (const index of candidates) if (onStroke(index)) return index;
  return null;
}
