import type { Plugin } from 'vite';
import { escapeClosingTags, escapedClosingTags, finishPage, type PageName } from './page-rules';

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
              file.source = finishPage(html, page);
            }
          }
        },
      },
    },
  ];
}
