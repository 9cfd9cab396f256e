// Builds the two benchmark pages: the harness canvas and a plain React Flow
// page with the same nodes and default edges.
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

export default defineConfig({
  root: here('.'),
  base: './',
  publicDir: false,
  logLevel: 'warn',
  plugins: [react(), tailwindcss()],
  build: {
    outDir: here('../out/canvas'),
    emptyOutDir: true,
    rollupOptions: { input: { harness: here('./harness.html'), plain: here('./plain.html') } },
  },
});
