import { X } from 'lucide-react';
import type { ReactNode } from 'react';

/** The title row of the About and Help dialogs: icon and title, and the close cross. */
export function DialogHeader({ icon, title, onClose }: { icon: ReactNode; title: string; onClose: () => void }) {
  return (
    <div className="mb-4 flex items-center justify-between">
      <h2 className="flex items-center gap-2 text-xl font-bold text-white">
        {icon}
        {title}
      </h2>
      <button type="button" aria-label="Close" onClick={onClose} className="text-gray-400 hover:text-white">
        <X size={20} />
      </button>
    </div>
  );
}
