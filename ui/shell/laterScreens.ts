// What the start screen does not show: the mapping screen, the diagram with its
// panels, the bill-of-materials and re-import dialogs and the project work.
// The program's page fetches them from the host once its start screen is
// drawn (laterScreensFromHost.ts), so that every start reads half the page.
export { BomExportModal } from '../export/BomExportModal';
export { exportWebViewer } from '../export/webViewerExport';
export { SanitizeScreen } from '../import/SanitizeScreen';
export { newProject, openProject, saveProject, saveProjectAs } from '../project/projectOperations';
export { reimportSourceData } from '../project/reimport';
export { ReimportSummaryModal } from '../project/ReimportSummaryModal';
export { flowChangeRules } from '../stores/flowChangeRules';
export { Visualizer } from './Visualizer';
