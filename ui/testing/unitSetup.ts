// Every unit file runs with this: limits that hold on a busy or small machine,
// and a test fails when React warned while it ran (a warning is a fault the
// page would carry silently).
import { afterEach } from 'vitest';

// Waits in the tests end on their condition; these are only the limits.
const WAIT_LIMIT_MS = 30_000;

const warnings: string[] = [];
const consoleError = console.error.bind(console);

/** React's development warnings, known by their texts. */
function reactWarning(args: unknown[]): string | null {
  const [first] = args;
  if (typeof first !== 'string') return null;
  const known = /(Encountered two children with the same key|unique "key" prop|not wrapped in act|Cannot update a component|Maximum update depth|Each child in a list|React does not recognize|Invalid DOM property|Received `(true|false)` for a non-boolean attribute)/;
  return known.test(first) ? first : null;
}

console.error = (...args: unknown[]) => {
  const warning = reactWarning(args);
  if (warning) warnings.push(warning);
  consoleError(...args);
};

afterEach(() => {
  if (warnings.length === 0) return;
  const seen = warnings.splice(0);
  throw new Error(`React warned while the test ran:\n${seen.join('\n')}`);
});

// Testing Library's waits, where a file uses them (jsdom files load it).
if (typeof document !== 'undefined') {
  const { configure } = await import('@testing-library/react');
  configure({ asyncUtilTimeout: WAIT_LIMIT_MS });
}
