import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';
import type { PageName } from './page-rules';

const exportFile = (name: string) => fileURLToPath(new URL(`../export/${name}`, import.meta.url));
const LOADER = exportFile('loadExportLibraries.ts');

/**
 * The build PDF's libraries stay out of both pages: the program's page fetches
 * them from the host when an export starts (a module built by
 * vite.libraries.config.ts), the web viewer, which exports nothing, has none.
 */
export function exportLibrariesPlugin(page: PageName): Plugin {
  const replacement = exportFile(page === 'viewer' ? 'noExportLibraries.ts' : 'exportLibrariesFromHost.ts');
  return {
    name: 'quarnel:export-libraries',
    apply: 'build',
    enforce: 'pre',
    async resolveId(source, importer, options) {
      if (!source.includes('loadExportLibraries')) return null;
      const resolved = await this.resolve(source, importer, { ...options, skipSelf: true });
      return resolved && resolved.id === LOADER ? replacement : null;
    },
  };
}
