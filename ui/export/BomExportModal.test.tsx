// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FAKE_DOCUMENTS, type FakePlatform } from '../platform/fake';
import { freshPage, messagesShown } from '../project/testProject';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { MappedRow } from '../records/types';
import { BomExportModal } from './BomExportModal';

const ROWS: MappedRow[] = [
  { ID: 'W1', From_ID: 'J1', From_Connector_PN: 'DT-2', From_Cavity: '1', From_Terminal_PN: 'T-1', To_ID: 'J2', To_Connector_PN: 'DT-3', Wire_gauge: '20', Wire_color: 'BLK' },
  { ID: 'W2', From_ID: 'J1', From_Connector_PN: 'DT-2', Wire_gauge: '18', Wire_color: 'RED' },
];
const OUT = `${FAKE_DOCUMENTS}/bom.csv`;
let fake: FakePlatform;
let onClose: ReturnType<typeof vi.fn<() => void>>;

beforeEach(() => {
  fake = freshPage();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  useHarnessStore.setState({ rawRows: ROWS });
  onClose = vi.fn<() => void>();
  render(<BomExportModal onClose={onClose} />);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const shownIds = () => [...document.querySelectorAll('tbody tr[data-bom-id]')].map((tr) => tr.getAttribute('data-bom-id'));
const category = (name: string) => screen.getByRole('checkbox', { name });
const exportButton = () => screen.getByRole('button', { name: 'Export CSV' });

describe('BomExportModal', () => {
  it('lists the lines in order with their running number, and hides a category that is switched off', () => {
    expect(shownIds()).toEqual(['DT-2-Connector', 'DT-3-Connector', 'T-1-Terminal', 'WIRE-18-RED-Wire', 'WIRE-20-BLK-Wire']);
    fireEvent.click(category('Connector'));
    expect(shownIds()).toEqual(['T-1-Terminal', 'WIRE-18-RED-Wire', 'WIRE-20-BLK-Wire']);
    expect(document.querySelector('tbody tr td:nth-child(2)')?.textContent).toBe('1');
  });

  it('keeps exclusions across category switches and clears them when the rows change', () => {
    fireEvent.click(screen.getByRole('checkbox', { name: 'Include WIRE-18-RED-Wire' }));
    fireEvent.click(category('Wire'));
    fireEvent.click(category('Wire'));
    expect((screen.getByRole('checkbox', { name: 'Include WIRE-18-RED-Wire' }) as HTMLInputElement).checked).toBe(false);
    act(() => useHarnessStore.setState({ rawRows: [...ROWS] }));
    expect((screen.getByRole('checkbox', { name: 'Include WIRE-18-RED-Wire' }) as HTMLInputElement).checked).toBe(true);
  });

  it('says so and disables the export when no line is shown', () => {
    for (const name of ['Connector', 'Terminal', 'Wire']) fireEvent.click(category(name));
    expect(screen.getByText('No items found for selected categories.')).toBeTruthy();
    expect((exportButton() as HTMLButtonElement).disabled).toBe(true);
  });

  it('writes the shown, included lines numbered without gaps, toasts, opens the file on OK and closes', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-03-05T09:07:00Z'));
    useAppStore.setState({ currentProjectPath: '/p/wiring.rev.qnl' });
    fireEvent.click(category('Connector'));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Include T-1-Terminal' }));
    fake.dialogAnswers.save.push(OUT);
    fireEvent.click(exportButton());
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    const request = fake.dialogRequests[0];
    expect(request.filters).toEqual([{ name: 'CSV File', extensions: ['csv'] }]);
    expect(request.defaultPath).toMatch(/^wiring\.rev_BOM_2026-03-05_\d\d-\d\d\.csv$/);
    expect(fake.readText(OUT)).toBe('ID,Part Number,Usage,Quantity,Category\n1,"WIRE-18-RED","W2",1,"Wire"\n2,"WIRE-20-BLK","W1",1,"Wire"\n');
    expect(useAppStore.getState().toastMessage).toBe(`Saved to ${OUT}`);
    expect(fake.messages).toEqual([{ text: 'BOM Exported Successfully. Would you like to open it now?', title: 'Export Complete', kind: 'info', okCancel: true }]);
    expect(fake.opened).toEqual([OUT]);
  });

  it('closes without opening on Cancel, and stays open when the save dialog is cancelled', async () => {
    fireEvent.click(exportButton());
    await waitFor(() => expect(fake.dialogRequests).toHaveLength(1));
    await messagesShown(fake);
    expect(onClose).not.toHaveBeenCalled();
    fake.dialogAnswers.save.push(OUT);
    fake.dialogAnswers.message.push(false);
    fireEvent.click(exportButton());
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(fake.opened).toEqual([]);
  });

  it('alerts "Failed to export BOM: " with the error and stays open when the write fails', async () => {
    fake.dialogAnswers.save.push(`${FAKE_DOCUMENTS}/no/such/folder/bom.csv`);
    fireEvent.click(exportButton());
    await waitFor(() => expect(fake.messages).toHaveLength(1));
    expect(fake.messages[0].text).toBe(`Failed to export BOM: failed to write file ${FAKE_DOCUMENTS}/no/such/folder/bom.csv: No such file or directory (os error 2)`);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('closes on the overlay and on the cross, not on a click inside the box', () => {
    fireEvent.click(screen.getByText('Include Categories:'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    fireEvent.click(screen.getByRole('dialog').parentElement as HTMLElement);
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
