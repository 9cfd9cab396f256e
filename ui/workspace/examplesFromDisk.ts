// Test set-up: the host serves the example files from ui/workspace/examples;
// here fetch answers their paths from the same files and leaves every other
// request alone.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { EXAMPLES_PATH } from './exampleFiles';

// Tests run from the project root (a DOM test's module address is not a file's).
const FOLDER = join(process.cwd(), 'ui/workspace/examples');
const realFetch = globalThis.fetch;

globalThis.fetch = async (input: RequestInfo | URL, init?: RequestInit) => {
  const path = typeof input === 'string' ? input : input instanceof URL ? input.pathname : input.url;
  if (!path.startsWith(EXAMPLES_PATH)) return realFetch(input, init);
  try {
    return new Response(readFileSync(join(FOLDER, path.slice(EXAMPLES_PATH.length))));
  } catch {
    return new Response(null, { status: 404 });
  }
};
