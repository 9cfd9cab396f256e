// The stylesheet's utilities that space or divide children (space-y-2, divide-x,
// …) come out as `:where(.space-y-2 > :not(:last-child))`: a rule whose last
// step is a bare `:last-child` makes the engine watch the last child of every
// element in the page. WebKit then styles the whole previous last child again
// whenever an element is appended anywhere, so the Data Panel, the trunk
// tooltip or the selection box appearing re-styles every card and wire of the
// canvas (tens to hundreds of milliseconds). Margins or gaps give the same look.
import { readFileSync, readdirSync } from 'node:fs';
import { join, relative, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const UI = resolve(process.cwd(), 'ui');
const CHILD_SPACING = /(?<![\w-])-?(?:space-[xy]-[\w.[\]/-]+|space-[xy]-reverse|divide-[xy](?:-[\w.[\]/-]+)?)(?![\w-])/g;

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === 'dist' ? [] : sources(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

describe('the interface sources', () => {
  it('use no child-spacing utility', () => {
    const found = sources(UI).flatMap((path) =>
      [...readFileSync(path, 'utf8').matchAll(CHILD_SPACING)].map((m) => `${relative(UI, path)}: ${m[0]}`),
    );
    expect(found).toEqual([]);
  });

  it.each(['space-y-4', 'space-x-2', 'divide-y', 'divide-x-2', '-space-y-1'])('catch %s', (utility) => {
    expect(`<div className="flex ${utility} p-2">`.match(CHILD_SPACING)).toEqual([utility]);
  });
});
