import type { Plugin } from 'vite';
import { LATER_MODULE, PAGE_MODULES, START_MODULE, inlineStartImport } from './page-rules';

/** The one chunk that the later screens make, named after their module. */
const LATER_CHUNK = 'laterScreens';

/** Output names of the program's page: its two modules beside it, its stylesheet inlined. */
export const pageModuleOutput = {
  entryFileNames: START_MODULE,
  chunkFileNames: (chunk: { name: string }) => (chunk.name === LATER_CHUNK ? LATER_MODULE : `unexpected-${chunk.name}.js`),
  assetFileNames: 'page-[name][extname]',
};

/**
 * The program's page is index.html with its stylesheet inlined (by the
 * single-file plugin) and the modules the host serves: its script becomes the
 * inline import of the start module, and the build holds exactly those files,
 * since the host serves only the files it knows. List after viteSingleFile().
 */
export function pageModulesPlugin(): Plugin {
  return {
    name: 'quarnel:page-modules',
    enforce: 'post',
    generateBundle: {
      order: 'post',
      handler(_options, bundle) {
        const files = Object.keys(bundle).sort();
        const expected = ['index.html', ...PAGE_MODULES].sort();
        if (files.join() !== expected.join()) {
          throw new Error(`index: the build made ${files.join(', ')}; the host serves ${expected.join(', ')}`);
        }
        const html = bundle['index.html'];
        if (html.type !== 'asset') throw new Error('index.html: not a page');
        const text = typeof html.source === 'string' ? html.source : new TextDecoder().decode(html.source);
        html.source = inlineStartImport(text);
      },
    },
  };
}
