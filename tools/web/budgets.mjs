// The browser build's budgets, measured (not asserted): the first load's download size by file
// (gzipped, as a server would send it), the time from navigation to the first drawn menu frame
// in headless chromium, and the game's own work per frame while it plays level 1. With a
// folder, also saves screenshots at a phone's portrait size: the menu, a run with its chain and
// the level-complete panel.
//   node tools/web/budgets.mjs [SHOTS_DIR]        (after tools/web.sh; see tools/web/test.sh)
// BUDGETS_SIZE=WxH plays at another page size (CSS pixels, density 1), e.g. 540x960.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {startServer, launch, probe, waitFor} from './browser_check.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const web = path.join(root, 'build', 'web');
const shots = process.argv[2] || '';
if (shots) fs.mkdirSync(shots, {recursive: true});
const [playWidth, playHeight] = (process.env.BUDGETS_SIZE || '390x844').split('x').map(Number);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

// 1. What the first load downloads (everything in build/web: the service worker caches it all).
let total = 0, totalRaw = 0;
console.log('first load, by file (bytes, gzipped at level 9):');
for (const f of fs.readdirSync(web).sort()) {
  const raw = fs.readFileSync(path.join(web, f));
  const gz = zlib.gzipSync(raw, {level: 9}).length;
  total += gz; totalRaw += raw.length;
  console.log(`  ${f.padEnd(22)} ${String(raw.length).padStart(9)} -> ${String(gz).padStart(9)}`);
}
console.log(`  ${'total'.padEnd(22)} ${String(totalRaw).padStart(9)} -> ${String(total).padStart(9)} (${(total / 1048576).toFixed(2)} MB; budget 3 MB)`);

const server = await startServer();
const {browser, close} = await launch();
try {
  // 2. Navigation to the first frame that shows the menu's 3D view, each in a fresh page.
  const starts = [], ready = [];
  for (let i = 0; i < 5; i++) {
    const ctx = await browser.createBrowserContext();
    const page = await ctx.newPage();
    await page.goto(server.url, {waitUntil: 'load'});
    const shown = await waitFor('the first frame', () => page.evaluate(() => window.Module && Module.chainrollFirstShown), 60000);
    starts.push(shown);
    ready.push(await page.evaluate(() => Module.chainrollRuntimeReady));
    if (i === 0 && shots) {
      await sleep(1500);
      await page.screenshot({path: path.join(shots, 'menu.png')});
    }
    await ctx.close();
  }
  console.log(`navigation to the first drawn menu frame: median ${median(starts).toFixed(0)} ms (runs: ${starts.map((s) => s.toFixed(0)).join(', ')}; budget 2000 ms)`);
  console.log(`  of which loading and compiling: median ${median(ready).toFixed(0)} ms; the game's start to its first shown frame: the rest`);

  // 3. The game's own work per frame while the built-in player plays level 1 (real frames, in
  //    real time), and the pictures on the way.
  // Played at a density of 1: the software WebGL here is then fast enough to play in real time.
  const page = await browser.newPage();
  await page.setViewport({width: playWidth, height: playHeight, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  // Every run's end is reported: a run lost on the way is retried, and its frames count too.
  const runs = [];
  const ended = new Promise((resolve) => page.on('console', (m) => {
    if (!/autoplay: level \d+ (won|lost)/.test(m.text())) return;
    runs.push(m.text().replace(/^autoplay: /, ''));
    if (/ won/.test(m.text())) resolve(m.text());
  }));
  await page.goto(server.url + '?autoplay=1&seed=1', {waitUntil: 'load'});
  await waitFor('the game', () => page.evaluate(() => window.Module && Module.chainrollFirstShown), 60000);
  await probe(page, 'work');  // the menu's frames are not the level's
  await probe(page, 'call-work');
  await waitFor('the run', async () => (await probe(page, 'active Taptoplay')) === '0', 30000);
  const samples = [], callSamples = [];
  let shotRun = !shots;
  const t0 = Date.now();
  const calls0 = Number(await probe(page, 'calls'));
  let result = '';
  ended.then((r) => { result = r; });
  while (!result && Date.now() - t0 < 240000) {
    await sleep(1000);
    samples.push(...JSON.parse(await probe(page, 'work')));
    callSamples.push(...JSON.parse(await probe(page, 'call-work')));
    if (!shotRun && Number(await probe(page, 'time')) > 12) {
      await page.screenshot({path: path.join(shots, 'run_with_chain.png')});
      shotRun = true;
    }
  }
  const calls = Number(await probe(page, 'calls')) - calls0;
  const seconds = (Date.now() - t0) / 1000;
  if (result && shots) {
    await sleep(2500);
    await page.screenshot({path: path.join(shots, 'level_complete.png')});
  }
  console.log(`level 1 played by the built-in player: ${result || 'did not end in 240 s'} (runs: ${runs.join('; ') || 'none ended'})`);
  console.log(`  ${samples.length} game frames in ${calls} calls of the page's frame in ${seconds.toFixed(0)} s: ${(calls / seconds).toFixed(1)} drawn frames a second at ${playWidth}x${playHeight} (the software WebGL sets the page's rate)`);
  console.log(`game's own work per frame (${samples.length} frames): median ${median(samples).toFixed(2)} ms, 99th percentile ${pct(samples, 0.99).toFixed(2)} ms (budget: median under 4 ms)`);
  // A call that plays several game frames draws only the last: per call is the upper bound
  // (a display that calls at the game's rate plays one frame, drawn, per call).
  console.log(`  per call of the page's frame (${callSamples.length} calls): median ${median(callSamples).toFixed(2)} ms, 99th percentile ${pct(callSamples, 0.99).toFixed(2)} ms`);
} finally {
  await close();
  server.stop();
}
