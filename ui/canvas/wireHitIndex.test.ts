import { describe, expect, it } from 'vitest';
import { buildHitIndex, firstHit, HIT_REACH, type Course } from './wireHitIndex';

// Distance from a point to an orthogonal course, as the stroke test measures a butt-capped band.
function onBand(course: Course, x: number, y: number): boolean {
  for (let i = 0; i + 3 < course.length; i += 2) {
    const [x0, y0, x1, y1] = course.slice(i, i + 4);
    const inX = x >= Math.min(x0, x1) - (x0 === x1 ? HIT_REACH : 0) && x <= Math.max(x0, x1) + (x0 === x1 ? HIT_REACH : 0);
    const inY = y >= Math.min(y0, y1) - (y0 === y1 ? HIT_REACH : 0) && y <= Math.max(y0, y1) + (y0 === y1 ? HIT_REACH : 0);
    if (inX && inY) return true;
  }
  return false;
}

const courses: (Course | null)[] = [
  [0, 0, 50, 0, 50, 100, 100, 100],
  null,
  [0, 40, 50, 40, 50, 40, 200, 40],
];

describe('the wire hit index', () => {
  const index = buildHitIndex(courses);
  it.each([
    ['on the first segment', 20, 0, [0]],
    ['10 units beside the first segment', 20, 10, [0]],
    ['11 units beside every segment', 20, -11, []],
    ['near two wires: the later drawn first', 50, 40, [2, 0]],
    ['past the end of a course', 111, 100, []],
  ])('%s', (_, x, y, expected) => {
    expect(index.near(x, y)).toEqual(expected);
  });

  it('the stroke test picks among the candidates, topmost first', () => {
    const hit = (x: number, y: number) => firstHit(index.near(x, y), (i) => onBand(courses[i]!, x, y));
    expect(hit(50, 40)).toBe(2);
    // Past a course's end its box still reaches, its butt-ended band does not.
    expect(index.near(205, 40)).toEqual([2]);
    expect(hit(205, 40)).toBeNull();
    expect(hit(61, 51)).toBeNull();
  });

  it('an empty drawing finds nothing', () => {
    expect(buildHitIndex([null]).near(0, 0)).toEqual([]);
  });
});
