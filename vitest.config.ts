import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['ui/**/*.test.{ts,tsx}', 'bench/**/*.test.ts', 'tools/**/*.test.ts'],
    environment: 'node',
    restoreMocks: true,
    // A busy or two-core machine runs the same tests several times slower.
    testTimeout: 120_000,
    hookTimeout: 120_000,
    setupFiles: ['ui/export/pdfFontsFromDisk.ts', 'ui/workspace/examplesFromDisk.ts', 'ui/testing/unitSetup.ts'],
  },
});
