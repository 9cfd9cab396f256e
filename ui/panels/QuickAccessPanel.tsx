import { useState, type ChangeEvent, type MouseEvent, type ReactNode } from 'react';
import {
  ChevronDown,
  ChevronRight,
  Expand,
  LoaderCircle,
  Maximize,
  Menu,
  RefreshCw,
  RotateCcw,
  Search,
  Shrink,
  X,
} from 'lucide-react';
import { useAppStore } from '../stores/appStore';
import { mappedCanonicalHeaders } from '../stores/graphBuilding';
import { NO_EDGE_LABELS, nextFitViewTrigger, useHarnessStore } from '../stores/harnessStore';
import type { EdgeLabelToggles } from '../records/types';
import { valueText } from '../records/values';
import { Tooltip } from '../widgets/Tooltip';
import { gatherSearchNodeIds } from './searchGather';

const FIT_AFTER_LAYOUT_MS = 100;

const ALL_EDGE_LABELS: EdgeLabelToggles = { gauge: true, color: true, length: true, twisted: true };

const EDGE_LABEL_CHOICES: { key: keyof EdgeLabelToggles; label: string }[] = [
  { key: 'gauge', label: 'Wire Gauge' },
  { key: 'color', label: 'Wire Color' },
  { key: 'length', label: 'Wire Length' },
  { key: 'twisted', label: 'Twisted Pair ♾️' },
];

/**
 * Every keystroke: store the text as typed, then fit the view to what it finds.
 * Text and fit go in as one store change, so every card and wire checks its
 * dimming once per keystroke.
 */
function searchAndFit(text: string): void {
  const { nodes, edges, fitViewTrigger } = useHarnessStore.getState();
  const ids = text === '' ? [] : gatherSearchNodeIds(text, nodes, edges);
  if (ids.length === 0) useHarnessStore.getState().setSearchQuery(text);
  else useHarnessStore.setState({ searchQuery: text, fitViewTrigger: nextFitViewTrigger(fitViewTrigger, ids.map((id) => ({ id }))) });
}

function clearSearch(): void {
  const { fitViewTrigger } = useHarnessStore.getState();
  useHarnessStore.setState({ searchQuery: '', fitViewTrigger: nextFitViewTrigger(fitViewTrigger) });
}

async function autoLayoutAndFit(): Promise<void> {
  const store = useHarnessStore.getState();
  await store.autoLayout();
  setTimeout(() => useHarnessStore.getState().triggerFitView(), FIT_AFTER_LAYOUT_MS);
}

function applyDefaultColumns(): void {
  const { columnMapping } = useAppStore.getState();
  useHarnessStore.getState().setVisibleColumns(mappedCanonicalHeaders(columnMapping));
}

type SectionName = 'annotations' | 'filter' | 'columns';

/** One folding section's flag, owned by the panel so that closing and reopening it keeps the sections as they were. */
interface Fold {
  isUnfolded: boolean;
  onToggle: () => void;
}

export function QuickAccessPanel() {
  const [isOpen, setIsOpen] = useState(true);
  const [unfolded, setUnfolded] = useState<Record<SectionName, boolean>>({
    annotations: false,
    filter: false,
    columns: false,
  });
  const fold = (name: SectionName): Fold => ({
    isUnfolded: unfolded[name],
    onToggle: () => setUnfolded((u) => ({ ...u, [name]: !u[name] })),
  });

  if (!isOpen) {
    return (
      <button
        type="button"
        aria-label="Show Quick Access"
        onClick={() => setIsOpen(true)}
        className="absolute top-20 left-4 z-20 rounded-lg border border-gray-700 bg-gray-800 p-2 text-gray-200 shadow-lg hover:bg-gray-700"
      >
        <Menu size={24} />
      </button>
    );
  }

  return (
    <div className="absolute top-20 left-4 z-20 flex max-h-[80vh] w-72 flex-col rounded-lg border border-gray-700 bg-gray-800 shadow-xl">
      <div className="flex items-center justify-between border-b border-gray-700 px-4 py-3">
        <span className="font-bold text-white">Quick Access</span>
        <button
          type="button"
          aria-label="Close Quick Access"
          onClick={() => setIsOpen(false)}
          className="text-gray-400 hover:text-white"
        >
          <X size={20} />
        </button>
      </div>
      <div className="flex flex-col gap-4 overflow-y-auto p-4">
        <SearchBox />
        <LayoutTools />
        <div className="flex flex-col gap-2">
          <WireAnnotationsSection fold={fold('annotations')} />
          <SignalFilterSection fold={fold('filter')} />
          <ColumnsSection fold={fold('columns')} />
        </div>
      </div>
    </div>
  );
}

function SearchBox() {
  const searchQuery = useHarnessStore((s) => s.searchQuery);
  return (
    <div className="relative">
      <Search size={16} className="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-gray-400" />
      <input
        id="search-input"
        type="text"
        value={searchQuery}
        placeholder="Search parts, nets..."
        onChange={(e: ChangeEvent<HTMLInputElement>) => searchAndFit(e.target.value)}
        className="w-full rounded-md border border-gray-700 bg-gray-900 py-2 pr-8 pl-9 text-sm text-white placeholder-gray-500 focus:ring-1 focus:ring-accent focus:outline-none"
      />
      {searchQuery !== '' && (
        <button
          type="button"
          aria-label="Clear search"
          onClick={clearSearch}
          className="absolute top-1/2 right-2 -translate-y-1/2 text-gray-400 hover:text-white"
        >
          <X size={16} />
        </button>
      )}
    </div>
  );
}

function LayoutTools() {
  const isLayouting = useHarnessStore((s) => s.isLayouting);
  const triggerExpandAll = useHarnessStore((s) => s.triggerExpandAll);
  const triggerCollapseAll = useHarnessStore((s) => s.triggerCollapseAll);
  const triggerCleanUpRouting = useHarnessStore((s) => s.triggerCleanUpRouting);
  const triggerFitView = useHarnessStore((s) => s.triggerFitView);
  const revertLastSavedLayout = useAppStore((s) => s.revertLastSavedLayout);

  return (
    <div className="flex flex-col gap-2">
      <div className="flex gap-2">
        <PinsButton
          icon={<Expand size={16} className="shrink-0 text-gray-400" />}
          text="Expand"
          subText="(Connector Pinouts)"
          hoverLabel="Expand all connector pins"
          onClick={() => triggerExpandAll()}
        />
        <PinsButton
          icon={<Shrink size={16} className="shrink-0 text-gray-400" />}
          text="Collapse"
          subText="(Single Line Diagram)"
          hoverLabel="Collapse pins into Single Line Diagram"
          onClick={() => triggerCollapseAll()}
        />
      </div>
      <ActionButton
        id="clean_routing"
        hoverLabel="Recalculate orthogonal wire paths"
        onClick={() => triggerCleanUpRouting()}
        className="border-accent bg-accent/60 py-1.5 text-orange-100 hover:bg-accent/95"
      >
        Clean Up Routing
      </ActionButton>
      <ActionButton
        id="revert_layout"
        hoverLabel="Reload layout from current project file"
        onClick={() => void revertLastSavedLayout()}
        className="border-amber-700 bg-amber-900/60 py-2 text-amber-100 hover:bg-amber-800"
      >
        <RotateCcw size={14} />
        Revert Last Saved Layout
      </ActionButton>
      <ActionButton
        id="auto_layout"
        hoverLabel="Run Sugiyama auto-layout engine"
        disabled={isLayouting}
        onClick={() => void autoLayoutAndFit()}
        className="border-emerald-700 bg-emerald-900/60 py-2 text-emerald-100 hover:bg-emerald-800 disabled:cursor-not-allowed disabled:opacity-50"
      >
        {isLayouting ? <LoaderCircle size={14} className="animate-spin" /> : <RefreshCw size={14} />}
        {isLayouting ? 'Calculating Layout...' : 'Auto Layout'}
      </ActionButton>
      <ActionButton
        id="zoom_fit"
        hoverLabel="Fit entire harness in view"
        onClick={() => triggerFitView()}
        className="mt-1 border-gray-600 bg-gray-700 py-1.5 text-gray-200 hover:bg-gray-600"
      >
        <Maximize size={14} />
        Zoom to Fit
      </ActionButton>
    </div>
  );
}

function PinsButton(props: { icon: ReactNode; text: string; subText: string; hoverLabel: string; onClick: () => void }) {
  return (
    <Tooltip content={props.hoverLabel} position="bottom" align="start" className="min-w-0 flex-1">
      <button
        type="button"
        onClick={props.onClick}
        className="flex h-12 w-full items-center justify-center gap-2 overflow-hidden rounded-md border border-gray-600 bg-gray-700 text-gray-200 hover:bg-gray-600"
      >
        {props.icon}
        {/* The sub-text stays on one line, cut where the half-width button ends; its title holds it whole. */}
        <span className="flex min-w-0 flex-col items-start leading-tight">
          <span className="text-sm">{props.text}</span>
          <span className="max-w-full truncate text-[9px] text-gray-400" title={props.subText}>
            {props.subText}
          </span>
        </span>
      </button>
    </Tooltip>
  );
}

function ActionButton(props: {
  id: string;
  hoverLabel: string;
  onClick: () => void;
  className: string;
  disabled?: boolean;
  children: ReactNode;
}) {
  return (
    <Tooltip content={props.hoverLabel} position="bottom" align="start" className="w-full">
      <button
        type="button"
        id={props.id}
        disabled={props.disabled}
        onClick={props.onClick}
        className={`flex w-full items-center justify-center gap-2 rounded-md border px-3 text-sm ${props.className}`}
      >
        {props.children}
      </button>
    </Tooltip>
  );
}

interface HeaderAction {
  label: 'All' | 'Default' | 'Clear';
  onClick: () => void;
}

const HEADER_ACTION_COLOUR: Record<HeaderAction['label'], string> = {
  All: 'text-accent',
  Default: 'text-emerald-500',
  Clear: 'text-gray-500',
};

function FoldingSection(props: { title: ReactNode; actions: HeaderAction[]; fold: Fold; children: ReactNode }) {
  const { isUnfolded, onToggle } = props.fold;
  const Chevron = isUnfolded ? ChevronDown : ChevronRight;
  return (
    <div>
      <div
        role="button"
        aria-expanded={isUnfolded}
        onClick={onToggle}
        className="group flex cursor-pointer items-center justify-between border-b border-gray-700 pb-1"
      >
        <span className="flex items-center gap-1 text-sm font-semibold text-gray-300 group-hover:text-white">
          <Chevron size={14} className="text-gray-400 group-hover:text-white" />
          {props.title}
        </span>
        {isUnfolded && (
          <span className="flex gap-2 text-xs">
            {props.actions.map((action) => (
              <button
                key={action.label}
                type="button"
                className={HEADER_ACTION_COLOUR[action.label]}
                onClick={(e: MouseEvent) => {
                  e.stopPropagation();
                  action.onClick();
                }}
              >
                {action.label}
              </button>
            ))}
          </span>
        )}
      </div>
      {isUnfolded && <div className="mt-2">{props.children}</div>}
    </div>
  );
}

function CheckRow(props: { checked: boolean; onChange: () => void; children: ReactNode; title?: string }) {
  return (
    <label className="flex cursor-pointer items-center gap-2 text-sm text-gray-400 hover:text-white" title={props.title}>
      <input type="checkbox" checked={props.checked} onChange={props.onChange} />
      {props.children}
    </label>
  );
}

function WireAnnotationsSection({ fold }: { fold: Fold }) {
  const edgeLabelToggles = useHarnessStore((s) => s.edgeLabelToggles);
  const toggleEdgeLabel = useHarnessStore((s) => s.toggleEdgeLabel);
  const setEdgeLabelToggles = useHarnessStore((s) => s.setEdgeLabelToggles);
  return (
    <FoldingSection
      fold={fold}
      title="Wire Annotations"
      actions={[
        { label: 'All', onClick: () => setEdgeLabelToggles({ ...ALL_EDGE_LABELS }) },
        { label: 'Clear', onClick: () => setEdgeLabelToggles({ ...NO_EDGE_LABELS }) },
      ]}
    >
      <div className="flex flex-col gap-2">
        {EDGE_LABEL_CHOICES.map(({ key, label }) => (
          <CheckRow key={key} checked={edgeLabelToggles[key]} onChange={() => toggleEdgeLabel(key)}>
            {label}
          </CheckRow>
        ))}
      </div>
    </FoldingSection>
  );
}

function SignalFilterSection({ fold }: { fold: Fold }) {
  const allSignalTypes = useHarnessStore((s) => s.allSignalTypes);
  const activeFilters = useHarnessStore((s) => s.activeFilters);
  const toggleFilter = useHarnessStore((s) => s.toggleFilter);
  const setActiveFilters = useHarnessStore((s) => s.setActiveFilters);
  return (
    <FoldingSection
      fold={fold}
      title="Filter: Signal Type"
      actions={[
        { label: 'All', onClick: () => setActiveFilters([...allSignalTypes]) },
        { label: 'Clear', onClick: () => setActiveFilters([]) },
      ]}
    >
      <div className="flex max-h-40 flex-col gap-2 overflow-y-auto">
        {allSignalTypes.length === 0 && <span className="text-sm text-gray-400">No signals found.</span>}
        {allSignalTypes.map((type, i) => (
          <CheckRow key={i} checked={activeFilters.includes(type)} onChange={() => toggleFilter(type)}>
            {valueText(type)}
          </CheckRow>
        ))}
      </div>
    </FoldingSection>
  );
}

function ColumnsSection({ fold }: { fold: Fold }) {
  const allColumns = useHarnessStore((s) => s.allColumns);
  const visibleColumns = useHarnessStore((s) => s.visibleColumns);
  const toggleColumnVisibility = useHarnessStore((s) => s.toggleColumnVisibility);
  const setVisibleColumns = useHarnessStore((s) => s.setVisibleColumns);
  return (
    <FoldingSection
      fold={fold}
      title={
        <span className="flex flex-col leading-tight">
          <span>Data Panel:</span>
          <span>Show Columns</span>
        </span>
      }
      actions={[
        { label: 'All', onClick: () => setVisibleColumns([...allColumns]) },
        { label: 'Default', onClick: applyDefaultColumns },
        { label: 'Clear', onClick: () => setVisibleColumns([]) },
      ]}
    >
      <div className="flex max-h-40 flex-col gap-2 overflow-y-auto">
        {allColumns.map((column) => (
          <CheckRow
            key={column}
            checked={visibleColumns.includes(column)}
            onChange={() => toggleColumnVisibility(column)}
            title={column}
          >
            <span className="truncate">{column}</span>
          </CheckRow>
        ))}
      </div>
    </FoldingSection>
  );
}
