// make bench-update: a 100 MB package signed by minisign, served by the local
// HTTPS server, downloaded and verified by the updater module; against the floor
// of fetching the same bytes with curl and checking them with `minisign -V`,
// alternately in the same run. Prints ms / ratio / count lines. The longest
// main-loop stall is measured by a 1 ms timer on the loop that delivers the
// page's events, during the download and, as its peer, for as long again idle.
// Then five checks against a 100 MB manifest (valid, its notes 100 MB long):
// the resident memory after them, against the same process before them.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, openSync, readFileSync, writeSync, closeSync, writeFileSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import { join, resolve } from 'node:path';

const buildDir = resolve(process.argv[2] ?? 'build');
const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const SIZE = 100 * 1024 * 1024;
const CHUNK = 256 * 1024;
const out = resolve('bench/out/update');
mkdirSync(out, { recursive: true });

const run = (cmd, args) => execFileSync(cmd, args, { stdio: ['ignore', 'pipe', 'pipe'] }).toString();
const cert = join(out, 'cert.pem');
const certKey = join(out, 'cert.key');
run('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-days', '2',
  '-keyout', certKey, '-out', cert, '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1']);
run('minisign', ['-G', '-f', '-W', '-p', join(out, 'key.pub'), '-s', join(out, 'key.key')]);
const pubkey = readFileSync(join(out, 'key.pub')).toString('base64');

const pkg = join(out, 'package.bin');
const fd = openSync(pkg, 'w');
writeSync(fd, Buffer.from([0x7f, 0x45, 0x4c, 0x46]));
for (let written = 4; written < SIZE; written += 1 << 20) writeSync(fd, randomBytes(Math.min(1 << 20, SIZE - written)));
closeSync(fd);
run('minisign', ['-S', '-s', join(out, 'key.key'), '-m', pkg, '-x', `${pkg}.minisig`]);

const routes = join(out, 'routes.json');
const server = spawn('node', [resolve('tests/support/update_server.mjs'), cert, certKey, routes, '0'], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const port = await new Promise((res) => server.stdout.once('data', (d) => res(Number(/port (\d+)/.exec(d)[1]))));
const base = `https://127.0.0.1:${port}`;
const manifest = {
  version: '9.0.0',
  platforms: { 'linux-x86_64': { url: `${base}/pkg`, signature: readFileSync(`${pkg}.minisig`).toString('base64') } },
};
const hugeManifest = join(out, 'huge.json');
{
  const [head, tail] = JSON.stringify({ ...manifest, notes: '@' }).split('"@"');
  const huge = openSync(hugeManifest, 'w');
  writeSync(huge, `${head}"`);
  const notes = Buffer.alloc(1 << 20, 'n');
  for (let written = 0; written < SIZE; written += notes.length) writeSync(huge, notes);
  writeSync(huge, `"${tail}`);
  closeSync(huge);
}
writeFileSync(routes, JSON.stringify({
  '/update.json': { text: JSON.stringify(manifest) }, '/pkg': { file: pkg }, '/huge.json': { file: hugeManifest },
}));

/** The number after `name` in a probe's output. */
const figureOf = (text, name) => Number(new RegExp(`${name} ([\\d.]+)`).exec(text)[1]);

function ours() {
  const text = run(join(buildDir, 'bench/update/update_bench'), [`${base}/update.json`, pubkey, cert]);
  const value = (name) => figureOf(text, name);
  return {
    ms: value('download_ms'),
    stall: value('max_stall_ms'),
    idle: value('idle_stall_ms'),
    events: value('progress_events'),
    bytes: value('bytes'),
  };
}

function floor() {
  const start = process.hrtime.bigint();
  const copy = join(out, 'fetched.bin');
  run('curl', ['-s', '--fail', '--cacert', cert, '-o', copy, `${base}/pkg`]);
  run('minisign', ['-V', '-q', '-p', join(out, 'key.pub'), '-m', copy, '-x', `${pkg}.minisig`]);
  return Number(process.hrtime.bigint() - start) / 1e6;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

try {
  ours();
  floor();
  const mine = [];
  const peers = [];
  for (let i = 0; i < RUNS; ++i) {
    mine.push(ours());
    peers.push(floor());
  }
  const ms = median(mine.map((r) => r.ms));
  const floorMs = median(peers);
  console.log(`ms verify_100mb ${ms.toFixed(1)}`);
  console.log(`ms floor_curl_minisign ${floorMs.toFixed(1)}`);
  console.log(`ratio update_vs_floor ${(ms / floorMs).toFixed(2)}`);
  console.log(`ms max_stall ${Math.max(...mine.map((r) => r.stall)).toFixed(2)}`);
  // The same loop as long again without a download: what the machine's load alone gives.
  console.log(`ms max_stall_idle ${Math.max(...mine.map((r) => r.idle)).toFixed(2)}`);
  const worst = mine.reduce((a, r) => Math.max(a, r.events / Math.ceil(r.bytes / CHUNK)), 0);
  console.log(`count progress_events ${mine[0].events}`);
  console.log(`ratio progress_events_per_chunk ${worst.toFixed(2)}`);

  const checks = run(join(buildDir, 'bench/update/update_bench'), ['--checks', '5', `${base}/huge.json`, cert]);
  const figure = (name) => figureOf(checks, name);
  console.log(`mb rss_after_five_100mb_checks ${figure('rss_after_mb').toFixed(1)}`);
  console.log(`mb rss_before_checks ${figure('rss_before_mb').toFixed(1)}`);
  console.log(`ms slowest_100mb_check ${figure('check_ms').toFixed(1)}`);
} finally {
  server.kill('SIGTERM');
}
