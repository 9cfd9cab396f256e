import { afterEach, describe, expect, it } from 'vitest';
import { useAppStore } from '../stores/appStore';
import { exportBaseName, exportTimeStamp } from './exportNaming';

describe('exportBaseName', () => {
  afterEach(() => useAppStore.setState({ currentProjectPath: null }));

  it.each([
    [null, 'Untitled'],
    ['', 'Untitled'],
    ['/home/u/Documents/harness.qnl', 'harness'],
    ['C:\\Users\\u\\wiring.rev.qnl', 'wiring.rev'],
    ['/a/b.dir/plain', 'plain'],
    ['/a/mixed\\name.qnl', 'name'],
    ['/a/.hidden', ''],
  ])('%s gives %s', (path, base) => {
    useAppStore.setState({ currentProjectPath: path });
    expect(exportBaseName()).toBe(base);
  });
});

describe('exportTimeStamp', () => {

  it('takes the date in UTC and the hour and minute locally from one reading', () => {
    const now = new Date(Date.UTC(2026, 2, 5, 23, 7));
    const { date, time } = exportTimeStamp(now);
    expect(date).toBe('2026-03-05');
    expect(time).toBe(`${String(now.getHours()).padStart(2, '0')}-07`);
  });

  it('pads single digits', () => {
    const now = new Date(2026, 0, 2, 9, 3);
    expect(exportTimeStamp(now).time).toBe('09-03');
  });
});
