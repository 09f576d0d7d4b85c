// Drives Debian's chromium through chromedriver's WebDriver protocol (and the DevTools
// commands it passes on), headless with software WebGL, against the page served on loopback
// by web/serve.mjs. Nothing is downloaded: the browser and its driver are found on PATH.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'node:net';

const here = dirname(fileURLToPath(import.meta.url));
export const source = join(here, '..', '..');

function onPath(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

// Waits until `check` gives something true, trying every `every` ms for at most `ms`.
export async function until(what, check, ms = 20000, every = 100) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what}`);
    await sleep(every);
  }
}

// A process started for the test, and its output so far.
function start(cmd, args, options = {}) {
  const child = spawn(cmd, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  child.output = '';
  child.stdout.on('data', (d) => { child.output += d; });
  child.stderr.on('data', (d) => { child.output += d; });
  return child;
}

// Serves `dir` (the web build) on a free loopback port; resolves to its address.
export async function serve(dir) {
  const server = start(process.execPath, [join(source, 'web', 'serve.mjs'), dir, '0']);
  const address = await until('the page server', () => {
    const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(server.output);
    return m && m[0];
  }, 10000, 50);
  return { server, address };
}

export class browser {
  static async open(options = {}) {
    const chromium = process.env.CHROMIUM || onPath('chromium');
    const driver = process.env.CHROMEDRIVER || onPath('chromedriver');
    if (!chromium || !driver) throw new Error('chromium and chromedriver must be on PATH');
    const b = new browser();
    b.profile = mkdtempSync(join(tmpdir(), 'gyre-chromium-'));
    b.port = await freePort();
    b.driver = start(driver, [`--port=${b.port}`]);
    await until('chromedriver', async () => {
      try {
        return (await fetch(`http://127.0.0.1:${b.port}/status`)).ok;
      } catch {
        return false;
      }
    }, 10000, 50);
    const [w, h] = options.size || [1280, 720];
    const args = [
      '--headless', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
      '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', `--user-data-dir=${b.profile}`, `--window-size=${w},${h}`,
      '--autoplay-policy=no-user-gesture-required',
    ];
    if (options.scale) args.push(`--force-device-scale-factor=${options.scale}`);
    if (options.args) args.push(...options.args);
    // Chromium will not start as root with its sandbox; nobody else needs it off.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const session = await b.call('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'chrome',
          'goog:chromeOptions': { binary: chromium, args },
          'goog:loggingPrefs': { browser: 'ALL' },
        },
      },
    });
    b.id = session.sessionId;
    return b;
  }

  async call(method, path, body) {
    const r = await fetch(`http://127.0.0.1:${this.port}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (!r.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value).slice(0, 500)}`);
    return answer.value;
  }

  session(method, path, body) {
    return this.call(method, `/session/${this.id}${path}`, body);
  }

  // A DevTools command, passed on by chromedriver.
  cdp(cmd, params = {}) {
    return this.session('POST', '/goog/cdp/execute', { cmd, params });
  }

  go(url) {
    return this.session('POST', '/url', { url });
  }

  // Clicks the first element `css` finds, as the mouse would: WebDriver scrolls it into view
  // and clicks its middle.
  async click(css) {
    const found = await this.session('POST', '/element', { using: 'css selector', value: css });
    const id = found['element-6066-11e4-a52e-4f735466cecf'];
    await this.session('POST', `/element/${id}/click`, {});
  }

  // The address the browser is at.
  url() {
    return this.session('GET', '/url');
  }

  // Runs `fn` (a function's source, or a function) in the page with `args`; its result.
  js(fn, ...args) {
    const body = typeof fn === 'function' ? `return (${fn}).apply(null, arguments);` : fn;
    return this.session('POST', '/execute/sync', { script: body, args });
  }

  // The page's view of the game (Module.gyreState), null before its first frame.
  state() {
    return this.js(() => (window.Module && Module.gyreState && Module.gyreState.frames > 0
      ? Object.assign({}, Module.gyreState) : null));
  }

  // Waits for the replay the page watches to end: how it played, and what the page then said.
  async replay_end() {
    const done = await until('the replay to end', async () => {
      const s = await this.state();
      return s.watched && s;
    }, 150000, 250);
    const said = await until('the page to say so', () => this.js(() => {
      const n = document.getElementById('notice');
      return !n.classList.contains('hidden') && n.textContent;
    }), 5000);
    return { watched: done.watched, said };
  }

  // Everything the page wrote to its console since the last call.
  async console() {
    return this.session('POST', '/se/log', { type: 'browser' });
  }

  async screenshot(file) {
    const png = Buffer.from(await this.session('GET', '/screenshot'), 'base64');
    if (file) writeFileSync(file, png);
    return png;
  }

  // A key pressed and let go, or held (`down`) and let go later (`up`), as the keyboard does.
  async key(name, how = 'press', holdMs = 80) {
    const keys = {
      ArrowLeft: 37, ArrowRight: 39, Enter: 13, Space: 32, Escape: 27, KeyC: 67, KeyR: 82,
    };
    const code = keys[name];
    const key = name === 'Space' ? ' ' : name.startsWith('Key') ? name.slice(3).toLowerCase() : name;
    const event = (type) => this.cdp('Input.dispatchKeyEvent', {
      type, key, code: name, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code,
      text: type === 'keyDown' && key.length === 1 ? key : undefined,
    });
    if (how !== 'up') await event('keyDown');
    if (how === 'press') await sleep(holdMs);
    if (how !== 'down') await event('keyUp');
  }

  async close() {
    try {
      if (this.id) await this.session('DELETE', '');
    } catch { /* the browser is gone already */ }
    this.driver.kill();
    await sleep(200);
    rmSync(this.profile, { recursive: true, force: true });
  }
}
