// @vitest-environment jsdom
import * as Sentry from '@sentry/react';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPlatform } from '../platform';
import { createFakePlatform } from '../platform/fake';
import { CrashScreen } from './CrashScreen';
import { VIEWER_PAYLOAD_ID } from '../export/viewerPayload';
import { carriesViewerPayload, errorReportingOptions, startErrorReporting } from './errorReporting';

let failing = true;
function Fragile() {
  if (failing) throw new Error('render failed');
  return <p>recovered</p>;
}

function Entry() {
  return (
    <StrictMode>
      <Sentry.ErrorBoundary fallback={({ eventId, resetError }) => <CrashScreen eventId={eventId} resetError={resetError} />}>
        <Fragile />
      </Sentry.ErrorBoundary>
    </StrictMode>
  );
}

beforeAll(() => {
  // The build leaves the address empty: the client starts but is not enabled.
  expect(startErrorReporting(document, '')).toBe(true);
});
afterAll(() => Sentry.close());
beforeEach(() => {
  setPlatform(createFakePlatform());
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(cleanup);

describe('error reporting settings', () => {
  it.each<[string, boolean]>([
    ['', false],
    ['https://key@o1.ingest.sentry.io/42', true],
  ])('address %j enabled: %s', (dsn, enabled) => {
    expect(errorReportingOptions(dsn)).toMatchObject({ dsn, enabled, tracesSampleRate: 0.2 });
  });

  it('never starts in an exported viewer', () => {
    const doc = document.implementation.createHTMLDocument();
    expect(carriesViewerPayload(doc)).toBe(false);
    const payload = doc.createElement('script');
    payload.id = VIEWER_PAYLOAD_ID;
    doc.body.append(payload);
    const before = Sentry.getClient();
    expect(startErrorReporting(doc, 'https://key@o1.ingest.sentry.io/42')).toBe(false);
    expect(Sentry.getClient()).toBe(before);
    expect(Sentry.getClient()?.getDsn()).toBeUndefined();
  });
});

describe('CrashScreen', () => {
  it('shows an event id with the client disabled, opens the crash report at once and recovers', async () => {
    failing = true;
    render(<Entry />);
    await act(async () => {});
    const idLine = screen.getByText(/^Sentry Event: /).textContent!;
    const eventId = idLine.replace('Sentry Event: ', '');
    expect(eventId).toMatch(/^[0-9a-f]{32}$/);
    // Nowhere to send to: the client has no transport.
    expect(Sentry.getClient()?.getTransport()).toBeUndefined();
    expect(screen.getByText('Crash Detected')).toBeTruthy();
    const text = () => (screen.getByPlaceholderText('Describe the issue you encountered...') as HTMLTextAreaElement).value;
    expect(text()).toBe(`A crash was detected (Sentry: ${eventId}). Please describe what you were doing:\n\n`);

    // Closed and opened again: the crash text is filled in afresh.
    fireEvent.change(screen.getByPlaceholderText('Describe the issue you encountered...'), { target: { value: 'typed' } });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByText('Crash Detected')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Report This Crash' }));
    await act(async () => {});
    expect(text()).toContain(`(Sentry: ${eventId})`);

    failing = false;
    fireEvent.click(screen.getByRole('button', { name: 'Try to Recover' }));
    expect(screen.getByText('recovered')).toBeTruthy();
  });

  it('a crash that comes back shows a new event id', async () => {
    failing = true;
    render(<Entry />);
    await act(async () => {});
    const first = screen.getByText(/^Sentry Event: /).textContent;
    fireEvent.click(screen.getByRole('button', { name: 'Try to Recover' }));
    await act(async () => {});
    expect(screen.getByText(/^Sentry Event: /).textContent).not.toBe(first);
  });
});
