import { describe, expect, it, vi } from 'vitest';
import { bugReportBody, failureText, sendBugReport, SEND_FAILED_TEXT, type BugReportFields } from './bugReport';

const NOW = new Date(Date.UTC(2026, 2, 5, 9, 7, 3, 45));
const fields = (over: Partial<BugReportFields> = {}): BugReportFields => ({
  description: 'It broke',
  email: '',
  platformName: 'Linux x86_64',
  machineFingerprint: 'ab12',
  now: NOW,
  ...over,
});

describe('bugReportBody', () => {
  it.each<[string, Partial<BugReportFields>, string]>([
    [
      'every member, in order',
      { description: '  It broke \n', email: ' me@example.com ', sentryEventId: 'ev1' },
      '{"description":"It broke","email":"me@example.com","sentryEventId":"ev1","appVersion":"0.4.4","os":"Linux x86_64","machineFingerprint":"ab12","timestamp":"2026-03-05T09:07:03.045Z"}',
    ],
    [
      'empty e-mail, no crash id and no identifier yet are left out',
      { email: '   ', machineFingerprint: '' },
      '{"description":"It broke","appVersion":"0.4.4","os":"Linux x86_64","timestamp":"2026-03-05T09:07:03.045Z"}',
    ],
    [
      'no platform name reads Unknown; a failed identifier is sent as unavailable',
      { platformName: '', machineFingerprint: 'unavailable' },
      '{"description":"It broke","appVersion":"0.4.4","os":"Unknown","machineFingerprint":"unavailable","timestamp":"2026-03-05T09:07:03.045Z"}',
    ],
  ])('%s', (_, over, text) => {
    expect(bugReportBody(fields(over))).toBe(text);
  });
});

const answer = (status: number, body: string) => new Response(body, { status });

describe('sendBugReport', () => {
  it('POSTs to the report path with the app header', async () => {
    const fetchFn = vi.fn(async () => answer(201, ''));
    await sendBugReport('https://reports.example', '{"description":"x"}', fetchFn as typeof fetch);
    expect(fetchFn).toHaveBeenCalledWith('https://reports.example/api/reports/bug', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Quarnel-App': 'v0.4.4' },
      body: '{"description":"x"}',
    });
  });

  it.each<[string, Response, string]>([
    ['a JSON error text', answer(500, '{"error":"Rate limited"}'), 'Rate limited'],
    ['an HTML 404', answer(404, '<html>Not found</html>'), 'Server responded with 404'],
    ['JSON without error', answer(400, '{"detail":"x"}'), 'Server responded with 400'],
    ['an error that is not a text', answer(422, '{"error":{"code":7}}'), 'Server responded with 422'],
    ['an error that is a number', answer(503, '{"error":503}'), 'Server responded with 503'],
    ['a JSON null body', answer(500, 'null'), 'Server responded with 500'],
    ['a 300 is no success', answer(300, ''), 'Server responded with 300'],
  ])('refusal with %s', async (_, response, text) => {
    const fetchFn = async () => response;
    const outcome = await sendBugReport('https://r', '{}', fetchFn as typeof fetch).catch((e: unknown) => e);
    expect(failureText(outcome)).toBe(text);
  });

  it.each<[unknown, string]>([
    [new TypeError('Load failed'), 'Load failed'],
    [new Error(''), SEND_FAILED_TEXT],
    ['plain text', 'plain text'],
    [{ odd: true }, SEND_FAILED_TEXT],
  ])('failure %j shows %j', (error, text) => {
    expect(failureText(error)).toBe(text);
  });
});
