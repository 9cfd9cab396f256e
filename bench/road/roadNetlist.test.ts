// The real-window suite reads the generated netlist from committed files; they
// stay what the generator writes (node bench/out/road-build/run.js tests/e2e/fixtures
// after make bench-road writes them again).
import { readFileSync } from 'node:fs';
import { expect, it } from 'vitest';
import { roadCsv, roadNetlist } from './roadNetlist';

const fixture = (name: string) => readFileSync(new URL(`../../tests/e2e/fixtures/${name}`, import.meta.url), 'utf8');

it('the real-window fixtures are the files the generator writes', () => {
  const netlist = roadNetlist();
  expect(fixture('road_401.csv')).toBe(roadCsv(netlist.headers, netlist.rows));
  expect(fixture('road_401_changed.csv')).toBe(roadCsv(netlist.headers, netlist.changed));
});
