import { defineConfig } from 'vitest/config';
import { pdfFontsPlugin } from './ui/build/pdf-fonts';

export default defineConfig({
  plugins: [pdfFontsPlugin()],
  test: {
    include: ['ui/**/*.test.{ts,tsx}', 'bench/**/*.test.ts'],
    environment: 'node',
    restoreMocks: true,
  },
});
