// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { ColumnMapping, RawRow } from '../records/types';
import { SanitizeScreen } from './SanitizeScreen';

const DUPLICATE_TEXT = 'Duplicate mapping detected';

function loadSheet(headers: string[], rows: RawRow[], columnMapping: ColumnMapping = {}) {
  useAppStore.setState({ rawHeaders: headers, rawRows: rows, columnMapping, phase: 'SANITIZE' });
}

const card = (label: string) => screen.getByRole('combobox', { name: label }).closest('[data-field]') as HTMLElement;
const choose = (label: string, header: string) => fireEvent.change(screen.getByRole('combobox', { name: label }), { target: { value: header } });
const chips = () => within(screen.getByTestId('unmapped-columns')).queryAllByText(/./).map((el) => el.textContent);

const WIRES: RawRow[] = [
  { 'Wire ID': 'W1', From: 'J1', 'From Pin': '1', To: 'J2', 'To Pin': 'A', Notes: 'x' },
  { 'Wire ID': 'W2', From: 'J1', 'From Pin': '2', To: 'J2', 'To Pin': 'B', Notes: '' },
];
const WIRE_HEADERS = ['Wire ID', 'From', 'From Pin', 'To', 'To Pin', 'Notes'];

beforeEach(() => {
  useAppStore.setState(useAppStore.getInitialState(), true);
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
});
afterEach(cleanup);

describe('SanitizeScreen proposal', () => {
  it('proposes a mapping, counts the columns and lists the unmapped ones', () => {
    loadSheet(WIRE_HEADERS, WIRES);
    render(<SanitizeScreen />);
    expect(useAppStore.getState().columnMapping).toEqual({ ID: 'Wire ID', From_Cavity: 'From Pin', To_Cavity: 'To Pin', From_ID: 'From', To_ID: 'To' });
    expect(screen.getByText(/We found 6 columns in your file\./)).toBeTruthy();
    expect(chips()).toEqual(['Notes']);
    expect(screen.queryByText('Missing Required Fields')).toBeNull();
    // Best matches first, the rest under "Other Columns".
    const groups = card('FROM Unique ID / Designator').querySelectorAll('optgroup');
    expect([...groups].map((g) => g.label)).toEqual(['Best Matches', 'Other Columns']);
    expect(groups[0].querySelector('option')?.textContent).toBe('From');
  });

  it('raises the notice and shows sixteen red cards when nothing matches', () => {
    loadSheet(['Qqq', 'Zzz'], [{ Qqq: '1', Zzz: '2' }]);
    render(<SanitizeScreen />);
    expect(screen.getByText('Missing Required Fields')).toBeTruthy();
    expect(screen.getAllByLabelText('not mapped')).toHaveLength(16);
    expect(useAppStore.getState().columnMapping).toEqual({});
    expect(chips()).toEqual(['Qqq', 'Zzz']);

    choose('Wire Color', 'Qqq');
    expect(screen.queryByText('Missing Required Fields')).toBeNull();
    expect(useAppStore.getState().columnMapping).toEqual({ Wire_color: 'Qqq' });
  });

  it('keeps a stored mapping when the screen is shown again', () => {
    loadSheet(WIRE_HEADERS, WIRES, { ID: 'Notes', From_ID: 'Gone', To_ID: 'To' });
    render(<SanitizeScreen />);
    expect(useAppStore.getState().columnMapping).toEqual({ ID: 'Notes', From_ID: 'Gone', To_ID: 'To' });
    // A header the sheet no longer has: the dropdown shows none, the mark stays green.
    const from = card('FROM Unique ID / Designator');
    expect((within(from).getByRole('combobox') as HTMLSelectElement).value).toBe('');
    expect(within(from).getByLabelText('mapped')).toBeTruthy();
    expect(chips()).toEqual(['Wire ID', 'From', 'From Pin', 'To Pin']);
  });
});

describe('SanitizeScreen choices', () => {
  it('marks a header used twice on both cards and refuses to generate', () => {
    loadSheet(WIRE_HEADERS, WIRES);
    render(<SanitizeScreen />);
    choose('Signal Name', 'Wire ID');
    expect(within(card('Signal Name')).getByText(DUPLICATE_TEXT)).toBeTruthy();
    expect(within(card('Wire/Circuit ID')).getByText(DUPLICATE_TEXT)).toBeTruthy();
    fireEvent.click(screen.getByText(/Generate Diagram/));
    expect(useAppStore.getState().toastMessage).toBe('Duplicate mappings detected. A column can only be mapped to one field.');
    expect(useAppStore.getState().phase).toBe('SANITIZE');
  });

  it('stores the empty text for "(NONE) -- Select Column --" and frees the header', () => {
    loadSheet(WIRE_HEADERS, WIRES);
    render(<SanitizeScreen />);
    choose('TO Pin/Cavity', '');
    expect(useAppStore.getState().columnMapping.To_Cavity).toBe('');
    expect(within(card('TO Pin/Cavity')).getByLabelText('not mapped')).toBeTruthy();
    expect(chips()).toEqual(['To Pin', 'Notes']);
  });

  it('splits a combined column and proposes anew over the new headers', () => {
    const rows: RawRow[] = [
      { Wire: 'W1', From: 'J1.1', To: 'J2' },
      { Wire: 'W2', From: 'J1.2', To: 'J2' },
      { Wire: 'W3', From: 'J3.1', To: 'J2' },
    ];
    loadSheet(['Wire', 'From', 'To'], rows);
    render(<SanitizeScreen />);
    choose('Wire Color', 'Wire');
    const offer = screen.getByText('Netlist Format Detected').parentElement as HTMLElement;
    expect(within(offer).getByText('(e.g., J1.1)')).toBeTruthy();
    fireEvent.click(within(offer).getByText(/Split/, { selector: 'button' }));

    const app = useAppStore.getState();
    expect(app.rawHeaders).toEqual(['Wire', 'From_ID', 'From_Cavity', 'To']);
    expect(app.rawRows[2]).toEqual({ Wire: 'W3', To: 'J2', From_ID: 'J3', From_Cavity: '1' });
    expect(app.columnMapping).toEqual({ From_ID: 'From_ID', From_Cavity: 'From_Cavity', ID: 'Wire', To_ID: 'To' });
    expect(app.phase).toBe('SANITIZE');
    expect(screen.getByText(/Split Applied/)).toBeTruthy();
    expect(screen.queryByText(/Split$/, { selector: 'button' })).toBeNull();
  });

  it('lists a header name that a split repeats once per column', () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const rows: RawRow[] = [
      { Wire: 'W1', From: 'J1.1', From_ID: 'old', To: 'J2' },
      { Wire: 'W2', From: 'J1.2', From_ID: 'old', To: 'J2' },
      { Wire: 'W3', From: 'J3.1', From_ID: 'old', To: 'J2' },
    ];
    loadSheet(['Wire', 'From', 'From_ID', 'To'], rows);
    render(<SanitizeScreen />);
    fireEvent.click(screen.getByText(/Split/, { selector: 'button' }));
    expect(useAppStore.getState().rawHeaders).toEqual(['Wire', 'From_ID', 'From_Cavity', 'From_ID', 'To']);
    const options = [...card('Wire Color').querySelectorAll('option')].map((o) => o.textContent);
    expect(options.filter((text) => text === 'From_ID')).toHaveLength(2);
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();
  });

  it('starts a new project', () => {
    loadSheet(WIRE_HEADERS, WIRES);
    render(<SanitizeScreen />);
    fireEvent.click(screen.getByText(/New Project/));
    const app = useAppStore.getState();
    expect([app.phase, app.rawHeaders, app.columnMapping]).toEqual(['UPLOAD', [], {}]);
  });
});

describe('SanitizeScreen generate', () => {
  it('builds the graph and opens the visualizer when every row is whole', () => {
    loadSheet(WIRE_HEADERS, WIRES);
    render(<SanitizeScreen />);
    fireEvent.click(screen.getByText(/Generate Diagram/));
    expect(useAppStore.getState().phase).toBe('VISUALIZER');
    const harness = useHarnessStore.getState();
    expect(harness.nodes.map((n) => n.id).sort()).toEqual(['J1', 'J2']);
    expect(harness.edges.map((e) => e.id)).toEqual(['W1', 'W2']);
    expect(harness.rawRows[0]).toMatchObject({ 'Wire ID': 'W1', ID: 'W1', From_ID: 'J1' });
  });

  it('asks first when rows are excluded; Cancel stays, Proceed generates', () => {
    loadSheet(WIRE_HEADERS, [...WIRES, { 'Wire ID': 'W3', From: 'NC', To: 'n/a' }]);
    render(<SanitizeScreen />);
    fireEvent.click(screen.getByText(/Generate Diagram/));
    const dialog = screen.getByRole('dialog');
    expect(dialog.textContent).toContain('1 rows are missing required data (Wire ID, FROM ID, or TO ID) and will be excluded from the visualizer.');
    expect(dialog.textContent).not.toContain('inconsistencies');
    fireEvent.click(within(dialog).getByText('Cancel'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(useAppStore.getState().phase).toBe('SANITIZE');

    fireEvent.click(screen.getByText(/Generate Diagram/));
    act(() => {
      fireEvent.click(within(screen.getByRole('dialog')).getByText('Proceed & Generate'));
    });
    expect(useAppStore.getState().phase).toBe('VISUALIZER');
    expect(useHarnessStore.getState().edges).toHaveLength(2);
  });

  it('asks for inconsistencies alone, with 0 excluded rows', () => {
    const rows: RawRow[] = [
      { W: 'W1', From: 'J1', 'From PN': 'A', To: 'J2' },
      { W: 'W2', From: 'J1', 'From PN': 'B', To: 'J2' },
    ];
    loadSheet(['W', 'From', 'From PN', 'To'], rows, { ID: 'W', From_ID: 'From', From_Connector_PN: 'From PN', To_ID: 'To' });
    render(<SanitizeScreen />);
    fireEvent.click(screen.getByText(/Generate Diagram/));
    const text = screen.getByRole('dialog').textContent ?? '';
    expect(text).toContain('0 rows are missing required data');
    expect(text).toContain('1 inconsistencies detected in node metadata (e.g. mismatched Part Numbers or Descriptions for the same ID).');
    expect(text).toContain('Do you want to proceed and generate the diagram with the remaining valid data?');
  });
});
