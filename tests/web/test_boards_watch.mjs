// The board page's Watch link in a real browser: the real gyre-boards, over SQLite in a
// scratch folder, serves the real web build at /play beside its board; a run the game's own
// recorder played for a ticket is accepted, and its Watch link, clicked in Debian's chromium,
// opens the page that fetches the run's replay from the service and plays it to its score.
// Usage: node test_boards_watch.mjs WEB_DIR GYRE_BOARDS RECORD_RUN OUT_DIR
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { browser, until } from './browser.mjs';

const [webDir, boardsProgram, recordRun, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const scratch = mkdtempSync(join(tmpdir(), 'gyre-boards-watch-'));

let service, base, b;
before(async () => {
  service = spawn(boardsProgram, ['--db', 'sqlite:' + join(scratch, 'boards.db'),
    '--listen', '127.0.0.1:0', '--web-root', webDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  service.output = '';
  service.stdout.on('data', (d) => { service.output += d; });
  service.stderr.on('data', (d) => { service.output += d; });
  base = await until('gyre-boards to listen', () => {
    const m = /listening on (127\.0\.0\.1:\d+)/.exec(service.output);
    return m && `http://${m[1]}`;
  }, 30000, 50);
  b = await browser.open();
});
after(async () => {
  if (b) await b.close();
  if (service) service.kill('SIGTERM');
  rmSync(scratch, { recursive: true, force: true });
});

async function call(method, path, body, token) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = 'Bearer ' + token;
  const r = await fetch(base + path, { method, headers, body: JSON.stringify(body) });
  return { status: r.status, body: await r.json() };
}

test("a run's Watch link on the board plays its replay in the page to its score", async () => {
  const player = await call('POST', '/v1/players', { name: 'Watcher' });
  assert.equal(player.status, 201, JSON.stringify(player.body));
  const ticket = await call('POST', '/v1/tickets', { board: 'all-time' }, player.body.token);
  assert.equal(ticket.status, 201, JSON.stringify(ticket.body));
  // Five seconds steered, then left to the first hit.
  const replay = execFileSync(recordRun, [ticket.body.seed, '300'], { encoding: 'utf8' });
  const run = await call('POST', '/v1/runs',
    { board: 'all-time', ticket: ticket.body.ticket, replay }, player.body.token);
  assert.equal(run.status, 200, JSON.stringify(run.body));
  assert.equal(run.body.accepted, true);
  const { score } = run.body;
  assert.ok(score >= 5, `a run of ${score} seconds`);

  await b.go(base + '/');
  const href = await until('the board with its Watch link', () => b.js(() => {
    const a = document.querySelector('#board a.watch');
    return a && a.getAttribute('href');
  }), 20000);
  assert.equal(href, `/play/?replay=/v1/runs/${run.body.run}/replay`);
  await b.screenshot(join(outDir, 'boards-watch-link.png'));
  assert.deepEqual((await b.console()).filter((m) => m.level === 'SEVERE'), []);

  await b.click('#board a.watch');
  const first = await until('the game to start watching', () => b.state(), 30000);
  assert.equal(await b.url(), base + href);
  assert.equal(first.watching, true);
  await until('the run under way', async () => (await b.state()).frames > first.frames + 120, 20000);
  await b.screenshot(join(outDir, 'boards-watching.png'));
  const end = await b.replay_end();
  assert.deepEqual(end.watched, { score, asRecorded: true });
  assert.match(end.said, new RegExp(`played out as recorded: ${score} seconds`));
  await b.screenshot(join(outDir, 'boards-watched.png'));
  assert.deepEqual((await b.console()).filter((m) => m.level === 'SEVERE').map((m) => m.message), []);
});
