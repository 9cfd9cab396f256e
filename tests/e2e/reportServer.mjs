// The bug-report site of the test build: HTTPS on 127.0.0.1:18444 with the test
// build's own certificate. It answers the CORS preflight from the program's
// origin only, keeps every report it receives, and answers as told.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { join } from 'node:path';

export const REPORT_PORT = 18444;
export const PAGE_ORIGIN = 'quarnel://localhost';

/**
 * `answer` decides each POST's reply: { status, body, delayMs }; the default is 201.
 * `reports` holds { headers, text, body } of every POST, `preflights` the OPTIONS requests.
 */
export async function startReportServer(testnetDir) {
  const state = { reports: [], preflights: [], answered: 0, answer: { status: 201 } };
  const cors = (request) =>
    request.headers.origin === PAGE_ORIGIN ? { 'Access-Control-Allow-Origin': PAGE_ORIGIN } : {};
  const server = createServer(
    { cert: readFileSync(join(testnetDir, 'testnet-cert.pem')), key: readFileSync(join(testnetDir, 'testnet-cert.key')) },
    (request, response) => {
      const path = new URL(request.url, 'https://127.0.0.1').pathname;
      if (path !== '/api/reports/bug') {
        response.writeHead(404).end();
        return;
      }
      if (request.method === 'OPTIONS') {
        state.preflights.push({ origin: request.headers.origin, headers: request.headers['access-control-request-headers'] });
        response.writeHead(204, {
          ...cors(request),
          'Access-Control-Allow-Methods': 'POST',
          'Access-Control-Allow-Headers': 'Content-Type, X-Quarnel-App',
        });
        response.end();
        return;
      }
      let text = '';
      request.on('data', (d) => (text += d));
      request.on('end', () => {
        let body = null;
        try {
          body = JSON.parse(text);
        } catch {
          // kept as text
        }
        state.reports.push({ headers: request.headers, text, body });
        const { status = 201, body: answerBody = '', delayMs = 0 } = state.answer;
        setTimeout(() => {
          response.writeHead(status, { ...cors(request), 'Content-Type': 'application/json' });
          response.end(answerBody, () => state.answered++);
        }, delayMs);
      });
    },
  );
  await new Promise((res, rej) => {
    server.once('error', rej);
    server.listen(REPORT_PORT, '127.0.0.1', res);
  });
  return {
    get reports() {
      return state.reports;
    },
    get preflights() {
      return state.preflights;
    },
    /** How many POSTs have been answered in full. */
    get answered() {
      return state.answered;
    },
    /** How the next POSTs are answered. */
    answerWith(answer) {
      state.answer = answer;
    },
    close: () =>
      new Promise((res) => {
        server.closeAllConnections?.();
        server.close(() => res());
      }),
  };
}
