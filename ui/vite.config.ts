import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { viteSingleFile } from 'vite-plugin-singlefile';
import { fileURLToPath } from 'node:url';
import { pageLoadersPlugin } from './build/page-loaders';
import { pageModuleOutput, pageModulesPlugin } from './build/page-modules';
import { nonceAndEscapePlugin } from './build/nonce-and-escape';

// Each page is its own build: with two inputs in one build the single-file
// plugin leaves a reference to a deleted chunk. Both pages build index.html;
// the viewer build writes it as viewer.html, one file that opens anywhere.
// The program's page is split: the host serves its modules beside it, and a
// start reads only the start screen's.
const page = process.env.PAGE === 'viewer' ? 'viewer' : 'index';
const split = page === 'index';
const root = fileURLToPath(new URL('.', import.meta.url));

export default defineConfig({
  root,
  base: './',
  publicDir: false,
  plugins: [
    pageLoadersPlugin(page),
    react(),
    tailwindcss(),
    split
      ? viteSingleFile({ useRecommendedBuildConfig: false, inlinePattern: ['*.css'] })
      : viteSingleFile({ removeViteModuleLoader: true, outputFileName: `${page}.html` }),
    split ? pageModulesPlugin() : null,
    nonceAndEscapePlugin(page),
  ],
  build: {
    // CMake builds into its own folder; a plain `npm run build` into ui/dist.
    outDir: process.env.QUARNEL_UI_OUT_DIR ?? fileURLToPath(new URL('./dist', import.meta.url)),
    // The split page imports its later module as it is: nothing to preload beside it.
    modulePreload: split ? false : { polyfill: false },
    emptyOutDir: false,
    assetsInlineLimit: 100_000_000,
    ...(split ? { assetsDir: '', cssCodeSplit: false, chunkSizeWarningLimit: 1_000 } : {}),
    rollupOptions: {
      input: fileURLToPath(new URL('./index.html', import.meta.url)),
      ...(split ? { output: pageModuleOutput } : {}),
    },
  },
});
