import { useEffect, useLayoutEffect, useState, type ReactNode } from 'react';
import { flushSync } from 'react-dom';
import { UploadScreen } from '../import/UploadScreen';
import { useAppStore } from '../stores/appStore';
import type { Phase } from '../records/types';
import { Toast } from '../widgets/Toast';
import { BugReportModal } from './BugReportModal';
import { installBugReportOpener } from './bugReportOpener';
import { carriesViewerPayload } from './errorReporting';
import { laterScreen, prefetchLaterScreens } from './laterScreen';
import { MenuBar } from './MenuBar';
import { runHandler, startupHandlers } from './menuActions';

const SanitizeScreen = laterScreen('SanitizeScreen');
const Visualizer = laterScreen('Visualizer');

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

const cancel = (event: Event) => event.preventDefault();

/** The root screen: the normal layout by phase, or an exported viewer's layout. */
export function App() {
  const phase = useAppStore((s) => s.phase);
  const viewerMode = useAppStore((s) => s.viewerMode);
  const theme = useAppStore((s) => s.theme);
  const toastMessage = useAppStore((s) => s.toastMessage);
  const [isViewerReady, setViewerReady] = useState(false);
  const [isBugReportOpen, setBugReportOpen] = useState(false);
  // Until its payload is read, a page that carries one is drawn as the loading
  // screen: the normal layout, which it would replace before the first frame,
  // is never built. An unusable payload gives the normal layout, still unpainted.
  const [isPayloadUnread, setPayloadUnread] = useState(carriesViewerPayload);

  // The first three run before the first frame is painted: a page that carries
  // a viewer payload then never lays out and paints the normal layout first.
  useLayoutEffect(() => installBugReportOpener(() => setBugReportOpen(true)), []);

  useLayoutEffect(() => {
    window.addEventListener('contextmenu', cancel);
    return () => window.removeEventListener('contextmenu', cancel);
  }, []);

  // Each start-up step removes what it left pending, so strict mode's second run is safe.
  useLayoutEffect(() => {
    // The viewer layout at once with its effects, so the canvas library draws the
    // cards in the same task: no frame of the layout without its cards between.
    const showViewer = (ready: boolean) => flushSync(() => setViewerReady(ready));
    const stop = startupHandlers().loadViewerPayload?.(showViewer);
    // This screen hears the store only once it subscribes, after the first
    // paint: drawn again now, it shows what the payload chose in that first frame.
    setPayloadUnread(false);
    return stop;
  }, []);

  useEffect(() => {
    // Viewer mode is switched on by the payload read just before.
    if (!useAppStore.getState().viewerMode) runHandler(startupHandlers().runWorkspaceStartup);
  }, []);

  useEffect(() => (useAppStore.getState().viewerMode ? undefined : prefetchLaterScreens()), []);

  const toast = toastMessage ? <Toast message={toastMessage} /> : null;

  if (viewerMode || isPayloadUnread) {
    if (!viewerMode || !isViewerReady) {
      return (
        <div data-viewer="loading" className="flex h-screen w-screen items-center justify-center bg-gray-900 font-mono text-gray-100">
          <p className="animate-pulse">Loading Viewer...</p>
        </div>
      );
    }
    return (
      <div data-phase={phase} data-viewer="ready" className="dark flex h-screen w-screen flex-col overflow-hidden bg-gray-900 font-mono text-gray-100">
        {toast}
        <Visualizer />
      </div>
    );
  }

  const themeClasses = theme === 'dark' ? 'bg-gray-900 text-gray-100 dark' : 'bg-gray-50 text-gray-900';
  return (
    <div data-phase={phase} className={`flex h-screen w-screen flex-col overflow-hidden font-mono ${themeClasses}`}>
      <BugReportModal isOpen={isBugReportOpen} onClose={() => setBugReportOpen(false)} />
      {toast}
      <MenuBar />
      <PhaseScreen phase={phase} />
    </div>
  );
}
