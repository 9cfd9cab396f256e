import { useEffect, useState, type ReactNode } from 'react';
import { loadViewerPayload } from '../export/viewerPayload';
import { SanitizeScreen } from '../import/SanitizeScreen';
import { UploadScreen } from '../import/UploadScreen';
import { runWorkspaceStartup } from '../project/workspace';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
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

function useViewerPayload(setViewerReady: (ready: boolean) => void): void {
  useEffect(() => {
    const { setViewerMode, setPhase } = useAppStore.getState();
    return loadViewerPayload({ setViewerMode, setPhase, ingestData: useHarnessStore.getState().ingestData, setViewerReady });
  }, [setViewerReady]);
}

/** The root screen: the screen of the phase under the shared layers; in a web viewer the diagram alone. */
export function App() {
  const phase = useAppStore((s) => s.phase);
  const theme = useAppStore((s) => s.theme);
  const viewerMode = useAppStore((s) => s.viewerMode);
  const toastMessage = useAppStore((s) => s.toastMessage);
  const [isViewerReady, setViewerReady] = useState(false);
  useViewerPayload(setViewerReady);
  useEffect(() => {
    if (!useAppStore.getState().viewerMode) void runWorkspaceStartup();
  }, []);

  if (viewerMode && !isViewerReady) {
    return (
      <div data-viewer="loading" className="flex h-screen w-screen items-center justify-center bg-gray-900 font-mono text-gray-100">
        <span className="animate-pulse">Loading Viewer...</span>
      </div>
    );
  }
  if (viewerMode) {
    return (
      <div data-viewer="ready" className="dark flex h-screen w-screen flex-col overflow-hidden bg-gray-900 font-mono text-gray-100">
        {toastMessage ? <Toast message={toastMessage} /> : null}
        <Visualizer />
      </div>
    );
  }

  const themeClasses = theme === 'dark' ? 'bg-gray-900 text-gray-100 dark' : 'bg-gray-50 text-gray-900';
  return (
    <div data-phase={phase} className={`flex h-screen w-screen flex-col overflow-hidden font-mono ${themeClasses}`}>
      {toastMessage ? <Toast message={toastMessage} /> : null}
      <PhaseScreen phase={phase} />
    </div>
  );
}
