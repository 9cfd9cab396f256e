import { ErrorBoundary } from '@sentry/react';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './assets/styles.css';
import { App } from './shell/App';
import { CrashScreen } from './shell/CrashScreen';
import { startErrorReporting } from './shell/errorReporting';
import { TestAboutDoor } from './shell/TestAboutDoor';
import { TestCrashDoor } from './shell/TestCrashDoor';

startErrorReporting();

// Set only for the test build that talks to the tests' local servers.
const testDoors = import.meta.env.VITE_QUARNEL_TEST_DOORS === '1';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ErrorBoundary fallback={({ eventId, resetError }) => <CrashScreen eventId={eventId} resetError={resetError} />}>
        <App />
        {testDoors ? <TestCrashDoor /> : null}
      </ErrorBoundary>
      {testDoors ? <TestAboutDoor /> : null}
    </StrictMode>,
  );
}
