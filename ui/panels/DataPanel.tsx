import { memo, useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { useHarnessStore } from '../stores/harnessStore';
import type { MappedRow } from '../records/types';
import { valueText } from '../records/values';
import { cellText } from './cellText';
import { canMoveColumn, moveColumn, type MoveDirection } from './columnMoves';
import { ROW_PAGE_SIZE, loadMoreLabel } from './rowPaging';
import {
  rowsBehindSelection,
  sameSelection,
  selectionKeys,
  selectionOf,
  selectionSummary,
  type CanvasSelection,
} from './rowSelection';

const MOVES: { direction: MoveDirection; title: string; arrow: string }[] = [
  { direction: 'left', title: 'Move Left', arrow: '←' },
  { direction: 'right', title: 'Move Right', arrow: '→' },
];

/** The selection of the canvas, kept as the same object while its ids stay the same (drags change nodes, not it). */
function useCanvasSelection(): CanvasSelection {
  const nodes = useHarnessStore((s) => s.nodes);
  const edges = useHarnessStore((s) => s.edges);
  const last = useRef<CanvasSelection | null>(null);
  return useMemo(() => {
    const next = selectionOf(nodes, edges);
    if (last.current && sameSelection(last.current, next)) return last.current;
    last.current = next;
    return next;
  }, [nodes, edges]);
}

export function DataPanel() {
  const rawRows = useHarnessStore((s) => s.rawRows);
  const visibleColumns = useHarnessStore((s) => s.visibleColumns);
  const selectedRowId = useHarnessStore((s) => s.selectedRowId);
  const setSelectedRowId = useHarnessStore((s) => s.setSelectedRowId);
  const setVisibleColumns = useHarnessStore((s) => s.setVisibleColumns);
  const selection = useCanvasSelection();
  const [nodeKey, wireKey] = selectionKeys(selection);
  const rowsFound = useMemo(() => rowsBehindSelection(rawRows, selection), [rawRows, selection]);

  // The row limit belongs to one selection: any other starts again at the first page
  // (set while rendering, so the reset costs no second commit).
  const [paging, setPaging] = useState({ nodeKey, wireKey, rowLimit: ROW_PAGE_SIZE });
  const isNewSelection = paging.nodeKey !== nodeKey || paging.wireKey !== wireKey;
  if (isNewSelection) setPaging({ nodeKey, wireKey, rowLimit: ROW_PAGE_SIZE });
  const rowLimit = isNewSelection ? ROW_PAGE_SIZE : paging.rowLimit;

  // Every selection change, and the mount, clear the marked row.
  useEffect(() => {
    setSelectedRowId(null);
  }, [nodeKey, wireKey, setSelectedRowId]);

  if (selection.nodeIds.length === 0 && selection.wireIds.length === 0) return null;

  const columns = visibleColumns ?? [];
  const rowsShown = rowsFound.slice(0, rowLimit);
  const loadLabel = loadMoreLabel(rowsFound.length, rowLimit);

  const move = (e: MouseEvent, index: number, direction: MoveDirection) => {
    e.stopPropagation();
    setVisibleColumns(moveColumn(columns, index, direction));
  };

  return (
    <div className="absolute right-0 bottom-0 left-0 z-20 flex max-h-[180px] flex-col border-t border-gray-700 bg-gray-800 shadow-[0_-10px_30px_rgba(0,0,0,0.5)]">
      <div className="border-b border-gray-700 bg-gray-900 px-3 py-1">
        <span className="text-[11px] font-bold text-white">Data Panel: </span>
        <span className="text-[10px] text-gray-300 italic">{selectionSummary(selection, rowsFound.length)}</span>
      </div>
      <div className="min-h-0 flex-1 overflow-auto">
        <table className="w-full text-left text-[10px] text-gray-200">
          <thead className="sticky top-0 bg-gray-900 text-gray-400">
            <tr>
              {columns.map((column, index) => {
                const moves = MOVES.filter((m) => canMoveColumn(index, columns.length, m.direction));
                return (
                  <th key={column} className="group relative px-2 py-1 font-normal">
                    <div className="max-w-48 truncate">{column}</div>
                    {moves.length > 0 && (
                      <span className="absolute top-0.5 right-0.5 hidden gap-0.5 rounded border border-gray-700 bg-gray-800 px-0.5 group-hover:flex">
                        {moves.map((m) => (
                          <button
                            key={m.direction}
                            type="button"
                            title={m.title}
                            onClick={(e) => move(e, index, m.direction)}
                            className="text-[9px] font-bold text-gray-300 hover:text-accent"
                          >
                            {m.arrow}
                          </button>
                        ))}
                      </span>
                    )}
                  </th>
                );
              })}
            </tr>
          </thead>
          <tbody>
            {rowsShown.map((row, i) => (
              <DataRow key={i} row={row} columns={columns} marked={row.ID === selectedRowId} />
            ))}
          </tbody>
        </table>
        {loadLabel && (
          <div className="flex justify-center py-2">
            <button
              type="button"
              onClick={() => setPaging({ nodeKey, wireKey, rowLimit: rowLimit + ROW_PAGE_SIZE })}
              className="rounded-sm bg-accent px-3 py-1 text-[10px] font-bold text-white shadow hover:bg-accent/90"
            >
              {loadLabel}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}

/**
 * The wire a row isolates while pointed at. A row that goes or shows another
 * row under the pointer gets no pointer leave, so it ends its hover itself.
 */
function useRowHover(id: MappedRow['ID']) {
  const hoveredId = useRef<string | null>(null);
  const wireId = valueText(id);
  useEffect(
    () => () => {
      const { hoveredEdgeId, setHoveredEdgeId } = useHarnessStore.getState();
      if (hoveredId.current !== null && hoveredEdgeId === hoveredId.current) setHoveredEdgeId(null);
      hoveredId.current = null;
    },
    [wireId],
  );
  return {
    onMouseEnter() {
      hoveredId.current = wireId;
      useHarnessStore.getState().setHoveredEdgeId(wireId);
    },
    onMouseLeave() {
      hoveredId.current = null;
      useHarnessStore.getState().setHoveredEdgeId(null);
    },
  };
}

// Memoised: a drag changes the nodes on every pointer move, not the rows shown.
const DataRow = memo(function DataRow(props: { row: MappedRow; columns: readonly string[]; marked: boolean }) {
  const { setSelectedRowId } = useHarnessStore.getState();
  const id = props.row.ID;
  const hover = useRowHover(id);
  return (
    <tr
      onClick={() => setSelectedRowId(id ?? null)}
      onMouseEnter={hover.onMouseEnter}
      onMouseLeave={hover.onMouseLeave}
      aria-selected={props.marked}
      className={`cursor-pointer border-b border-gray-700 ${props.marked ? 'bg-accent/95 text-white' : 'hover:bg-gray-700'}`}
    >
      {props.columns.map((column) => (
        <td key={column} className="px-2 py-1 font-mono whitespace-nowrap">
          {cellText(props.row[column])}
        </td>
      ))}
    </tr>
  );
});
