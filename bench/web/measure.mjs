// The web build's figures in headless chromium: how true the step clock keeps to the wall
// over a minute, the game's time per frame on the busiest run (the frame benchmark's script),
// and the time from the page's start to its first frame. Prints them; asserts nothing.
// Usage: node bench/web/measure.mjs [WEB_DIR] [SECONDS]
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { browser, serve, until, sleep, source } from '../../tests/web/browser.mjs';

const webDir = process.argv[2] || join(source, 'build', 'web');
const seconds = Number(process.argv[3] || 60);
const site = mkdtempSync(join(tmpdir(), 'gyre-measure-'));
cpSync(webDir, site, { recursive: true });
cpSync(join(source, 'bench', 'frames', 'busy_run.txt'), join(site, 'busy_run.txt'));
const { server, address } = await serve(site);
const b = await browser.open({ size: [1920, 1080] });

const percentile = (xs, p) => {
  const s = [...xs].sort((a, c) => a - c);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
};

try {
  // Start to first frame, over five fresh loads.
  const starts = [];
  for (let i = 0; i < 5; ++i) {
    await b.go(address + '?seed=3');
    await until('the first frame', () => b.state(), 30000, 20);
    starts.push(await b.js(() => Module.gyreState.firstFrameAt));
  }
  console.log(`start to first frame: median ${percentile(starts, 0.5).toFixed(0)} ms ` +
              `(${starts.map((t) => t.toFixed(0)).join(', ')})`);

  // The step clock against the wall over `seconds`: through a played run (the frame
  // benchmark's script), and on a title left alone, where demos play.
  const at = () => b.js(() => ({ ticks: Module.gyreState.ticks, now: performance.now() }));
  const wallTrue = async (what) => {
    const first = await at();
    await sleep(seconds * 1000);
    const last = await at();
    const wall = (last.now - first.now) / 1000;
    const ticks = last.ticks - first.ticks;
    console.log(`${what}: ${ticks} steps in ${wall.toFixed(3)} s of wall time, ` +
                `${(ticks / wall).toFixed(3)} a second, ${((ticks / (wall * 60) - 1) * 100).toFixed(3)}% off 60`);
  };
  await b.go(address + '?seed=3&input=busy_run.txt');
  await until('the first frame', () => b.state(), 30000, 20);
  await sleep(2000);
  await b.js(() => { Module.gyreFrameTimes.ms = []; Module.gyreFrameTimes.next = 0; });
  await wallTrue('steps through a played run');
  const ms = await b.js(() => Module.gyreFrameTimes.ms.slice());
  console.log(`the game's work a frame over ${ms.length} frames of that run: median ` +
              `${percentile(ms, 0.5).toFixed(2)} ms, p99 ${percentile(ms, 0.99).toFixed(2)} ms, ` +
              `most ${Math.max(...ms).toFixed(2)} ms`);
  await b.go(address + '?seed=3');
  await until('the first frame', () => b.state(), 30000, 20);
  await wallTrue('steps on an idle title with its demos');
} finally {
  await b.close();
}

// The busiest frames drawn as fast as chromium can, nothing waiting for a refresh: the time
// between frames, the browser's drawing (SwiftShader) included, as the frame benchmark times
// the desktop's with no vertical sync.
const fast = await browser.open({
  size: [1920, 1080], args: ['--disable-gpu-vsync', '--disable-frame-rate-limit'],
});
try {
  await fast.go(address + '?seed=3&input=busy_run.txt');
  await until('the first frame', () => fast.state(), 30000, 20);
  await sleep(20000);
  const gaps = await fast.js(() => new Promise((done) => {
    const out = [];
    let last = 0;
    const t0 = performance.now();
    const f = (t) => {
      if (last) out.push(t - last);
      last = t;
      if (t - t0 < 10000) requestAnimationFrame(f); else done(out);
    };
    requestAnimationFrame(f);
  }));
  console.log(`busy run without vertical sync: ${gaps.length} frames in 10 s, frame time median ` +
              `${percentile(gaps, 0.5).toFixed(2)} ms, p99 ${percentile(gaps, 0.99).toFixed(2)} ms`);
} finally {
  await fast.close();
  server.kill();
  rmSync(site, { recursive: true, force: true });
}
