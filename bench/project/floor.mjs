// The floor of saving the project, measured beside each Save: JSON.stringify
// of the same object, two-space indented, plus writing the same bytes from this
// plain process as durably as the host writes (temporary file, flush, rename).
// Prints the time of one such save.
//   node floor.mjs <project.qnl> <scratch file>
import { closeSync, fsyncSync, openSync, readFileSync, renameSync, writeSync } from 'node:fs';
import { performance } from 'node:perf_hooks';

const [projectPath, scratchPath] = process.argv.slice(2);

/** As the host writes: a temporary file beside the target, flushed to disk, renamed over it. */
function writeDurably(path, data) {
  const temporary = `${path}.tmp`;
  const fd = openSync(temporary, 'w');
  try {
    writeSync(fd, data);
    fsyncSync(fd);
  } finally {
    closeSync(fd);
  }
  renameSync(temporary, path);
}

const project = JSON.parse(readFileSync(projectPath, 'utf8'));
// One write first, so that the timed one finds the scratch file and the code warm, as the host's Save does.
writeDurably(scratchPath, JSON.stringify(project, null, 2));
const start = performance.now();
writeDurably(scratchPath, JSON.stringify(project, null, 2));
console.log(`floor ${(performance.now() - start).toFixed(1)}`);
