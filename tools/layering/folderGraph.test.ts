import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { hostGraph, interfaceGraph, mutualFolders, type FolderGraph } from './folderGraph';

const ROOT = resolve(process.cwd());

function graphOf(edges: Record<string, string[]>): FolderGraph {
  return new Map(Object.entries(edges).map(([from, to]) => [from, new Set(to)]));
}

describe('folder layering', () => {
  it.each([
    ['the interface', interfaceGraph],
    ['the host', hostGraph],
  ])('in %s no folder uses one that uses it', (_, graph) => {
    expect(mutualFolders(graph(ROOT))).toEqual([]);
  });

  it('reads the folders each side uses', () => {
    expect(interfaceGraph(ROOT).get('canvas')).toContain('stores');
    expect(hostGraph(ROOT).get('bridge')).toContain('modules');
  });

  it.each([
    [{ a: ['b'], b: ['a'] }, ['a <-> b']],
    [{ a: ['b'], b: ['c'], c: ['a'] }, ['a <-> b', 'b <-> c', 'a <-> c'].sort()],
    [{ a: ['b', 'c'], b: ['c'] }, []],
  ])('finds folders that reach each other in %j', (edges, pairs) => {
    expect(mutualFolders(graphOf(edges))).toEqual(pairs);
  });
});
