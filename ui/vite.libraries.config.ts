import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

// The build PDF's libraries as one ES module that the host serves beside the
// page (/export-libraries.js); the page imports it when an export starts.
export default defineConfig({
  publicDir: false,
  resolve: {
    alias: Object.fromEntries(
      ['html2canvas', 'dompurify', 'canvg'].map((name) => [name, fileURLToPath(new URL('./build/unused-module.ts', import.meta.url))]),
    ),
  },
  build: {
    outDir: process.env.QUARNEL_UI_OUT_DIR ?? fileURLToPath(new URL('./dist', import.meta.url)),
    emptyOutDir: false,
    lib: {
      entry: fileURLToPath(new URL('./export/exportLibraries.ts', import.meta.url)),
      formats: ['es'],
      fileName: () => 'export-libraries.js',
    },
    rollupOptions: { output: { codeSplitting: false, minify: true } },
  },
});
