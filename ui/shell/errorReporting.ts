// The error-reporting client: started only in the program itself and only
// when the build names where to send (an exported viewer runs in other
// people's browsers and sends nothing anywhere).
import * as Sentry from '@sentry/react';
import { VIEWER_PAYLOAD_ID } from '../export/viewerPayload';
import { ERROR_REPORTING_DSN } from './buildSettings';

export const TRACES_SAMPLE_RATE = 0.2;

/** The page carries a web-viewer payload: an exported viewer. */
export function carriesViewerPayload(doc: Document = document): boolean {
  return doc.getElementById(VIEWER_PAYLOAD_ID) !== null;
}

/** The client's settings; with no address it is not enabled. */
export function errorReportingOptions(dsn: string): Sentry.BrowserOptions {
  return {
    dsn,
    integrations: [Sentry.browserTracingIntegration()],
    tracesSampleRate: TRACES_SAMPLE_RATE,
    enabled: dsn !== '',
  };
}

/** Starts the client unless the page is an exported viewer; whether it started. */
export function startErrorReporting(doc: Document = document, dsn: string = ERROR_REPORTING_DSN): boolean {
  if (carriesViewerPayload(doc)) return false;
  Sentry.init(errorReportingOptions(dsn));
  return true;
}
