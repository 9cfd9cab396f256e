// `make bench-project`: the seeded 5,000-wire harness in the real window.
// open_5000: read the project file through the host, check it and load it;
// save_5000: serialise both stores and write them through the host, as Save does;
// reimport_diff_5000: 5,000 current rows against 5,000 changed ones;
// bom_5000: the bill of materials of the 5,000 rows. The peer of the save,
// measured in the same run by prepare.js, is JSON.stringify + writing the
// same bytes from a plain process.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { openProgramForSuite } from '../../tests/e2e/webdriver.mjs';

const RUNS = 5;
const [prepareJs] = process.argv.slice(2);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

const program = await openProgramForSuite();
try {
  const documents = join(program.display.home, 'Documents');
  mkdirSync(documents, { recursive: true });
  const projectPath = join(documents, 'bench_5000.qnl');
  const floorOut = execFileSync('node', [prepareJs, projectPath, join(program.display.home, 'floor.qnl')], { encoding: 'utf8' });
  const floor = Number(/floor ([\d.]+)/.exec(floorOut)[1]);
  process.stdout.write(floorOut.split('\n').filter((l) => l.startsWith('#')).join('\n') + '\n');

  await program.session.request('POST', '/timeouts', { script: 300000 });
  const figures = await program.session.executeAsync(
    `const [path, savePath, runs, done] = arguments;
     const a = window.__quarnelAutomation;
     // Each step starts when the page has drawn what the one before changed.
     const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
     const pause = async () => { await frame(); await frame(); await new Promise((r) => setTimeout(r, 1500)); };
     (async () => {
       const open = [], save = [], diff = [], bom = [];
       for (let i = 0; i < runs; i++) {
         let t = performance.now();
         a.loadProjectText(await a.platform.fs.readTextFile(path), path);
         open.push(performance.now() - t);
         await pause();
         t = performance.now();
         await a.writeProject(savePath);
         save.push(performance.now() - t);
         await pause();
       }
       const current = a.harness.getState().rawRows;
       // A changed sheet: every tenth colour changed, the last 100 rows gone, 100 new ones.
       const next = current.slice(0, -100).map((row, i) => (i % 10 === 0 ? { ...row, Wire_color: 'PK' } : row));
       for (let i = 0; i < 100; i++) next.push({ ...current[i], ID: 'NEW' + i });
       let counts;
       for (let i = 0; i < runs; i++) {
         let t = performance.now();
         counts = a.diffRows(current, next);
         diff.push(performance.now() - t);
         t = performance.now();
         a.buildBomItems(current);
         bom.push(performance.now() - t);
       }
       return { open, save, diff, bom, counts, nodes: a.harness.getState().nodes.length, edges: a.harness.getState().edges.length };
     })().then(done, (e) => done({ error: String(e) }));`,
    [projectPath, join(documents, 'bench_saved.qnl'), RUNS],
  );
  if (figures.error) throw new Error(figures.error);
  console.log(`# loaded ${figures.nodes} connectors, ${figures.edges} wires; diff ${JSON.stringify(figures.counts)}`);
  const save = median(figures.save);
  console.log(`ms save_5000 ${save.toFixed(1)}`);
  console.log(`ms save_floor_5000 ${floor.toFixed(1)}`);
  console.log(`ratio save_vs_floor ${(save / floor).toFixed(2)}`);
  console.log(`ms open_5000 ${median(figures.open).toFixed(1)}`);
  console.log(`ms reimport_diff_5000 ${median(figures.diff).toFixed(1)}`);
  console.log(`ms bom_5000 ${median(figures.bom).toFixed(1)}`);
} finally {
  await program.close();
}
