// A local HTTPS server for the updater's tests and benchmark, on 127.0.0.1 only.
//
//   node tests/support/update_server.mjs <cert.pem> <key.pem> <routes.json> [port]
//
// Prints "port <n>" once it listens. routes.json is read again for every
// request, so a test can change the answers while the server runs:
//   { "/update.json": { "status": 200, "file": "/tmp/m.json" },
//     "/pkg": { "file": "...", "noLength": true, "closeAfter": 1000, "delayMs": 50 },
//     "/slow": { "file": "...", "pieceDelayMs": 100 },   (64 KiB pieces, a pause before each)
//     "/gone": { "status": 404 }, "/empty": { "status": 204 },
//     "/guarded": { "text": "...", "requireHeader": ["x-token", "abc"] },   (403 without it)
//     "/moved": { "status": 302, "location": "http://127.0.0.1:1/x" },
//     "/stall": { "file": "...", "stallAfter": 1000 },   (the head and 1000 bytes, then nothing, the connection open)
//     "/silent": { "silent": true },                      (no answer at all, the connection open)
//     "/big": { "file": "...", "announce": 999999 } }     (that Content-Length whatever the body)
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:https';

const [certFile, keyFile, routesFile, portText = '0'] = process.argv.slice(2);
const server = createServer({ cert: readFileSync(certFile), key: readFileSync(keyFile) }, (request, response) => {
  let routes = {};
  try {
    routes = JSON.parse(readFileSync(routesFile, 'utf8'));
  } catch {
    routes = {};
  }
  const route = routes[new URL(request.url, 'https://127.0.0.1').pathname];
  if (!route) {
    response.writeHead(404, 'Not Found');
    response.end();
    return;
  }
  const [needed, neededValue] = route.requireHeader ?? [];
  if (needed && request.headers[needed.toLowerCase()] !== neededValue) {
    response.writeHead(403, 'Forbidden');
    response.end();
    return;
  }
  if (route.silent) return;
  const answer = () => {
    const status = route.status ?? 200;
    if (!route.file && route.text === undefined) {
      response.writeHead(status, route.reason, route.location ? { Location: route.location } : {});
      response.end();
      return;
    }
    const size = route.file ? statSync(route.file).size : Buffer.byteLength(route.text);
    const headers = { 'Content-Type': route.type ?? 'application/octet-stream' };
    if (!route.noLength) headers['Content-Length'] = String(route.announce ?? size);
    response.writeHead(status, route.reason, headers);
    if (route.stallAfter !== undefined) {
      const bytes = route.file ? readFileSync(route.file) : Buffer.from(route.text);
      response.flushHeaders();
      if (route.stallAfter > 0) response.write(bytes.subarray(0, route.stallAfter));
      return;
    }
    if (route.text !== undefined) {
      response.end(route.text);
      return;
    }
    if (route.pieceDelayMs) {
      const bytes = readFileSync(route.file);
      const piece = 64 * 1024;
      const send = (at) => {
        if (at >= bytes.length) return response.end();
        response.write(bytes.subarray(at, at + piece));
        setTimeout(() => send(at + piece), route.pieceDelayMs);
      };
      setTimeout(() => send(0), route.pieceDelayMs);
      return;
    }
    const end = route.closeAfter !== undefined ? route.closeAfter - 1 : undefined;
    const stream = createReadStream(route.file, end === undefined ? {} : { start: 0, end });
    if (route.closeAfter !== undefined) stream.on('end', () => response.socket?.destroy());
    stream.pipe(response, { end: route.closeAfter === undefined });
  };
  if (route.delayMs) setTimeout(answer, route.delayMs);
  else answer();
});
server.listen(Number(portText), '127.0.0.1', () => {
  process.stdout.write(`port ${server.address().port}\n`);
});
process.on('SIGTERM', () => process.exit(0));
