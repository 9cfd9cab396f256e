import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

// Start page until the application's screens are mounted here.
function StartPage() {
  return (
    <main
      style={{
        minHeight: '100vh',
        margin: 0,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 16,
        background: '#111827',
        color: '#ffffff',
        fontFamily: 'ui-monospace, SFMono-Regular, Menlo, Consolas, monospace',
      }}
    >
      <svg viewBox="0 0 592 99" height={48} role="img" aria-label="Quarnel" fill="none">
        <text x="296" y="84" textAnchor="middle" fontSize="96" fontWeight="900" fill="currentColor" letterSpacing="12">
          QUARNEL
        </text>
      </svg>
      <h1 style={{ fontSize: 16, fontWeight: 400, margin: 0 }}>Intelligent Wire Harness Visualizer</h1>
    </main>
  );
}

// The stylesheet arrives with the application's screens; until then the body loses its margin here.
document.body.style.margin = '0';
const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <StartPage />
    </StrictMode>,
  );
}
