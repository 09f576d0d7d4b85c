// The page in a real browser: Debian's chromium, headless with software WebGL, playing the
// web build served on loopback. Usage: node test_page.mjs WEB_DIR NATIVE_GYRE REPLAY OUT_DIR
// (the page, the desktop program, a replay the desktop recorded, where screenshots go).
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { browser, serve, until, sleep } from './browser.mjs';
import { decode_png } from './png.mjs';

const [webDir, nativeGyre, desktopReplay, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const scratch = mkdtempSync(join(tmpdir(), 'gyre-page-'));
// The page and a replay the desktop recorded, served together.
const served = join(scratch, 'site');
cpSync(webDir, served, { recursive: true });
copyFileSync(desktopReplay, join(served, 'desktop.gyre-replay'));

// The play button fades out over 51 steps after the start, and steering waits for it.
async function until_steering(started) {
  await until('the play button to fade', async () => (await b.state()).ticks >= started.ticks + 60);
}

let site, b;
before(async () => {
  site = await serve(served);
  b = await browser.open();
});
after(async () => {
  if (b) await b.close();
  if (site) site.server.kill();
  rmSync(scratch, { recursive: true, force: true });
});

// Messages the page wrote at the level of errors, and every uncaught failure.
async function errors() {
  return (await b.console()).filter((m) => m.level === 'SEVERE').map((m) => m.message);
}

async function load(query = '') {
  await b.go(site.address + query);
  return until('the first frame', () => b.state(), 30000);
}

// The files the page keeps under /data, with their sizes.
function stored() {
  return b.js(() => {
    const out = {};
    const walk = (dir) => {
      for (const name of Module.FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const p = dir + '/' + name;
        const st = Module.FS.stat(p);
        if (Module.FS.isDir(st.mode)) walk(p);
        else out[p] = st.size;
      }
    };
    walk('/data');
    return out;
  });
}

test('the page loads without errors and its first frames show the title', async () => {
  const first = await load();
  assert.equal(first.running, false);
  await sleep(1000);
  const png = await b.screenshot(join(outDir, 'title.png'));
  const { width, height, pixels } = decode_png(png);
  // The field's backdrop fills the middle, and the title's letters and button stand on it
  // in colours of their own.
  const colours = new Set();
  let lit = 0;
  for (let i = 0; i < width * height; ++i) {
    const [r, g, bl] = [pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2]];
    if (r + g + bl > 60) ++lit;
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (bl >> 4));
  }
  assert.ok(lit > width * height * 0.5, `only ${lit} of ${width * height} pixels lit`);
  assert.ok(colours.size > 30, `only ${colours.size} colours`);
  assert.deepEqual(await errors(), []);
});

test("the window follows the page's size and its device pixel ratio", async () => {
  const canvas = () => b.js(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio };
  });
  const before = await canvas();
  assert.equal(before.w, Math.round(before.cw * before.dpr));
  await b.cdp('Emulation.setDeviceMetricsOverride',
              { width: 900, height: 500, deviceScaleFactor: 2, mobile: false });
  try {
    const after = await until('the window to follow', async () => {
      const c = await canvas();
      return c.w === 1800 && c.h === 1000 && c;
    }, 10000);
    assert.equal(after.cw, 900);
    // The game draws into all of it: the state goes on, frame after frame.
    const s = await b.state();
    await sleep(300);
    assert.ok((await b.state()).frames > s.frames);
  } finally {
    await b.cdp('Emulation.clearDeviceMetricsOverride');
  }
  await until('the window to come back', async () => (await canvas()).w === before.w, 10000);
});

let endedRun;
test('a key starts a run, losing focus pauses it, the arrows turn the marker, and a hit ends it', async () => {
  if (!(await b.state())) await load();
  await b.key('Enter');
  await until_steering(await until('the run to start', async () => {
    const s = await b.state();
    return s.running && s;
  }));

  await b.js(() => window.dispatchEvent(new FocusEvent('blur')));
  const paused = await until('the pause', async () => {
    const s = await b.state();
    return s.paused && s;
  }, 5000);
  await sleep(500);
  const still = await b.state();
  assert.ok(still.ticks > paused.ticks, 'the ticks go on in a pause');
  assert.equal(still.seconds, paused.seconds, 'the run stands still');
  assert.equal(still.running, true);
  await b.js(() => window.dispatchEvent(new FocusEvent('focus')));
  await b.key('Enter'); // Resume, after a countdown
  const running = await until('the run to go on', async () => {
    const s = await b.state();
    return !s.paused && s;
  }, 10000);
  assert.equal(running.running, true);

  await b.key('ArrowLeft', 'press', 500);
  const left = await b.state();
  assert.ok(left.marker > running.marker + 10, `left: ${running.marker} -> ${left.marker}`);
  await b.key('ArrowRight', 'press', 500);
  const right = await b.state();
  assert.ok(right.marker < left.marker - 10, `right: ${left.marker} -> ${right.marker}`);

  // Left alone, the marker is hit before long.
  endedRun = await until('the hit', async () => {
    const s = await b.state();
    return !s.running && !s.paused && s;
  }, 120000, 200);
  assert.ok(endedRun.seconds >= 1);
  assert.equal(endedRun.record, endedRun.seconds);
  assert.deepEqual(await errors(), []);
});

test('the run played in the page replays on the desktop to the same score', async () => {
  const files = await until('the run to be kept', async () => {
    const f = await stored();
    return Object.keys(f).some((p) => p.endsWith('.gyre-replay')) && f;
  }, 10000);
  const replays = Object.keys(files).filter((p) => p.endsWith('.gyre-replay')).sort();
  const text = await b.js((p) => Module.FS.readFile(p, { encoding: 'utf8' }), replays[replays.length - 1]);
  const score = Number(/^# score (\d+)$/m.exec(text)[1]);
  assert.equal(score, endedRun.seconds);
  const file = join(scratch, 'from-page.gyre-replay');
  writeFileSync(file, text);
  const data = mkdtempSync(join(scratch, 'desktop-'));
  // Exit 0: the desktop's run began, ended and scored as the page recorded it.
  execFileSync(nativeGyre, ['--headless', '--replay', file, '--data-dir', data], { stdio: 'pipe' });
});

test('the record, the settings and the runs survive a reload', async () => {
  const before = await stored();
  // The page stores what changed within a moment: wait for it, then reload.
  await until('the files to reach IndexedDB', () => b.js(() => gyreStorage.stored()), 10000, 100);
  const again = await load();
  assert.equal(again.record, endedRun.record);
  assert.deepEqual(await stored(), before);
  assert.deepEqual(await errors(), []);
});

test("a gamepad's buttons, d-pad and stick reach the game", async () => {
  // A pad with the browser's standard mapping, held in the page before the game looks.
  await b.cdp('Page.addScriptToEvaluateOnNewDocument', {
    source: `(() => {
      const pad = { id: 'Gyre test pad (STANDARD GAMEPAD Vendor: 0001 Product: 0002)', index: 0,
        connected: true, mapping: 'standard', timestamp: 1, axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      Object.defineProperty(navigator, 'getGamepads', { value: () => [pad, null, null, null] });
      window.testPad = {
        button(i, down) {
          pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
          pad.timestamp += 1;
        },
        stick(x) { pad.axes[0] = x; pad.timestamp += 1; },
        connect() {
          const e = new Event('gamepadconnected');
          e.gamepad = pad;
          window.dispatchEvent(e);
        },
      };
      window.addEventListener('load', () => window.testPad.connect());
    })();`,
  });
  await load();
  await sleep(500);
  await b.js(() => window.testPad.button(0, true));
  await sleep(150);
  await b.js(() => window.testPad.button(0, false));
  await until_steering(await until('the pad to start a run', async () => {
    const s = await b.state();
    return s.running && s;
  }, 5000));
  const running = await b.state();
  // The d-pad's left: button 14 of the standard mapping.
  await b.js(() => window.testPad.button(14, true));
  await sleep(500);
  await b.js(() => window.testPad.button(14, false));
  const turned = await b.state();
  assert.ok(turned.marker > running.marker + 10, `d-pad: ${running.marker} -> ${turned.marker}`);
  // The stick to the right, as a real one moves: through a little on the way. (SDL takes an
  // axis's first value for where it rests.)
  await b.js(() => window.testPad.stick(0.05));
  await sleep(100);
  await b.js(() => window.testPad.stick(1));
  await sleep(500);
  await b.js(() => window.testPad.stick(0));
  const back = await b.state();
  assert.ok(back.marker < turned.marker - 10, `stick: ${turned.marker} -> ${back.marker}`);
  assert.deepEqual(await errors(), []);
});

test('a title left alone plays a demo, and a key gives the title back', async () => {
  await load();
  const shown = await until('a demo', async () => {
    const s = await b.state();
    return s.demo && s;
  }, 40000, 250);
  await sleep(3000);
  const later = await b.state();
  assert.equal(later.demo, true, 'the demo plays on');
  assert.ok(later.frames > shown.frames + 100);
  await b.screenshot(join(outDir, 'demo.png'));
  await b.key('Space');
  await until('the title back', async () => !(await b.state()).demo, 5000);
  assert.equal((await b.state()).running, false);
  assert.deepEqual(await errors(), []);
});

test('a replay the desktop recorded plays in the page to the same score', async () => {
  const text = (await import('node:fs')).readFileSync(desktopReplay, 'utf8');
  const score = Number(/^# score (\d+)$/m.exec(text)[1]);
  const first = await load('?replay=desktop.gyre-replay');
  assert.equal(first.watching, true);
  const end = await b.replay_end();
  assert.deepEqual(end.watched, { score, asRecorded: true });
  assert.match(end.said, new RegExp(`played out as recorded: ${score} seconds`));
  assert.deepEqual(await errors(), []);
});
