// `make bench-project`: the seeded 5,000-wire harness in the real window,
// driven through the menus and the native dialogs as a user does; the page
// marks each step in its performance timeline.
// open_5000: File > Open..., the project file read through the host, checked and loaded;
// open_<part>_5000: its parts as the page marks them: read (the host's reply), parse,
// check, rebuild (nodes and wires from the checked file) and stores (both written);
// save_5000: File > Save, both stores serialised and written through the host;
// save_<part>_5000: serialize and write;
// reimport_diff_5000: Tools > Re-import Source Data, 5,000 current rows against 5,000 changed ones;
// bom_5000: Export > Generate BOM, the bill of materials of the 5,000 rows.
// The peer of the save is floor.mjs: JSON.stringify + writing the same bytes
// from a plain process, measured right after each Save so that both see the
// same load; each figure is the median of its runs.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { openProgramForSuite, waitFor } from '../../tests/e2e/webdriver.mjs';
import { answerDialog, chooseMenu, clickText } from '../../tests/e2e/shellSteps.mjs';

const RUNS = 7;
const STEP_MS = 300000;
const [prepareJs, floorJs] = process.argv.slice(2);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

const program = await openProgramForSuite();
try {
  const { display, session } = program;
  const documents = join(display.home, 'Documents');
  mkdirSync(documents, { recursive: true });
  const projectPath = join(documents, 'bench_5000.qnl');
  const changedPath = join(documents, 'bench_5000_changed.csv');
  process.stdout.write(execFileSync('node', [prepareJs, projectPath, changedPath], { encoding: 'utf8' }));
  const floorOnce = () =>
    Number(/floor ([\d.]+)/.exec(execFileSync('node', [floorJs, projectPath, join(display.home, 'floor.qnl')], { encoding: 'utf8' }))[1]);

  // The parts of a step that the page marks as quarnel-<name>-<part>, every run's.
  const parts = new Map();
  /** Waits for the page's measure of a step (quarnel-<name>), keeps its parts, then clears the timeline. */
  const measured = async (name) => {
    const [duration, steps] = await waitFor(
      () => session.execute(
        `const m = performance.getEntriesByName('quarnel-' + arguments[0], 'measure')[0];
         if (!m) return null;
         const steps = performance.getEntriesByType('measure')
           .filter((e) => e.name.startsWith('quarnel-' + arguments[0] + '-'))
           .map((e) => [e.name.slice(9 + arguments[0].length), e.duration]);
         performance.clearMeasures();
         return [m.duration, steps];`,
        [name],
      ),
      { what: `the ${name} step`, timeoutMs: STEP_MS, intervalMs: 200 },
    );
    for (const [part, ms] of steps) {
      const key = `${name.replace(/^project-/, '')}_${part}`.replaceAll('-', '_');
      parts.set(key, [...(parts.get(key) ?? []), ms]);
    }
    return duration;
  };
  /** Until the page has drawn what the step changed and is idle again. */
  const settle = () =>
    session.executeAsync(
      `const done = arguments[arguments.length - 1];
       requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 1500)));`,
    );
  const drawnNodes = () => session.execute("return document.querySelectorAll('.react-flow__node').length");

  await session.request('POST', '/timeouts', { script: STEP_MS });
  const open = [];
  const save = [];
  const floor = [];
  for (let run = 0; run < RUNS; run++) {
    await chooseMenu(session, 'File', 'Open...');
    await answerDialog(display, projectPath);
    open.push(await measured('project-open'));
    await waitFor(async () => (await drawnNodes()) > 0, { what: 'the diagram', timeoutMs: STEP_MS });
    await settle();
    // The opened file is this page's own: Save writes it without a dialog.
    await chooseMenu(session, 'File', 'Save');
    save.push(await measured('project-save'));
    await settle();
    floor.push(floorOnce());
  }

  await chooseMenu(session, 'Tools', 'Re-import Source Data');
  await answerDialog(display, changedPath);
  const diff = await measured('reimport-diff');
  const counts = await waitFor(
    () => session.execute("return document.querySelectorAll('li').length === 3 ? [...document.querySelectorAll('li')].map((li) => li.textContent) : null"),
    { what: 'the Re-import Summary', timeoutMs: STEP_MS },
  );
  await clickText(session, 'button', 'Cancel');
  await settle();

  await chooseMenu(session, 'Export', 'Generate BOM');
  const bom = await measured('bom-items');
  await waitFor(() => session.execute("return document.querySelector('#bom-title') !== null"), { what: 'the BOM dialog', timeoutMs: STEP_MS });
  await session.click(Object.values(await session.execute("return document.querySelector('[aria-label=Close]')"))[0]);

  console.log(`# drew ${await drawnNodes()} connectors; diff ${JSON.stringify(counts)}`);
  console.log(`# runs: save ${save.map((ms) => ms.toFixed(0)).join(' ')}; floor ${floor.map((ms) => ms.toFixed(0)).join(' ')}`);
  const saved = median(save);
  console.log(`ms save_5000 ${saved.toFixed(1)}`);
  console.log(`ms save_floor_5000 ${median(floor).toFixed(1)}`);
  console.log(`ratio save_vs_floor ${(saved / median(floor)).toFixed(2)}`);
  console.log(`ms open_5000 ${median(open).toFixed(1)}`);
  for (const [key, list] of parts) console.log(`ms ${key}_5000 ${median(list).toFixed(1)}`);
  console.log(`ms reimport_diff_5000 ${diff.toFixed(1)}`);
  console.log(`ms bom_5000 ${bom.toFixed(1)}`);
} finally {
  await program.close();
}
