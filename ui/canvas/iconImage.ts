// A line icon drawn as a background image instead of an inline drawing: a
// harness has hundreds of cards, and an inline drawing in each splits every
// card into several paint layers that a pan has to recompose each frame.
import { createElement } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import type { LucideIcon } from 'lucide-react';

const STROKE = '__stroke__';

/** The icon's markup with a stroke placeholder, rendered once when the module loads. */
export function iconMarkup(icon: LucideIcon, size: number, strokeWidth: number): string {
  const host = document.createElement('div');
  const root = createRoot(host);
  flushSync(() => root.render(createElement(icon, { size, strokeWidth, color: STROKE })));
  const markup = host.innerHTML;
  root.unmount();
  return markup;
}

/** A theme colour of the utility stylesheet (e.g. "gray-400"), as the page resolves it. */
function themeColour(name: string): string {
  const value = getComputedStyle(document.documentElement).getPropertyValue(`--color-${name}`).trim();
  return value || 'gray';
}

const urls = new Map<string, string>();

/** A CSS image of the icon in the given theme colour. */
export function iconUrl(markup: string, colour: string): string {
  const key = `${colour}\n${markup}`;
  let url = urls.get(key);
  if (url === undefined) {
    const svg = markup.replaceAll(STROKE, themeColour(colour));
    urls.set(key, (url = `url("data:image/svg+xml,${encodeURIComponent(svg)}")`));
  }
  return url;
}
