// Builds a TypeScript benchmark into one Node module (packages stay imports):
//   vite build --config bench/vite.bench.config.ts --ssr bench/<name>/<entry>.ts --outDir bench/out/<name>
import { defineConfig } from 'vite';

export default defineConfig({
  logLevel: 'warn',
  build: { target: 'node20', emptyOutDir: true, minify: false },
});
