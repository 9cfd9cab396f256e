// Which folder uses which: the imports of the interface and the includes of
// the host, read as text. A folder may use those below it; two folders that
// reach each other, directly or through others, no longer say which stands
// on which.
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, normalize, relative } from 'node:path';

/** folder -> the folders it uses (never itself). */
export type FolderGraph = Map<string, Set<string>>;

function filesBelow(folder: string, keep: (name: string) => boolean): string[] {
  if (!existsSync(folder)) return [];
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === 'dist' || entry.name === 'node_modules' ? [] : filesBelow(path, keep);
    return keep(entry.name) ? [path] : [];
  });
}

function addEdge(graph: FolderGraph, from: string, to: string): void {
  if (from === to) return;
  let targets = graph.get(from);
  if (!targets) graph.set(from, (targets = new Set()));
  targets.add(to);
}

/** Test files and test helpers may reach anywhere: they stand above all. */
function isTestCode(name: string): boolean {
  return /\.test\.tsx?$/.test(name) || /^test[A-Z]\w*\.tsx?$/.test(name);
}

const IMPORT = /(?:^|[\s;])(?:import|export)\s[^'"]*?from\s*['"](\.{1,2}\/[^'"?]+)[^'"]*['"]|import\(\s*['"](\.{1,2}\/[^'"?]+)/g;

function isFolder(path: string): boolean {
  return existsSync(path) && statSync(path).isDirectory();
}

/** The interface: `ui/<folder>` uses `ui/<other>` when one of its files imports from there. */
export function interfaceGraph(root: string): FolderGraph {
  const ui = join(root, 'ui');
  const graph: FolderGraph = new Map();
  for (const path of filesBelow(ui, (name) => /\.tsx?$/.test(name) && !isTestCode(name))) {
    const from = relative(ui, dirname(path)) || '.';
    for (const match of readFileSync(path, 'utf8').matchAll(IMPORT)) {
      const target = normalize(join(dirname(path), match[1] ?? match[2]));
      if (relative(ui, target).startsWith('..')) continue;
      // A folder named by itself is its index module.
      addEdge(graph, from, relative(ui, isFolder(target) ? target : dirname(target)) || '.');
    }
  }
  return graph;
}

const INCLUDE = /^#include\s+"([^"]+)"/gm;

/** The host: `src/<folder>` uses `src/<other>` when one of its files includes a header from there. */
export function hostGraph(root: string): FolderGraph {
  const src = join(root, 'src');
  const headers = new Map<string, string[]>();
  const sources = filesBelow(src, (name) => /\.(h|cpp)$/.test(name));
  for (const path of sources) {
    const rel = relative(src, path);
    const name = rel.split('/').pop()!;
    headers.set(name, [...(headers.get(name) ?? []), rel]);
  }
  const graph: FolderGraph = new Map();
  for (const path of sources) {
    const rel = relative(src, path);
    const from = dirname(rel);
    for (const match of readFileSync(path, 'utf8').matchAll(INCLUDE)) {
      const included = match[1];
      const own = normalize(join(from, included));
      const found = headers.get(included.split('/').pop()!)?.find((h) => h === own || h === included);
      if (found) addEdge(graph, from, dirname(found));
    }
  }
  return graph;
}

/** Every pair of folders that reach each other, each pair once, in name order. */
export function mutualFolders(graph: FolderGraph): string[] {
  const reach = (start: string): Set<string> => {
    const seen = new Set<string>();
    const stack = [start];
    while (stack.length > 0) {
      for (const next of graph.get(stack.pop()!) ?? []) {
        if (!seen.has(next)) {
          seen.add(next);
          stack.push(next);
        }
      }
    }
    return seen;
  };
  const pairs = new Set<string>();
  for (const [from, targets] of graph) {
    for (const to of targets) {
      if (reach(to).has(from)) pairs.add([from, to].sort().join(' <-> '));
    }
  }
  return [...pairs].sort();
}
