import { describe, expect, it } from 'vitest';
import { hasUnderlay, strokeColour, underlayWidth, wireColour, wireWidth } from './wireStyle';
import type { RawValue } from '../records/types';

describe('wire colour table', () => {
  it.each<[RawValue | undefined, string, string]>([
    ['red', '#ef4444', '#ef4444'],
    ['Red', '#ef4444', '#ef4444'],
    ['RED', '#ef4444', '#ef4444'],
    ['BK', '#1f2937', '#d1d5db'],
    ['black', '#1f2937', '#d1d5db'],
    ['BLU', '#3b82f6', '#3b82f6'],
    ['GRN', '#22c55e', '#22c55e'],
    ['yl', '#eab308', '#eab308'],
    ['WH', '#e5e7eb', '#ffffff'],
    ['white', '#e5e7eb', '#ffffff'],
    ['PNK', '#ec4899', '#ec4899'],
    ['PU', '#a855f7', '#a855f7'],
    ['BRN', '#78350f', '#78350f'],
    ['OG', '#f97316', '#f97316'],
    ['GREY', '#9ca3af', '#9ca3af'],
    ['#a1b2c3', '#A1B2C3', '#A1B2C3'],
    // the harness colour codes for blue, brown and violet
    ['BU', '#3b82f6', '#3b82f6'],
    ['bn', '#78350f', '#78350f'],
    ['VT', '#a855f7', '#a855f7'],
    // a two-colour code not in the table draws in its base colour
    ['GY/RD', '#9ca3af', '#9ca3af'],
    ['GY-RD', '#9ca3af', '#9ca3af'],
    ['BLK/WHT', '#1f2937', '#d1d5db'],
    ['bu/wh', '#3b82f6', '#3b82f6'],
    ['WH-BK-RD', '#e5e7eb', '#ffffff'],
    ['XX/RD', '#4b5563', '#9ca3af'],
    ['/RD', '#4b5563', '#9ca3af'],
    [' GY/RD', '#4b5563', '#9ca3af'],
    ['#12/34', '#12/34', '#12/34'],
    ['YLW', '#4b5563', '#9ca3af'],
    ['VLT', '#4b5563', '#9ca3af'],
    ['ORG', '#4b5563', '#9ca3af'],
    [' RD', '#4b5563', '#9ca3af'], // looked up untrimmed
    [7, '#4b5563', '#9ca3af'],
    [undefined, '#000000', '#e5e7eb'],
    [null, '#000000', '#e5e7eb'],
    ['', '#000000', '#e5e7eb'],
    [0, '#000000', '#e5e7eb'],
    [false, '#000000', '#e5e7eb'],
  ])('%j gives %s light and %s dark', (color, light, dark) => {
    expect(wireColour(color, 'light')).toBe(light);
    expect(wireColour(color, 'dark')).toBe(dark);
  });
});

describe('stroke priority', () => {
  it.each([
    [{ hovered: true, selected: true, trunk: true }, 'light', '#d96f2d'],
    [{ hovered: false, selected: true, trunk: true }, 'light', '#3b82f6'],
    [{ hovered: false, selected: false, trunk: true }, 'light', '#000000'],
    [{ hovered: false, selected: false, trunk: true }, 'dark', '#e5e7eb'],
    [{ hovered: false, selected: false, trunk: false }, 'light', '#ef4444'],
  ] as const)('%j in %s is %s', (flags, theme, stroke) => {
    expect(strokeColour({ ...flags, color: 'RED', theme })).toBe(stroke);
  });
});

describe('width by gauge kind and the WH underlay', () => {
  it.each<[boolean, boolean, RawValue | undefined, number]>([
    [false, false, 18, 4],
    [false, false, '18', 3],
    [false, false, 22, 2],
    [false, false, '22', 3],
    [false, false, 20, 3],
    [false, false, undefined, 3],
    [true, false, 22, 4],
    [false, true, 22, 4],
  ])('hovered %s trunk %s gauge %j: width %d', (hovered, trunk, gauge, width) => {
    expect(wireWidth(hovered, trunk, gauge)).toBe(width);
  });

  it.each<[RawValue | undefined, boolean]>([
    ['WH', true],
    ['WHT', true],
    ['WHITE', true],
    ['wh', true],
    ['WH/RD', true],
    ['RD/WH', false],
    ['BK', false],
    ['#ffffff', false],
    ['WHITISH', false],
    [undefined, false],
    ['', false],
  ])('colour %j has an underlay: %s', (color, expected) => {
    expect(hasUnderlay(color)).toBe(expected);
  });

  it('the underlay is two wider than the wire, 6 under a hovered one', () => {
    expect(underlayWidth(wireWidth(false, false, 18))).toBe(6);
    expect(underlayWidth(wireWidth(true, false, 22))).toBe(6);
    expect(underlayWidth(wireWidth(false, false, '18'))).toBe(5);
  });
});
