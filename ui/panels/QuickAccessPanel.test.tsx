// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode, WireEdge } from '../records/types';
import { QuickAccessPanel } from './QuickAccessPanel';

const node = (id: string, partNumber = ''): HarnessNode => ({
  id,
  type: 'connector',
  position: { x: 0, y: 0 },
  data: { partNumber, description: '', pins: [], expanded: false },
});

const wire = (id: string, source: string, target: string, name = ''): WireEdge => ({
  id,
  source,
  target,
  type: 'manhattan',
  data: { signal: { name }, parallelOffset: 0 },
});

const harness = () => useHarnessStore.getState();

beforeEach(() => {
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
  useAppStore.setState(useAppStore.getInitialState(), true);
  useHarnessStore.setState({
    nodes: [node('J1', 'PN-7'), node('J2'), node('J3', 'PN-7'), node('SP1')],
    edges: [wire('W1', 'J2', 'SP1', 'CAN_H')],
  });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const searchBox = () => document.getElementById('search-input') as HTMLInputElement;
const fitCount = () => harness().fitViewTrigger.count;

function unfold(title: string) {
  fireEvent.click(screen.getByText(title));
}

describe('search box', () => {
  it('stores the text as typed and fits to the gathered nodes after every keystroke', () => {
    render(<QuickAccessPanel />);
    fireEvent.change(searchBox(), { target: { value: 'pn' } });
    fireEvent.change(searchBox(), { target: { value: 'can_h ' } });
    expect(harness().searchQuery).toBe('can_h ');
    expect(harness().fitViewTrigger).toEqual({ count: 2, nodes: [{ id: 'J2' }, { id: 'SP1' }] });
  });

  it('makes one store change per keystroke and per clear, fit included', () => {
    render(<QuickAccessPanel />);
    const listener = vi.fn();
    const stop = useHarnessStore.subscribe(listener);
    fireEvent.change(searchBox(), { target: { value: 'pn' } });
    expect(listener).toHaveBeenCalledTimes(1);
    expect(listener.mock.calls[0][0]).toMatchObject({ searchQuery: 'pn', fitViewTrigger: { count: 1, nodes: [{ id: 'J1' }, { id: 'J3' }] } });
    fireEvent.click(screen.getByLabelText('Clear search'));
    stop();
    expect(listener).toHaveBeenCalledTimes(2);
    expect(listener.mock.calls[1][0]).toMatchObject({ searchQuery: '', fitViewTrigger: { count: 2 } });
  });

  it('leaves the view where it is when nothing matches or the text is deleted', () => {
    render(<QuickAccessPanel />);
    fireEvent.change(searchBox(), { target: { value: 'zzz' } });
    expect(fitCount()).toBe(0);
    expect(harness().searchQuery).toBe('zzz');
    fireEvent.change(searchBox(), { target: { value: '' } });
    expect(fitCount()).toBe(0);
    expect(harness().searchQuery).toBe('');
  });

  it('offers the clear button only while there is a text; it fits the whole diagram', () => {
    render(<QuickAccessPanel />);
    expect(screen.queryByLabelText('Clear search')).toBeNull();
    fireEvent.change(searchBox(), { target: { value: 'J1' } });
    fireEvent.click(screen.getByLabelText('Clear search'));
    expect(harness().searchQuery).toBe('');
    expect(harness().fitViewTrigger).toEqual({ count: 2 });
    expect(screen.queryByLabelText('Clear search')).toBeNull();
  });
});

describe('layout actions', () => {
  it('disables Auto Layout while it runs and fits 100 ms after it ends', async () => {
    vi.useFakeTimers();
    render(<QuickAccessPanel />);
    const button = () => document.getElementById('auto_layout') as HTMLButtonElement;
    fireEvent.click(button());
    expect(button().disabled).toBe(true);
    expect(button().textContent).toBe('Calculating Layout...');
    fireEvent.click(button());
    await act(() => vi.advanceTimersByTimeAsync(50));
    expect(harness().isLayouting).toBe(false);
    expect(button().disabled).toBe(false);
    expect(button().textContent).toBe('Auto Layout');
    await act(() => vi.advanceTimersByTimeAsync(99));
    expect(fitCount()).toBe(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(harness().fitViewTrigger).toEqual({ count: 1 });
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(fitCount()).toBe(1);
  });

  it('runs the other actions through the store without undo steps', () => {
    const revert = vi.fn(async () => {});
    useAppStore.setState({ revertLastSavedLayout: revert });
    render(<QuickAccessPanel />);
    fireEvent.click(screen.getByText('Expand'));
    expect(harness().nodes.every((n) => n.data.expanded)).toBe(true);
    expect(harness().singleLineMode).toBe(false);
    fireEvent.click(screen.getByText('Collapse'));
    expect(harness().nodes.some((n) => n.data.expanded)).toBe(false);
    expect(harness().singleLineMode).toBe(true);
    fireEvent.click(screen.getByText('Clean Up Routing'));
    expect(harness().routingSweepTrigger).toBe(1);
    fireEvent.click(screen.getByText('Revert Last Saved Layout'));
    expect(revert).toHaveBeenCalledTimes(1);
    expect(fitCount()).toBe(0);
    fireEvent.click(screen.getByText('Zoom to Fit'));
    expect(harness().fitViewTrigger).toEqual({ count: 1 });
    expect(harness().pastLayouts).toEqual([]);
  });

  it('shows each button’s hover label below it', () => {
    render(<QuickAccessPanel />);
    fireEvent.mouseEnter(screen.getByText('Zoom to Fit').parentElement!);
    expect(screen.getByRole('tooltip').textContent).toBe('Fit entire harness in view');
  });
});

describe('folding sections', () => {
  it('start folded; a header click unfolds, its buttons do not fold it', () => {
    render(<QuickAccessPanel />);
    expect(screen.queryByText('Wire Gauge')).toBeNull();
    expect(screen.queryByText('All')).toBeNull();
    unfold('Wire Annotations');
    fireEvent.click(screen.getByText('All'));
    expect(screen.getByText('Wire Gauge')).toBeTruthy();
    unfold('Wire Annotations');
    expect(screen.queryByText('Wire Gauge')).toBeNull();
  });

  it('wire annotations: All, Clear and one toggle per checkbox', () => {
    render(<QuickAccessPanel />);
    unfold('Wire Annotations');
    const labels = screen.getAllByRole('checkbox').map((box) => box.parentElement!.textContent);
    expect(labels).toEqual(['Wire Gauge', 'Wire Color', 'Wire Length', 'Twisted Pair ♾️']);
    fireEvent.click(screen.getByText('All'));
    expect(harness().edgeLabelToggles).toEqual({ gauge: true, color: true, length: true, twisted: true });
    fireEvent.click(screen.getByText('Wire Length'));
    expect(harness().edgeLabelToggles.length).toBe(false);
    fireEvent.click(screen.getByText('Clear'));
    expect(harness().edgeLabelToggles).toEqual({ gauge: false, color: false, length: false, twisted: false });
  });

  it('signal filter: All copies the types, Clear empties, a checkbox toggles', () => {
    useHarnessStore.setState({ allSignalTypes: ['POWER', 5, '5'], activeFilters: ['POWER'] });
    render(<QuickAccessPanel />);
    unfold('Filter: Signal Type');
    expect(screen.getAllByRole('checkbox').map((box) => (box as HTMLInputElement).checked)).toEqual([true, false, false]);
    fireEvent.click(screen.getByText('Clear'));
    expect(harness().activeFilters).toEqual([]);
    fireEvent.click(screen.getByText('All'));
    expect(harness().activeFilters).toEqual(['POWER', 5, '5']);
    expect(harness().activeFilters).not.toBe(harness().allSignalTypes);
    fireEvent.click(screen.getAllByRole('checkbox')[1]);
    expect(harness().activeFilters).toEqual(['POWER', '5']);
  });

  it('signal filter without types says so', () => {
    render(<QuickAccessPanel />);
    unfold('Filter: Signal Type');
    expect(screen.getByText('No signals found.')).toBeTruthy();
  });

  it('columns: All restores the order of allColumns, Default follows the mapping, Clear empties', () => {
    useHarnessStore.setState({ allColumns: ['Circuit', 'From', 'To', 'Colour'], visibleColumns: ['To', 'Circuit'] });
    useAppStore.setState({ columnMapping: { ID: 'Circuit', To_ID: 'To', From_ID: 'From', Wire_color: '' } });
    render(<QuickAccessPanel />);
    unfold('Show Columns');
    fireEvent.click(screen.getByText('All'));
    expect(harness().visibleColumns).toEqual(['Circuit', 'From', 'To', 'Colour']);
    fireEvent.click(screen.getByText('Default'));
    expect(harness().visibleColumns).toEqual(['Circuit', 'From', 'To']);
    fireEvent.click(screen.getByText('Clear'));
    expect(harness().visibleColumns).toEqual([]);
    fireEvent.click(screen.getByText('Colour'));
    fireEvent.click(screen.getByText('From'));
    expect(harness().visibleColumns).toEqual(['Colour', 'From']);
    fireEvent.click(screen.getByText('Colour'));
    expect(harness().visibleColumns).toEqual(['From']);
  });
});

describe('closing', () => {
  it('leaves a menu button that brings the panel back with its sections as they were', () => {
    render(<QuickAccessPanel />);
    unfold('Wire Annotations');
    fireEvent.click(screen.getByLabelText('Close Quick Access'));
    expect(searchBox()).toBeNull();
    expect(screen.queryByText('Wire Annotations')).toBeNull();
    fireEvent.click(screen.getByLabelText('Show Quick Access'));
    expect(searchBox()).not.toBeNull();
    expect(screen.getByText('Wire Gauge')).toBeTruthy();
    expect(screen.queryByText('No signals found.')).toBeNull();
    expect(useAppStore.getState().isSidebarOpen).toBe(true);
  });

  it('mounted anew, shows the panel open with every section folded', () => {
    const first = render(<QuickAccessPanel />);
    unfold('Wire Annotations');
    fireEvent.click(screen.getByLabelText('Close Quick Access'));
    first.unmount();
    render(<QuickAccessPanel />);
    expect(searchBox()).not.toBeNull();
    expect(screen.queryByText('Wire Gauge')).toBeNull();
  });
});
