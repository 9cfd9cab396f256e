// Help > How-to Guide: the keyboard shortcuts and a few usage tips.
import { CircleQuestionMark } from 'lucide-react';
import type { ReactNode } from 'react';
import { DialogHeader } from '../widgets/DialogHeader';

const SHORTCUT_LINES: readonly [readonly string[], string][] = [
  [['Ctrl', 'S'], ' : Save Project'],
  [['Ctrl', 'O'], ' : Open Project'],
  [['Ctrl', 'N'], ' : New Project'],
  [['Ctrl', 'F'], ' : Find / Search'],
  [['Ctrl', 'Z'], ' : Undo Layout'],
  [['Ctrl', 'Y'], ' : Redo Layout'],
  [['Esc'], ' : Clear Search & Filters'],
];

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section>
      <h3 className="mb-2 border-b border-gray-600 font-bold text-white">{title}</h3>
      {children}
    </section>
  );
}

export function HelpModal({ onClose }: { onClose: () => void }) {
  return (
    <div onClick={onClose} className="fixed inset-0 z-[100] flex items-center justify-center bg-black/60 backdrop-blur-sm">
      <div
        role="dialog"
        aria-label="Quarnel Help"
        onClick={(e) => e.stopPropagation()}
        className="w-full max-w-lg rounded-lg border border-gray-600 bg-gray-800 p-6 text-left font-mono text-sm text-gray-300 shadow-2xl"
      >
        <DialogHeader icon={<CircleQuestionMark size={20} />} title="Quarnel Help" onClose={onClose} />
        <div className="flex flex-col gap-4">
          <Section title="Keyboard Shortcuts">
            <ul className="flex flex-col gap-1">
              {SHORTCUT_LINES.map(([keys, text]) => (
                <li key={text}>
                  {keys.map((key, i) => (
                    <span key={key}>
                      {i > 0 && ' + '}
                      <kbd className="rounded bg-gray-700 px-1">{key}</kbd>
                    </span>
                  ))}
                  {text}
                </li>
              ))}
            </ul>
          </Section>
          <Section title="Usage Tips">
            <ul className="ml-5 flex list-disc flex-col gap-1">
              <li>Hover over an edge to isolate its path visually.</li>
              <li>Clicking nodes or edges will populate the Data Panel below.</li>
              <li>
                If the harness routing looks messy, use the <b>Clean Up Routing</b> tool.
              </li>
              <li>Single Line Mode collapses all wires between two connectors into a single trunk.</li>
            </ul>
          </Section>
        </div>
      </div>
    </div>
  );
}
