import { useEffect, type ReactNode } from 'react';
import { SanitizeScreen } from '../import/SanitizeScreen';
import { UploadScreen } from '../import/UploadScreen';
import { runWorkspaceStartup } from '../project/workspace';
import { useAppStore } from '../stores/appStore';
import type { Phase } from '../stores/records';
import { Toast } from './Toast';
import { Visualizer } from './Visualizer';

function PhaseScreen({ phase }: { phase: Phase }): ReactNode {
  switch (phase) {
    case 'UPLOAD':
      return <UploadScreen />;
    case 'SANITIZE':
      return <SanitizeScreen />;
    case 'VISUALIZER':
      return <Visualizer />;
    default:
      return null;
  }
}

/** The root screen: the screen of the phase under the shared layers. */
export function App() {
  const phase = useAppStore((s) => s.phase);
  const theme = useAppStore((s) => s.theme);
  const toastMessage = useAppStore((s) => s.toastMessage);
  useEffect(() => {
    void runWorkspaceStartup();
  }, []);
  const themeClasses = theme === 'dark' ? 'bg-gray-900 text-gray-100 dark' : 'bg-gray-50 text-gray-900';

  return (
    <div data-phase={phase} className={`flex h-screen w-screen flex-col overflow-hidden font-mono ${themeClasses}`}>
      {toastMessage ? <Toast message={toastMessage} /> : null}
      <PhaseScreen phase={phase} />
    </div>
  );
}
