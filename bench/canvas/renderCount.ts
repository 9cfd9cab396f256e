// Counts, per React commit, which instances of the given components rendered,
// by walking the committed fiber tree the way React's DevTools does: a subtree
// whose child pointer did not change was not visited by the render.
/* eslint-disable @typescript-eslint/no-explicit-any */

interface Fiber {
  elementType: unknown;
  flags: number;
  child: Fiber | null;
  sibling: Fiber | null;
  alternate: Fiber | null;
  memoizedProps: { id?: string } | null;
}

const PERFORMED_WORK = 1;

export interface RenderTally {
  /** Component name to the ids of its instances that rendered (themselves or below them). */
  rendered: Map<string, Set<string>>;
  commits: number;
}

export function watchRenders(components: Record<string, unknown>): { tally: RenderTally; start(): void; stop(): void } {
  const byType = new Map<unknown, string>(Object.entries(components).map(([name, type]) => [type, name]));
  const tally: RenderTally = { rendered: new Map(), commits: 0 };

  function walk(fiber: Fiber | null, owner: { name: string; id: string } | null): void {
    for (let f = fiber; f; f = f.sibling) {
      const name = byType.get(f.elementType);
      const here = name ? { name, id: String(f.memoizedProps?.id ?? '?') } : owner;
      if (here && (f.flags & PERFORMED_WORK) !== 0) {
        let set = tally.rendered.get(here.name);
        if (!set) tally.rendered.set(here.name, (set = new Set()));
        set.add(here.id);
      }
      const prev = f.alternate;
      if (f.child && (!prev || prev.child !== f.child)) walk(f.child, here);
    }
  }

  let counting = false;
  (window as any).__onCommit = (root: { current: Fiber }) => {
    if (!counting) return;
    tally.commits++;
    const current = root.current;
    if (!current.alternate || current.alternate.child !== current.child) walk(current.child, null);
  };

  return {
    tally,
    /** Starts counting afresh (the walk costs time, so it runs only while counting). */
    start() {
      tally.rendered = new Map();
      tally.commits = 0;
      counting = true;
    },
    stop() {
      counting = false;
    },
  };
}
