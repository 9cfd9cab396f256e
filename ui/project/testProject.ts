// Shared set-up of the project tests: fresh stores, storage, a fake platform
// with its alert box, and a small diagram in the stores.
import { vi } from 'vitest';
import { setPlatform } from '../platform';
import { createFakePlatform, type FakePlatform, type FakePlatformOptions } from '../platform/fake';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { clearLocalMemory } from '../stores/localStore';
import type { ColumnMapping, MappedRow, RawRow } from '../records/types';
import { memoryStorage, useStorage } from '../stores/testStorage';
import { markPathOwned } from './loadProjectText';

export function freshPage(options?: FakePlatformOptions): FakePlatform {
  vi.unstubAllGlobals();
  clearLocalMemory();
  useStorage(memoryStorage());
  useAppStore.setState(useAppStore.getInitialState(), true);
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  markPathOwned(null);
  const fake = createFakePlatform(options);
  setPlatform(fake);
  fake.installAlert();
  return fake;
}

export const SMALL_MAPPING: ColumnMapping = { ID: 'Wire', From_ID: 'From', From_Cavity: 'From Pin', To_ID: 'To', To_Cavity: 'To Pin', Wire_color: 'Colour' };

export function sheetRow(id: string | number, from: string | number, fromPin: string, to: string | number, toPin: string, colour = 'RED'): RawRow {
  return { Colour: colour, From: from, 'From Pin': fromPin, To: to, 'To Pin': toPin, Wire: id };
}

/** The mapped form of a sheet row under SMALL_MAPPING. */
export function mappedRow(row: RawRow): MappedRow {
  const mapped: MappedRow = { ...row };
  for (const [key, header] of Object.entries(SMALL_MAPPING)) {
    const value = row[header];
    mapped[key] = typeof value === 'string' ? value.toUpperCase() : value;
  }
  return mapped;
}

/** A generated diagram: J1, J2 and SP1, three wires, in the visualizer. */
export function loadSmallDiagram(rows: RawRow[] = [sheetRow('W1', 'J1', '1', 'J2', 'A'), sheetRow('W2', 'J1', '2', 'J2', 'B', 'BLK'), sheetRow('W3', 'J1', '3', 'SP1', '')]): void {
  useAppStore.setState({ rawHeaders: Object.keys(rows[0]), rawRows: rows, columnMapping: SMALL_MAPPING });
  useHarnessStore.getState().ingestData(rows.map(mappedRow));
  useAppStore.getState().setPhase('VISUALIZER');
}

/** The texts of the message boxes shown so far (alerts reach the fake a few turns later). */
export async function messagesShown(fake: FakePlatform): Promise<string[]> {
  for (let i = 0; i < 10; i++) await Promise.resolve();
  return fake.messages.map((m) => m.text);
}
