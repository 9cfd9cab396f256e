// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPlatform } from '../platform';
import { createFakePlatform, FAKE_FINGERPRINT, type FakePlatform } from '../platform/fake';
import { BugReportModal } from './BugReportModal';
import { BUG_REPORT_ORIGIN } from './buildSettings';

let fake: FakePlatform;
let requests: { url: string; init: RequestInit; answer: (r: Response | Error) => void }[];

beforeEach(() => {
  fake = createFakePlatform();
  setPlatform(fake);
  requests = [];
  vi.stubGlobal('fetch', (url: string, init: RequestInit) =>
    new Promise<Response>((resolve, reject) =>
      requests.push({ url, init, answer: (r) => (r instanceof Error ? reject(r) : resolve(r)) }),
    ),
  );
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const description = () => screen.getByPlaceholderText('Describe the issue you encountered...') as HTMLTextAreaElement;
const email = () => screen.getByPlaceholderText('you@example.com') as HTMLInputElement;
const sendButton = () => screen.getByRole('button', { name: /Send Report|Sending/ }) as HTMLButtonElement;
const settle = () => act(async () => {});

async function answerWith(index: number, response: Response | Error) {
  await act(async () => requests[index].answer(response));
}

function Harness({ isOpen, eventId }: { isOpen: boolean; eventId?: string }) {
  return <BugReportModal isOpen={isOpen} onClose={() => {}} sentryEventId={eventId} />;
}

describe('BugReportModal', () => {
  it('from the Help menu: an empty form without the crash notice', async () => {
    render(<Harness isOpen />);
    await settle();
    expect(screen.getByText('Report a Bug')).toBeTruthy();
    expect(description().value).toBe('');
    expect(screen.queryByText('Something went wrong')).toBeNull();
    expect(screen.queryByText(/Sentry ID:/)).toBeNull();
  });

  it('from the crash screen: the prepared text, the notice and the event id', async () => {
    render(<Harness isOpen eventId="abc123" />);
    await settle();
    expect(screen.getByText('Crash Detected')).toBeTruthy();
    expect(description().value).toBe('A crash was detected (Sentry: abc123). Please describe what you were doing:\n\n');
    expect(screen.getByText('Something went wrong')).toBeTruthy();
    expect(screen.getByText('abc123')).toBeTruthy();
  });

  it('keeps Send Report disabled for a description of only spaces', async () => {
    render(<Harness isOpen />);
    fireEvent.change(description(), { target: { value: '   \n ' } });
    expect(sendButton().disabled).toBe(true);
    fireEvent.submit(sendButton().closest('form')!);
    expect(requests).toHaveLength(0);
  });

  it('sends the trimmed fields with the machine id, shows Report Sent and an empty form on reopening', async () => {
    const { rerender } = render(<Harness isOpen />);
    await settle();
    fireEvent.change(description(), { target: { value: '  Boom  ' } });
    fireEvent.change(email(), { target: { value: ' me@example.com ' } });
    fireEvent.click(sendButton());
    expect(sendButton().textContent).toBe('Sending...');
    expect(description().disabled).toBe(true);
    expect(requests[0].url).toBe(`${BUG_REPORT_ORIGIN}/api/reports/bug`);
    const body = JSON.parse(String(requests[0].init.body));
    expect(body).toMatchObject({ description: 'Boom', email: 'me@example.com', appVersion: '0.4.4', machineFingerprint: FAKE_FINGERPRINT });
    await answerWith(0, new Response(null, { status: 204 }));
    expect(screen.getByText('Report Sent')).toBeTruthy();

    rerender(<Harness isOpen={false} />);
    rerender(<Harness isOpen />);
    await settle();
    expect(description().value).toBe('');
    expect(screen.queryByText('Report Sent')).toBeNull();
  });

  it('a failure shows its text and keeps the form for another try', async () => {
    render(<Harness isOpen />);
    await settle();
    fireEvent.change(description(), { target: { value: 'Boom' } });
    fireEvent.change(email(), { target: { value: 'me@example.com' } });
    fireEvent.click(sendButton());
    await answerWith(0, new TypeError('Load failed'));
    expect(screen.getByRole('alert').textContent).toBe('Load failed');
    expect(description().value).toBe('Boom');
    expect(email().value).toBe('me@example.com');
    fireEvent.click(sendButton());
    expect(screen.queryByRole('alert')).toBeNull();
    await answerWith(1, new Response('{"error":{"why":"quota"}}', { status: 429 }));
    expect(screen.getByRole('alert').textContent).toBe('Server responded with 429');
  });

  it('an answer to a request of an earlier opening does not touch the fresh form', async () => {
    const { rerender } = render(<Harness isOpen />);
    await settle();
    fireEvent.change(description(), { target: { value: 'First' } });
    fireEvent.click(sendButton());
    rerender(<Harness isOpen={false} />);
    rerender(<Harness isOpen />);
    await settle();
    await answerWith(0, new Response(null, { status: 200 }));
    expect(screen.queryByText('Report Sent')).toBeNull();
    expect(description().disabled).toBe(false);
    // The same for a late failure.
    fireEvent.change(description(), { target: { value: 'Second' } });
    fireEvent.click(sendButton());
    rerender(<Harness isOpen={false} />);
    rerender(<Harness isOpen />);
    await settle();
    await answerWith(1, new Response('{"error":"late"}', { status: 500 }));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('sends "unavailable" when the identifier cannot be had, and no identifier before any answer', async () => {
    let answerId: (id: unknown) => void = () => {};
    const withInvoke = (invoke: () => Promise<unknown>) => setPlatform({ ...fake, invoke: invoke as typeof fake.invoke });
    withInvoke(() => new Promise((resolve) => (answerId = resolve)));
    const { rerender } = render(<Harness isOpen />);
    fireEvent.change(description(), { target: { value: 'Early' } });
    fireEvent.click(sendButton());
    expect(JSON.parse(String(requests[0].init.body))).not.toHaveProperty('machineFingerprint');
    await act(async () => answerId('not used'));
    rerender(<Harness isOpen={false} />);
    withInvoke(() => Promise.reject('no host'));
    rerender(<Harness isOpen />);
    await settle();
    fireEvent.change(description(), { target: { value: 'Later' } });
    fireEvent.click(sendButton());
    expect(JSON.parse(String(requests[1].init.body)).machineFingerprint).toBe('unavailable');
  });
});
