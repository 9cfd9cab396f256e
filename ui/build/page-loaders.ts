import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';
import type { PageName } from './page-rules';

const uiFile = (name: string) => fileURLToPath(new URL(`../${name}`, import.meta.url));

/** A module that tests and development take as it is, and the page build replaces per page. */
interface PageLoader {
  loader: string;
  replacement: Partial<Record<PageName, string>>;
}

/**
 * The build PDF's libraries stay out of both pages: the program's page fetches
 * them from the host when an export starts (a module built by
 * vite.libraries.config.ts), the web viewer, which exports nothing, has none.
 * The screens after the start screen are a module of the program's page that
 * the host serves beside it; the web viewer, which opens on the diagram, keeps
 * them inline, and with them the diagram library's change rules that the
 * harness store applies.
 */
const LOADERS: PageLoader[] = [
  {
    loader: 'export/loadExportLibraries.ts',
    replacement: { index: 'export/exportLibrariesFromHost.ts', viewer: 'export/noExportLibraries.ts' },
  },
  { loader: 'shell/loadLaterScreens.ts', replacement: { index: 'shell/laterScreensFromHost.ts' } },
  { loader: 'stores/flowChanges.ts', replacement: { index: 'stores/flowChangesFromLater.ts' } },
];

export function pageLoadersPlugin(page: PageName): Plugin {
  const loaders = LOADERS.flatMap(({ loader, replacement }) => {
    const file = replacement[page];
    return file ? [{ loader: uiFile(loader), name: loader.replace(/^.*\/|\.ts$/g, ''), file: uiFile(file) }] : [];
  });
  return {
    name: 'quarnel:page-loaders',
    apply: 'build',
    enforce: 'pre',
    async resolveId(source, importer, options) {
      const candidates = loaders.filter(({ name }) => source.includes(name));
      if (candidates.length === 0) return null;
      const resolved = await this.resolve(source, importer, { ...options, skipSelf: true });
      return candidates.find(({ loader }) => resolved?.id === loader)?.file ?? null;
    },
  };
}
