import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { viteSingleFile } from 'vite-plugin-singlefile';
import { fileURLToPath } from 'node:url';
import { exportLibrariesPlugin } from './build/export-libraries';
import { nonceAndEscapePlugin } from './build/nonce-and-escape';

// Each page is its own build: with two inputs in one build the single-file
// plugin leaves a reference to a deleted chunk. Both pages build index.html;
// the viewer build writes it as viewer.html.
const page = process.env.PAGE === 'viewer' ? 'viewer' : 'index';
const root = fileURLToPath(new URL('.', import.meta.url));

export default defineConfig({
  root,
  base: './',
  publicDir: false,
  plugins: [exportLibrariesPlugin(page), react(), tailwindcss(), viteSingleFile({ removeViteModuleLoader: true, outputFileName: `${page}.html` }), nonceAndEscapePlugin(page)],
  build: {
    // CMake builds into its own folder; a plain `npm run build` into ui/dist.
    outDir: process.env.QUARNEL_UI_OUT_DIR ?? fileURLToPath(new URL('./dist', import.meta.url)),
    modulePreload: { polyfill: false },
    emptyOutDir: false,
    assetsInlineLimit: 100_000_000,
    rollupOptions: { input: fileURLToPath(new URL('./index.html', import.meta.url)) },
  },
});
