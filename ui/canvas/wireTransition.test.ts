import { describe, expect, it } from 'vitest';
import { easeInOut, isSettled, lookAt, parseColour, retarget, WIRE_TRANSITION_MS, type WireLook } from './wireTransition';

const RED: WireLook = { colour: [239, 68, 68, 1], width: 3, opacity: 1 };
const ORANGE: WireLook = { colour: [217, 111, 45, 1], width: 4, opacity: 1 };
const DIM: WireLook = { ...RED, opacity: 0.14 };

describe('the ease-in-out curve', () => {
  it.each([
    [0, 0],
    [0.25, 0.129],
    [0.5, 0.5],
    [0.75, 0.871],
    [1, 1],
  ])('at %f of the time it has gone %f of the way', (t, p) => {
    expect(easeInOut(t)).toBeCloseTo(p, 3);
  });

  it('is symmetric and never goes back', () => {
    let last = 0;
    for (let t = 0; t <= 1; t += 0.01) {
      expect(easeInOut(t)).toBeGreaterThanOrEqual(last);
      expect(easeInOut(t) + easeInOut(1 - t)).toBeCloseTo(1, 5);
      last = easeInOut(t);
    }
  });
});

describe('a wire moving to a new look', () => {
  it('a wire seen first shows its look at once', () => {
    const t = retarget(undefined, RED, 1000);
    expect(lookAt(t, 1000)).toEqual(RED);
    expect(isSettled(t, 1000)).toBe(true);
  });

  it('colour, width and opacity move together over 0.4 s, then rest', () => {
    const t = retarget(retarget(undefined, RED, 0), ORANGE, 1000);
    expect(lookAt(t, 1000)).toEqual(RED);
    const half = lookAt(t, 1000 + WIRE_TRANSITION_MS / 2);
    expect(half.width).toBeCloseTo(3.5);
    expect(half.colour[0]).toBeCloseTo(228);
    expect(isSettled(t, 1000 + WIRE_TRANSITION_MS - 1)).toBe(false);
    expect(isSettled(t, 1000 + WIRE_TRANSITION_MS)).toBe(true);
    expect(lookAt(t, 1000 + WIRE_TRANSITION_MS)).toEqual(ORANGE);
  });

  it('a change mid-way starts from where the wire is, and the same target keeps the transition', () => {
    const dimming = retarget(retarget(undefined, RED, 0), DIM, 1000);
    expect(retarget(dimming, DIM, 1100)).toBe(dimming);
    const back = retarget(dimming, RED, 1200);
    expect(back.from.opacity).toBeCloseTo(lookAt(dimming, 1200).opacity);
    expect(back.start).toBe(1200);
    expect(lookAt(back, 1600)).toEqual(RED);
  });
});

describe('colours', () => {
  it.each([
    ['#ef4444', [239, 68, 68, 1]],
    ['#F00', [255, 0, 0, 1]],
    ['#ff000080', [255, 0, 0, 128 / 255]],
    ['#12345', [177, 177, 183, 1]],
    ['#ZZZ', [177, 177, 183, 1]],
  ])('%s', (text, rgba) => {
    expect(parseColour(text)).toEqual(rgba);
  });
});
