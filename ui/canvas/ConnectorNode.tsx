// A connector or splice point on the canvas. Every store value it shows comes
// through a selector that answers a primitive (or an array kept while its
// content is unchanged), so a store change redraws only the cards it changes.
import { memo } from 'react';
import { Handle, Position, type NodeProps } from '@xyflow/react';
import { ChevronDown, ChevronUp } from 'lucide-react';
import { useShallow } from 'zustand/react/shallow';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { isSetValue, valueText, type HarnessNode } from '../stores/records';
import { isNodeDimmed, pinDimMask, pinLabels } from './dimming';
import { nodeIndex } from './graphIndex';
import { DIMMED_OPACITY } from './wireStyle';

const NO_PINS: readonly string[] = [];
const HIDDEN_HANDLE = { opacity: 0 } as const;

/** Labels (the same array while wires and pins are unchanged) and one dim flag per row. */
function usePinRows(id: string, pins: readonly string[]): { labels: readonly string[]; mask: string } {
  const labels = useHarnessStore(useShallow((s) => pinLabels(s.edges, id, pins)));
  const mask = useHarnessStore((s) => {
    const node = nodeIndex(s.nodes).byId.get(id);
    return node ? pinDimMask(s, node) : '';
  });
  return { labels, mask };
}

interface PinRowsProps {
  id: string;
  pins: readonly string[];
  dark: boolean;
}

function PinRows({ id, pins, dark }: PinRowsProps) {
  const { labels, mask } = usePinRows(id, pins);
  const saveHistory = useHarnessStore((s) => s.saveHistory);
  const setNodeExpanded = useHarnessStore((s) => s.setNodeExpanded);
  return (
    <div>
      <div className={`flex justify-center border-b ${dark ? 'border-gray-700' : 'border-gray-200'}`}>
        <button
          type="button"
          title="Collapse Pins"
          className={dark ? 'text-gray-400 hover:text-gray-200' : 'text-gray-400 hover:text-gray-700'}
          onClick={() => {
            saveHistory();
            setNodeExpanded(id, false);
          }}
        >
          <ChevronUp size={20} strokeWidth={3} />
        </button>
      </div>
      {pins.map((pin, i) => {
        const dimmed = mask[i] === '1';
        const label = labels[i] ?? pin;
        return (
          <div
            key={pin}
            className={`relative flex justify-center px-3 py-1 transition-opacity duration-200 ${
              dimmed
                ? `opacity-[0.22] hover:opacity-50 ${dark ? 'text-gray-600' : 'text-gray-400'}`
                : `${dark ? 'text-gray-300 hover:bg-gray-700' : 'text-gray-800 hover:bg-gray-200'}`
            }`}
          >
            <Handle type="target" position={Position.Left} id={pin} style={HIDDEN_HANDLE} />
            <span className="block max-w-[240px] truncate font-mono text-[12px]" title={label}>
              {label}
            </span>
            <Handle type="source" position={Position.Right} id={pin} style={HIDDEN_HANDLE} />
          </div>
        );
      })}
    </div>
  );
}

function CollapsedPins({ id, pins, dark }: PinRowsProps) {
  const saveHistory = useHarnessStore((s) => s.saveHistory);
  const setNodeExpanded = useHarnessStore((s) => s.setNodeExpanded);
  return (
    <div className="relative flex items-center justify-center gap-1 px-3 py-2">
      {pins.map((pin) => (
        <Handle key={`in-${pin}`} type="target" position={Position.Left} id={pin} style={HIDDEN_HANDLE} />
      ))}
      <button
        type="button"
        title="Expand Pins"
        className={dark ? 'text-gray-400 hover:text-gray-200' : 'text-gray-400 hover:text-gray-700'}
        onClick={() => {
          saveHistory();
          setNodeExpanded(id, true);
        }}
      >
        <ChevronDown size={20} strokeWidth={3} />
      </button>
      <span className={`text-[12px] font-medium ${dark ? 'text-gray-300' : 'text-gray-800'}`}>
        {pins.length} Pins Grouped
      </span>
      {pins.map((pin) => (
        <Handle key={`out-${pin}`} type="source" position={Position.Right} id={pin} style={HIDDEN_HANDLE} />
      ))}
    </div>
  );
}

function SplicePoint({ dark }: { dark: boolean }) {
  return (
    <div className="relative flex justify-center px-3 py-2">
      <Handle type="target" position={Position.Left} id="in" />
      <span className={`text-[12px] font-medium ${dark ? 'text-gray-200' : 'text-gray-800'}`}>SPLICE POINT</span>
      <Handle type="source" position={Position.Right} id="out" />
    </div>
  );
}

function ConnectorNodeView({ id, data, selected }: NodeProps<HarnessNode>) {
  const pins = data.pins ?? NO_PINS;
  const expanded = data.expanded ?? false;
  const dark = useAppStore((s) => s.theme === 'dark');
  const dimmed = useHarnessStore((s) => isNodeDimmed(s, id));
  const border = selected
    ? 'border-accent/90 shadow-[0_4px_15px_rgba(217,111,45,0.35)]'
    : `${dark ? 'border-gray-600' : 'border-gray-300'} shadow-[0_4px_15px_rgba(0,0,0,0.1)]`;
  return (
    <div
      className={`min-w-[180px] max-w-[280px] cursor-pointer rounded-lg border-2 transition-opacity duration-200 ${
        dark ? 'bg-gray-800' : 'bg-white'
      } ${border}`}
      style={{ opacity: dimmed ? DIMMED_OPACITY : 1 }}
    >
      <div
        className={`flex flex-col items-center gap-1 rounded-t-lg border-b p-3 ${
          dark ? 'border-gray-700 bg-gray-900' : 'border-gray-200 bg-gray-100'
        }`}
      >
        <div className={`text-[18px] font-black uppercase tracking-wider ${dark ? 'text-gray-100' : 'text-gray-900'}`}>
          {id}
        </div>
        {isSetValue(data.description) && (
          <div className={`max-w-full truncate text-[14px] font-semibold ${dark ? 'text-gray-300' : 'text-gray-700'}`}>
            {valueText(data.description)}
          </div>
        )}
        {isSetValue(data.partNumber) && (
          <div className={`max-w-full truncate font-mono text-[12px] ${dark ? 'text-gray-400' : 'text-gray-500'}`}>
            {valueText(data.partNumber)}
          </div>
        )}
      </div>
      {pins.length === 0 ? (
        <SplicePoint dark={dark} />
      ) : expanded ? (
        <PinRows id={id} pins={pins} dark={dark} />
      ) : (
        <CollapsedPins id={id} pins={pins} dark={dark} />
      )}
    </div>
  );
}

export const ConnectorNode = memo(ConnectorNodeView);
