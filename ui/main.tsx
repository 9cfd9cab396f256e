import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './assets/styles.css';
import { App } from './shell/App';
import { installExportTestDoor } from './export/exportTestDoor';

installExportTestDoor();

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
  // The real-window tests reach the project handlers through this hook.
  if (navigator.webdriver) void import('./project/automationHook').then((hook) => hook.installAutomationHook());
}
