import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';
import { escapeClosingTags, escapedClosingTags, finishPage, inlineViewerIcon, type PageName } from './page-rules';

const ICON = new URL('../assets/favicon.svg', import.meta.url);

/**
 * Two steps around the single-file plugin: escape closing tags in the script
 * chunks before it inlines them, then give the inlined page its style nonce
 * placeholder and check its shape. List after viteSingleFile().
 */
export function nonceAndEscapePlugin(page: PageName): Plugin[] {
  const tags = escapedClosingTags(page);
  return [
    {
      name: 'quarnel:escape-closing-tags',
      enforce: 'post',
      generateBundle: {
        order: 'pre',
        handler(_options, bundle) {
          for (const file of Object.values(bundle)) {
            if (file.type === 'chunk') file.code = escapeClosingTags(file.code, tags);
          }
        },
      },
    },
    {
      name: 'quarnel:style-nonce',
      enforce: 'post',
      generateBundle: {
        order: 'post',
        handler(_options, bundle) {
          for (const file of Object.values(bundle)) {
            if (file.type === 'asset' && file.fileName.endsWith('.html')) {
              const html = typeof file.source === 'string' ? file.source : new TextDecoder().decode(file.source);
              const finished = finishPage(html, page);
              file.source = page === 'viewer' ? inlineViewerIcon(finished, readFileSync(ICON, 'utf8')) : finished;
            }
          }
        },
      },
    },
  ];
}
