// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { ReactFlowProvider, type NodeProps } from '@xyflow/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { useAppStore } from '../stores/appStore';
import type { HarnessNode } from '../records/types';
import { ConnectorNode } from './ConnectorNode';
import { node } from './testGraph';

// The page resolves the palette's greys from the stylesheet; these are its values.
const GREYS: Record<string, string> = {
  'gray-200': '#e5e7eb',
  'gray-300': '#d1d5db',
  'gray-400': '#9ca3af',
  'gray-500': '#6b7280',
  'gray-600': '#4b5563',
  'gray-700': '#374151',
  'gray-800': '#1f2937',
};

beforeAll(() => {
  for (const [name, value] of Object.entries(GREYS)) document.documentElement.style.setProperty(`--color-${name}`, value);
});
afterEach(cleanup);

/** The sum of the red, green and blue of the stroke an icon image is drawn in. */
function strokeLightness(image: string): number {
  const svg = decodeURIComponent(image.slice('url("data:image/svg+xml,'.length, -2));
  const hex = svg.match(/stroke="(#[0-9a-f]{6})"/)![1];
  return [1, 3, 5].reduce((sum, i) => sum + parseInt(hex.slice(i, i + 2), 16), 0);
}

describe('the pins chevron', () => {
  it.each([
    ['light', 'Collapse Pins'],
    ['light', 'Expand Pins'],
    ['dark', 'Collapse Pins'],
    ['dark', 'Expand Pins'],
  ] as const)('%s theme: "%s" turns darker under the pointer', (theme, title) => {
    useAppStore.setState({ theme });
    const n = node('J1', { pins: ['1'], expanded: title === 'Collapse Pins' });
    render(
      <ReactFlowProvider>
        <ConnectorNode {...({ id: 'J1', data: n.data, selected: false, type: 'connector' } as NodeProps<HarnessNode>)} />
      </ReactFlowProvider>,
    );
    // The button's form class names its two pictures on the page's root, in the theme drawn (connectorNode.css).
    const look = [...screen.getByTitle(title).classList].find((c) => c.startsWith('quarnel-pins-'));
    expect(look).toBe(`quarnel-pins-${title === 'Expand Pins' ? 'expand' : 'collapse'}`);
    const root = document.documentElement.style;
    expect(strokeLightness(root.getPropertyValue(`--${look}-hover`))).toBeLessThan(strokeLightness(root.getPropertyValue(`--${look}`)));
  });
});
