import { describe, expect, it } from 'vitest';
import { isLabelShown, labelAnchor, togglesFromMask, togglesMask, wireLabelText } from './wireLabel';
import type { EdgeLabelToggles } from '../records/types';

const all: EdgeLabelToggles = { gauge: true, color: true, length: true, twisted: true };
const none: EdgeLabelToggles = { gauge: false, color: false, length: false, twisted: false };
const full = { gauge: 20, color: 'RED', wireLength: '350', twistedWith: 'W2' };

describe('wire label text', () => {
  it.each([
    ['all toggles', full, all, '20AWG | RED | 350mm \u267E\uFE0F'],
    ['only twisted', full, { ...none, twisted: true }, ' \u267E\uFE0F'],
    ['no toggles', full, none, ''],
    ['gauge and length', full, { ...none, gauge: true, length: true }, '20AWG | 350mm'],
    ['colour kept as stored', { ...full, color: 'Red/Wht' }, { ...none, color: true }, 'Red/Wht'],
    ['blank gauge left out', { ...full, gauge: 0 }, { ...none, gauge: true, color: true }, 'RED'],
    ['gauge as text', { ...full, gauge: '18' }, { ...none, gauge: true }, '18AWG'],
    ['partner "undefined" is no partner', { ...full, twistedWith: 'undefined' }, all, '20AWG | RED | 350mm'],
    ['no partner', { ...full, twistedWith: undefined }, { ...none, twisted: true }, ''],
  ])('%s', (_name, data, toggles, text) => {
    expect(wireLabelText(data, toggles)).toBe(text);
  });

  it('a wire without data has no label', () => {
    expect(wireLabelText(undefined, all)).toBe('');
  });
});

describe('label visibility and place', () => {
  it.each([
    [{ trunk: false, sourceExpanded: true, dimmed: false, text: 'X' }, true],
    [{ trunk: true, sourceExpanded: true, dimmed: false, text: 'X' }, false],
    [{ trunk: false, sourceExpanded: false, dimmed: false, text: 'X' }, false],
    [{ trunk: false, sourceExpanded: true, dimmed: true, text: 'X' }, false],
    [{ trunk: false, sourceExpanded: true, dimmed: false, text: '' }, false],
  ])('%j shown: %s', (input, shown) => {
    expect(isLabelShown(input)).toBe(shown);
  });

  it.each([
    [0, 0, 100, { x: 60, y: -10 }],
    [0, 0, -100, { x: -60, y: -10 }],
    [50, 20, 50, { x: -10, y: 10 }], // straight above or below: to the left
  ])('source (%d, %d), target x %d: %j', (sx, sy, tx, anchor) => {
    expect(labelAnchor(sx, sy, tx)).toEqual(anchor);
  });

  it('toggles survive the mask round trip', () => {
    for (let mask = 0; mask < 16; mask++) expect(togglesMask(togglesFromMask(mask))).toBe(mask);
  });
});
