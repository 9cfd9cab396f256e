import { Download, Filter, X } from 'lucide-react';
import { useState } from 'react';
import { platform } from '../platform';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import type { MappedRow } from '../records/types';
import { valueText } from '../records/values';
import { exportBomCsv } from './bomExport';
import { markStep } from './exportTiming';
import { BOM_CATEGORIES, buildBomItems, type BomCategory, type BomItem } from './bomItems';

export interface BomExportModalProps {
  onClose: () => void;
}

interface BuiltItems {
  rows: readonly MappedRow[];
  items: BomItem[];
}

/** "Export Bill of Materials": choose categories and lines, then write them as CSV. */
export function BomExportModal({ onClose }: BomExportModalProps) {
  const rows = useHarnessStore((s) => s.rawRows);
  const dark = useAppStore((s) => s.theme) === 'dark';
  const [built, setBuilt] = useState<BuiltItems>(() => {
    const start = performance.now();
    const items = buildBomItems(rows);
    markStep('bom', 'items', start);
    return { rows, items };
  });
  const [categories, setCategories] = useState<ReadonlySet<BomCategory>>(() => new Set(BOM_CATEGORIES));

  // New rows rebuild the list, which clears every exclusion.
  let items = built.items;
  if (built.rows !== rows) {
    items = buildBomItems(rows);
    setBuilt({ rows, items });
  }
  const shown = items.filter((item) => categories.has(item.category));

  const toggleCategory = (category: BomCategory) =>
    setCategories((current) => {
      const next = new Set(current);
      if (next.has(category)) next.delete(category);
      else next.add(category);
      return next;
    });

  const toggleItem = (id: string) =>
    setBuilt((current) => ({ ...current, items: current.items.map((item) => (item.id === id ? { ...item, excluded: !item.excluded } : item)) }));

  const exportCsv = async () => {
    if (await exportBomCsv(platform, shown.filter((item) => !item.excluded))) onClose();
  };

  const box = dark ? 'border-gray-700 bg-gray-800 text-gray-100' : 'border-gray-200 bg-white text-gray-900';
  const line = dark ? 'border-gray-700' : 'border-gray-200';
  return (
    <div className="fixed inset-0 z-[100] flex items-center justify-center bg-black/60 p-4" onClick={onClose}>
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="bom-title"
        className={`flex max-h-[85vh] w-full max-w-4xl flex-col rounded-lg border shadow-2xl ${box}`}
        onClick={(event) => event.stopPropagation()}
      >
        <div className={`flex items-center justify-between border-b px-6 py-4 ${line}`}>
          <h3 id="bom-title" className="text-lg font-bold">
            Export Bill of Materials
          </h3>
          <button type="button" aria-label="Close" onClick={onClose} className="rounded p-1 hover:bg-gray-500/20">
            <X size={20} />
          </button>
        </div>
        <div className={`flex flex-wrap items-center gap-3 border-b px-6 py-3 text-sm ${line}`}>
          <Filter size={16} />
          <span>Include Categories:</span>
          {BOM_CATEGORIES.map((category) => (
            <label key={category} className={`flex cursor-pointer items-center gap-1.5 rounded-full border px-3 py-1 ${line}`}>
              <input type="checkbox" checked={categories.has(category)} onChange={() => toggleCategory(category)} />
              {category}
            </label>
          ))}
        </div>
        <div className="min-h-0 flex-1 overflow-auto px-6 py-3">
          <table className="w-full text-left text-sm">
            <thead>
              <tr className={`border-b ${line}`}>
                <th className="py-2 pr-3">Inc.</th>
                <th className="py-2 pr-3">ID</th>
                <th className="py-2 pr-3">Category</th>
                <th className="py-2 pr-3">Part Number</th>
                <th className="py-2 pr-3">Usage</th>
                <th className="py-2 pr-3">Qty</th>
              </tr>
            </thead>
            <tbody>
              {shown.length === 0 ? (
                <tr>
                  <td colSpan={6} className="py-6 text-center text-gray-500">
                    No items found for selected categories.
                  </td>
                </tr>
              ) : (
                shown.map((item, i) => {
                  const usage = item.usage.join(', ');
                  return (
                    <tr key={item.id} data-bom-id={item.id} className={`border-b ${line} ${item.excluded ? 'opacity-50' : ''}`}>
                      <td className="py-1.5 pr-3">
                        <input type="checkbox" aria-label={`Include ${item.id}`} checked={!item.excluded} onChange={() => toggleItem(item.id)} />
                      </td>
                      <td className="py-1.5 pr-3">{i + 1}</td>
                      <td className="py-1.5 pr-3">{item.category}</td>
                      <td className="py-1.5 pr-3">{valueText(item.partNumber)}</td>
                      <td className="max-w-xs truncate py-1.5 pr-3" title={usage}>
                        {usage}
                      </td>
                      <td className="py-1.5 pr-3">{item.quantity}</td>
                    </tr>
                  );
                })
              )}
            </tbody>
          </table>
        </div>
        <div className={`flex justify-end border-t px-6 py-4 ${line}`}>
          <button
            type="button"
            disabled={shown.length === 0}
            onClick={() => void exportCsv()}
            className="flex items-center gap-2 rounded bg-accent px-4 py-2 text-sm font-bold text-white hover:bg-accent/90 disabled:opacity-50"
          >
            <Download size={16} />
            Export CSV
          </button>
        </div>
      </div>
    </div>
  );
}
