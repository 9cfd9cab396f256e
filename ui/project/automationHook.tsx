// Test build only, in a window driven by automation: the stores, the platform,
// the project handlers and the two dialogs they lead to, reachable from the
// page for suites that need more than the menus give.
import { createRoot } from 'react-dom/client';
import { create } from 'zustand';
import { BomExportModal } from '../export/BomExportModal';
import { platform } from '../platform';
import { useAppStore } from '../stores/appStore';
import { useHarnessStore } from '../stores/harnessStore';
import { loadProjectText } from './loadProjectText';
import { serializeProject } from './projectFile';
import { newProject, openProject, saveProject, saveProjectAs, type ProjectHandlerContext } from './projectOperations';
import { reimportSourceData, type ReimportSummary } from './reimport';
import { ReimportSummaryModal } from './ReimportSummaryModal';

interface MenuStandIn {
  reimportSummary: ReimportSummary | null;
  isBomModalOpen: boolean;
  showSavedBadge: boolean;
}

const useMenu = create<MenuStandIn>()(() => ({ reimportSummary: null, isBomModalOpen: false, showSavedBadge: false }));

const setReimportSummary = (reimportSummary: ReimportSummary | null) => useMenu.setState({ reimportSummary });

function Dialogs() {
  const { reimportSummary, isBomModalOpen } = useMenu();
  return (
    <>
      {reimportSummary && <ReimportSummaryModal summary={reimportSummary} setReimportSummary={setReimportSummary} />}
      {isBomModalOpen && <BomExportModal onClose={() => useMenu.setState({ isBomModalOpen: false })} />}
    </>
  );
}

const context: ProjectHandlerContext = {
  platform,
  setFileMenuOpen: () => {},
  setShowSavedBadge: (showSavedBadge) => useMenu.setState({ showSavedBadge }),
};

export function installAutomationHook(): void {
  const host = document.createElement('div');
  host.id = 'automation-dialogs';
  document.body.appendChild(host);
  createRoot(host).render(<Dialogs />);
  Object.assign(window, {
    __quarnelAutomation: {
      app: useAppStore,
      harness: useHarnessStore,
      menu: useMenu,
      platform,
      serializeProject,
      loadProjectText,
      newProject: () => newProject(context),
      openProject: () => openProject(context),
      saveProject: () => saveProject(context),
      saveProjectAs: () => saveProjectAs(context),
      reimportSourceData: () => reimportSourceData({ platform, setToolsMenuOpen: () => {}, setReimportSummary }),
      openBom: () => useMenu.setState({ isBomModalOpen: true }),
    },
  });
}
