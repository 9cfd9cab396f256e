// The bug report: its body, its request and the texts of its failures.
import { trimWhiteSpace } from '../records/values';
import { APP_VERSION } from './packageInfo';

export const BUG_REPORT_PATH = '/api/reports/bug';
export const SEND_FAILED_TEXT = 'Failed to send report. Please try again.';

export interface BugReportFields {
  description: string;
  email: string;
  sentryEventId?: string;
  /** The platform the web view reports; may be empty. */
  platformName: string;
  /** Empty while no answer has come. */
  machineFingerprint: string;
  now: Date;
}

/** The request body: members in a fixed order, empty ones left out, compact. */
export function bugReportBody(fields: BugReportFields): string {
  const report: Record<string, string> = {};
  const put = (name: string, value: string | undefined) => {
    if (value) report[name] = value;
  };
  put('description', trimWhiteSpace(fields.description));
  put('email', trimWhiteSpace(fields.email));
  put('sentryEventId', fields.sentryEventId);
  put('appVersion', APP_VERSION);
  put('os', fields.platformName || 'Unknown');
  put('machineFingerprint', fields.machineFingerprint);
  put('timestamp', fields.now.toISOString());
  return JSON.stringify(report);
}

export function crashDescription(eventId: string): string {
  return `A crash was detected (Sentry: ${eventId}). Please describe what you were doing:\n\n`;
}

/** Why a refused report failed: the server's own `error` text, else its status. */
export async function refusalText(response: Response): Promise<string> {
  let body: unknown = {};
  try {
    body = await response.json();
  } catch {
    // An unreadable body counts as an empty object.
  }
  const error = typeof body === 'object' && body !== null ? (body as { error?: unknown }).error : undefined;
  return typeof error === 'string' ? error : `Server responded with ${response.status}`;
}

/** POSTs the report; rejects with an Error whose message is the text to show. */
export async function sendBugReport(origin: string, body: string, fetchFn: typeof fetch = fetch): Promise<void> {
  const response = await fetchFn(`${origin}${BUG_REPORT_PATH}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Quarnel-App': `v${APP_VERSION}` },
    body,
  });
  if (response.ok) return;
  throw new Error(await refusalText(response));
}

/** The text of the error box for any failure. */
export function failureText(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return message || SEND_FAILED_TEXT;
}
