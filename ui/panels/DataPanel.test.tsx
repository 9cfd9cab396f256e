// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useHarnessStore } from '../stores/harnessStore';
import type { HarnessNode, MappedRow, WireEdge } from '../records/types';
import { DataPanel } from './DataPanel';

const node = (id: string): HarnessNode => ({
  id,
  type: 'connector',
  position: { x: 0, y: 0 },
  data: { partNumber: '', description: '', pins: [], expanded: false },
});

const wire = (id: string, source: string, target: string): WireEdge => ({
  id,
  source,
  target,
  type: 'manhattan',
  data: { signal: {}, parallelOffset: 0 },
});

const harness = () => useHarnessStore.getState();

function select(nodeIds: string[], wireIds: string[] = []) {
  act(() =>
    useHarnessStore.setState((s) => ({
      nodes: s.nodes.map((n) => ({ ...n, selected: nodeIds.includes(n.id) })),
      edges: s.edges.map((e) => ({ ...e, selected: wireIds.includes(e.id) })),
    })),
  );
}

const bodyRows = () => document.querySelectorAll('tbody tr');
const headerNames = () => [...document.querySelectorAll('thead th')].map((th) => th.firstChild?.textContent);

beforeEach(() => {
  useHarnessStore.setState(useHarnessStore.getInitialState(), true);
});

afterEach(cleanup);

describe('Data Panel', () => {
  beforeEach(() => {
    const rows: MappedRow[] = [
      { ID: 'W1', From_ID: 'J1', To_ID: 'J2', Gauge: 0, Twisted: false, Note: null, Label: '', Shield: true, Length: 2.5 },
      { ID: 7, From_ID: 'J2', To_ID: 'NC', Gauge: 22 },
      { ID: 'W1', From_ID: 'J3', To_ID: 'J4' },
    ];
    useHarnessStore.setState({
      rawRows: rows,
      nodes: ['J1', 'J2', 'J3', 'J4'].map(node),
      edges: [wire('W1', 'J1', 'J2'), wire('W1_1', 'J3', 'J4'), wire('xy-edge__J1-J3', 'J1', 'J3')],
      visibleColumns: ['ID', 'Gauge', 'Twisted', 'Note', 'Label', 'Shield', 'Length'],
    });
  });

  it('draws nothing while nothing is selected', () => {
    const { container } = render(<DataPanel />);
    expect(container.innerHTML).toBe('');
  });

  it('lists the rows of a selected connector, no-connect ends included, with the counts', () => {
    render(<DataPanel />);
    select(['J2'], ['xy-edge__J1-J3']);
    expect(screen.getByText('Data Panel:')).toBeTruthy();
    expect(screen.getByText('2 items selected (2 rows found)')).toBeTruthy();
    expect([...bodyRows()].map((tr) => tr.firstChild?.textContent)).toEqual(['W1', '7']);
  });

  it('shows "-" for 0, false, null and the empty text, and the text of true and 2.5', () => {
    render(<DataPanel />);
    select(['J1']);
    expect([...bodyRows()[0].children].map((td) => td.textContent)).toEqual(['W1', '-', '-', '-', '-', 'true', '2.5']);
  });

  it('lists every row of a selected wire’s ID; a suffixed id lists none', () => {
    render(<DataPanel />);
    select([], ['W1']);
    expect(bodyRows()).toHaveLength(2);
    select([], ['W1_1']);
    expect(screen.getByText('1 items selected (0 rows found)')).toBeTruthy();
    expect(bodyRows()).toHaveLength(0);
  });

  it('marks the clicked row by its ID as held, and isolates a row’s wire while pointed at', () => {
    render(<DataPanel />);
    select(['J2']);
    const numbered = bodyRows()[1];
    fireEvent.click(numbered);
    expect(harness().selectedRowId).toBe(7);
    expect(numbered.getAttribute('aria-selected')).toBe('true');
    expect(bodyRows()[0].getAttribute('aria-selected')).toBe('false');
    fireEvent.mouseEnter(numbered);
    expect(harness().hoveredEdgeId).toBe('7');
    fireEvent.mouseLeave(numbered);
    expect(harness().hoveredEdgeId).toBeNull();
  });

  // J2's rows are W1 then 7; the pointer rests on one of them while the selection changes.
  it.each<[string, number, string[], string | null]>([
    ['the pointed row disappears', 1, ['J1'], null],
    ['another row comes under the pointer', 1, ['J1', 'J3'], null],
    ['the pointed row stays', 0, ['J1', 'J2'], 'W1'],
  ])('%s: the hover ends unless its row stays', (_, index, nodeIds, hovered) => {
    render(<DataPanel />);
    select(['J2']);
    fireEvent.mouseEnter(bodyRows()[index]);
    expect(harness().hoveredEdgeId).toBe(index === 0 ? 'W1' : '7');
    select(nodeIds);
    expect(harness().hoveredEdgeId).toBe(hovered);
  });

  it('offers moves only where a neighbour is, and swaps columns', () => {
    useHarnessStore.setState({ visibleColumns: ['ID', 'Gauge', 'Length'] });
    render(<DataPanel />);
    select(['J1']);
    const cells = document.querySelectorAll('thead th');
    const titles = [...cells].map((th) => [...th.querySelectorAll('button')].map((b) => b.title));
    expect(titles).toEqual([['Move Right'], ['Move Left', 'Move Right'], ['Move Left']]);
    fireEvent.click(cells[0].querySelector('button')!);
    expect(harness().visibleColumns).toEqual(['Gauge', 'ID', 'Length']);
    expect(headerNames()).toEqual(['Gauge', 'ID', 'Length']);
    fireEvent.click(document.querySelectorAll('thead th')[2].querySelector('button')!);
    expect(harness().visibleColumns).toEqual(['Gauge', 'Length', 'ID']);
  });

  it('a lone column shows no move box at all', () => {
    useHarnessStore.setState({ visibleColumns: ['ID'] });
    render(<DataPanel />);
    select(['J1']);
    expect(document.querySelector('thead th')!.children).toHaveLength(1);
  });
});

describe('Data Panel paging and reset', () => {
  beforeEach(() => {
    const rows: MappedRow[] = Array.from({ length: 250 }, (_, i) => ({ ID: `W${i}`, From_ID: 'J1', To_ID: 'J2' }));
    useHarnessStore.setState({ rawRows: rows, nodes: [node('J1'), node('J2')], edges: [], visibleColumns: ['ID'] });
  });

  const loadButton = () => screen.queryByText(/^Load \d+ More Rows$/);

  it('shows 250 rows found 100 at a time', () => {
    render(<DataPanel />);
    select(['J1']);
    expect(bodyRows()).toHaveLength(100);
    expect(loadButton()?.textContent).toBe('Load 100 More Rows');
    fireEvent.click(loadButton()!);
    expect(bodyRows()).toHaveLength(200);
    expect(loadButton()?.textContent).toBe('Load 50 More Rows');
    fireEvent.click(loadButton()!);
    expect(bodyRows()).toHaveLength(250);
    expect(loadButton()).toBeNull();
  });

  it('returns to the first page and clears the marked row at every selection change', () => {
    render(<DataPanel />);
    select(['J1']);
    fireEvent.click(loadButton()!);
    fireEvent.click(bodyRows()[150]);
    expect(harness().selectedRowId).toBe('W150');
    select(['J1', 'J2']);
    expect(bodyRows()).toHaveLength(100);
    expect(harness().selectedRowId).toBeNull();

    fireEvent.click(bodyRows()[3]);
    select([]);
    expect(harness().selectedRowId).toBeNull();
  });

  it('does not bring back a longer page when an earlier selection returns', () => {
    render(<DataPanel />);
    select(['J1']);
    fireEvent.click(loadButton()!);
    select(['J2']);
    select(['J1']);
    expect(bodyRows()).toHaveLength(100);
  });

  it('keeps the page and the mark while the selection stays the same', () => {
    render(<DataPanel />);
    select(['J1']);
    fireEvent.click(loadButton()!);
    fireEvent.click(bodyRows()[150]);
    act(() => useHarnessStore.setState((s) => ({ nodes: s.nodes.map((n) => ({ ...n, position: { x: 40, y: 40 } })) })));
    expect(bodyRows()).toHaveLength(200);
    expect(harness().selectedRowId).toBe('W150');
  });

  it('clears the marked row when it mounts', () => {
    useHarnessStore.setState({ selectedRowId: 'W3' });
    render(<DataPanel />);
    expect(harness().selectedRowId).toBeNull();
  });
});
