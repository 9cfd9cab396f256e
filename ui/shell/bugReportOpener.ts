// The root screen's opener of its bug-report dialog, on the window so the
// Help menu can reach it; absent while the crash screen stands.
declare global {
  interface Window {
    __openBugReport?: () => void;
  }
}

export function installBugReportOpener(open: () => void): () => void {
  window.__openBugReport = open;
  return () => {
    delete window.__openBugReport;
  };
}
