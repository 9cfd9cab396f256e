// @vitest-environment jsdom
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { BrandWordmark } from '../widgets/BrandWordmark';
import { AppIcon } from './AppIcon';

const parse = (markup: string) => new DOMParser().parseFromString(markup, 'image/svg+xml').documentElement;

describe('product marks', () => {
  it('draws the wordmark as two current-colour shapes clipped to its view box', () => {
    const svg = parse(renderToStaticMarkup(<BrandWordmark className="h-12 text-white" />));
    expect(svg.getAttribute('viewBox')).toBe('0 0 592 99');
    expect(svg.getAttribute('fill')).toBe('none');
    expect(svg.getAttribute('class')).toBe('h-12 text-white');
    const group = svg.querySelector('g');
    expect(group?.getAttribute('clip-path')).toBe('url(#clip_quarnel_brand)');
    const paths = [...(group?.querySelectorAll('path') ?? [])];
    expect(paths.map((p) => p.getAttribute('fill'))).toEqual(['currentColor', 'currentColor']);
    const clip = svg.querySelector('clipPath#clip_quarnel_brand rect');
    expect([clip?.getAttribute('width'), clip?.getAttribute('height')]).toEqual(['592', '99']);
  });

  it('draws the icon as a black tile under five current-colour squares and two bars', () => {
    const svg = parse(renderToStaticMarkup(<AppIcon className="h-5 text-white" />));
    expect(svg.getAttribute('viewBox')).toBe('0 0 500 500');
    const tile = svg.querySelector(':scope > rect');
    expect([tile?.getAttribute('width'), tile?.getAttribute('rx'), tile?.getAttribute('fill')]).toEqual(['500', '80', 'black']);
    const group = svg.querySelector('g');
    expect(group?.getAttribute('clip-path')).toBe('url(#clip_quarnel_icon)');
    expect(group?.getAttribute('fill')).toBe('currentColor');
    const shapes = [...(group?.querySelectorAll('rect') ?? [])];
    expect(shapes.filter((r) => !r.hasAttribute('transform'))).toHaveLength(5);
    expect(shapes.filter((r) => r.hasAttribute('transform'))).toHaveLength(2);
  });
});

describe('page icon', () => {
  it('is the icon drawing with white squares', async () => {
    const { readFileSync } = await import('node:fs');
    const favicon = parse(readFileSync('ui/assets/favicon.svg', 'utf8'));
    const icon = parse(renderToStaticMarkup(<AppIcon />));
    const shapes = (svg: Element) =>
      [...svg.querySelectorAll('g rect')]
        .map((r) => ['x', 'y', 'width', 'height', 'rx', 'transform'].map((a) => r.getAttribute(a) ?? '').join(' '))
        .sort();
    expect(shapes(favicon)).toEqual(shapes(icon));
    expect(favicon.querySelector('g')?.getAttribute('fill')).toBe('#ffffff');
    expect(favicon.getAttribute('viewBox')).toBe('0 0 500 500');
  });
});
