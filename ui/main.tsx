import { ErrorBoundary } from '@sentry/react';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './assets/styles.css';
import { App } from './shell/App';
import { CrashScreen } from './shell/CrashScreen';
import { startErrorReporting } from './shell/errorReporting';

startErrorReporting();

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ErrorBoundary fallback={({ eventId, resetError }) => <CrashScreen eventId={eventId} resetError={resetError} />}>
        <App />
      </ErrorBoundary>
    </StrictMode>,
  );
}
