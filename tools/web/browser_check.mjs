// The browser build's checks, in Debian's chromium driven by puppeteer-core, against
// tools/web.sh serve on 127.0.0.1. Run by tools/web/test.sh; prints "N passed, N failed".
//   node browser_check.mjs [SHOTS_DIR]     (puppeteer-core from build/web-check, see tools/web/test.sh)
import {createRequire} from 'node:module';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {decodePng, distinctColours} from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const modules = process.env.CHAINROLL_WEB_MODULES || path.join(root, 'build', 'web-check');
const shotsDir = process.argv[2] || '';
const require = createRequire(path.join(modules, 'package.json'));
const puppeteer = require('puppeteer-core');

// A phone held upright.
const PHONE = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const PLAYING = {...PHONE, deviceScaleFactor: 1};
// The artwork credit's link on the menu, in the game's 540 x 960 view.
const ARTWORK_LINK = [161, 837];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function chromiumArgs(userDataDir) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${userDataDir}`,
    // WebGL2 on the CPU (SwiftShader): there is no GPU here.
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

export async function startServer() {
  const server = spawn(path.join(root, 'tools', 'web.sh'), ['serve', '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
    setTimeout(() => reject(new Error('the server did not start')), 10000);
  });
  return {url, stop: () => server.kill('SIGTERM')};
}

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'chainroll-chromium-'));
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args: chromiumArgs(userDataDir),
    ignoreDefaultArgs: ['--enable-automation'], defaultViewport: PHONE, protocolTimeout: 120000});
  return {browser, close: async () => { await browser.close(); fs.rmSync(userDataDir, {recursive: true, force: true}); }};
}

// Asks the running game (platform/app/web/frame_work.cpp).
export const probe = (page, q) => page.evaluate((q) => Module.ccall('chainroll_probe', 'string', ['string'], [q]), q);

export async function waitFor(what, fn, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn().catch(() => undefined);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

export async function openGame(browser, url, errors) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push('console: ' + m.text()); });
  await page.goto(url, {waitUntil: 'load'});
  await waitFor('the game to show its view', () => page.evaluate(() => window.Module && Module.chainrollFirstShown !== undefined));
  return page;
}

async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y, id: 1}]});
}

// Where a point of the game's 540 x 960 portrait view is on the page: the view is letterboxed
// into the canvas, which fills the page.
async function viewToPage(page, vx, vy) {
  return page.evaluate((vx, vy) => {
    const scale = Math.min(innerWidth / 540, innerHeight / 960);
    return [(innerWidth - 540 * scale) / 2 + vx * scale, (innerHeight - 960 * scale) / 2 + vy * scale];
  }, vx, vy);
}

async function tap(cdp, [x, y]) {
  await touch(cdp, 'touchStart', x, y);
  await sleep(120);
  await touch(cdp, 'touchEnd');
}

async function canvasShot(page, file) {
  const png = await page.screenshot({type: 'png'});
  if (file) fs.writeFileSync(file, png);
  return decodePng(png);
}

async function main() {
  const results = [];
  const check = async (name, fn) => {
    try {
      await fn();
      results.push([name, true]);
      console.log(`PASS ${name}`);
    } catch (e) {
      results.push([name, false]);
      console.log(`FAIL ${name}: ${e && e.message || e}`);
    }
  };
  const assert = (ok, message) => { if (!ok) throw new Error(message); };
  if (shotsDir) fs.mkdirSync(shotsDir, {recursive: true});
  const server = await startServer();
  const {browser, close} = await launch();
  const errors = [];
  let page;
  try {
    await check('the page starts with no page errors', async () => {
      page = await openGame(browser, server.url, errors);
      await waitFor('ten frames', async () => Number(await probe(page, 'frames')) >= 10);
      assert(errors.length === 0, errors.join('; '));
      const size = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.height, Math.round(innerWidth * devicePixelRatio), Math.round(innerHeight * devicePixelRatio)];
      });
      assert(size[0] === size[2] && size[1] === size[3], `canvas ${size[0]}x${size[1]} is not the screen's ${size[2]}x${size[3]} device pixels`);
    });

    await check('the menu is drawn (not blank)', async () => {
      assert(page, 'no page');
      assert((await probe(page, 'active Menu')) === '1', 'the menu is not showing');
      const img = await canvasShot(page, shotsDir && path.join(shotsDir, 'menu.png'));
      const colours = distinctColours(img);
      assert(colours > 50, `only ${colours} colours on screen`);
    });

    await check('the artwork link opens a new tab that cannot reach back', async () => {
      assert(page, 'no page');
      // Noted, not opened: nothing leaves this machine.
      await page.evaluate(() => { window.open = (...args) => { window.openedWith = args; return null; }; });
      const c = await page.createCDPSession();
      await tap(c, await viewToPage(page, ARTWORK_LINK[0], ARTWORK_LINK[1]));
      const args = await waitFor('the link to be opened', () => page.evaluate(() => window.openedWith), 5000);
      assert(/^https:\/\//.test(args[0]), `opened ${args[0]}`);
      assert(args[1] === '_blank' && /noopener/.test(args[2] || '') && /noreferrer/.test(args[2] || ''), `window.open(${args.join(', ')})`);
      await c.detach();
    });

    await check('the canvas follows a rotation, a resize and the pixel density', async () => {
      assert(page, 'no page');
      await page.setViewport({...PHONE, width: 844, height: 390});
      await waitFor('the landscape canvas', () => page.evaluate(() => document.getElementById('canvas').width === Math.round(innerWidth * devicePixelRatio)), 5000);
      // Back upright, on a screen of lower density: the software WebGL here then draws fast
      // enough for the checks that play.
      await page.setViewport(PLAYING);
      await waitFor('the portrait canvas', () => page.evaluate(() => {
        const c = document.getElementById('canvas');
        return c.width === Math.round(innerWidth * devicePixelRatio) && c.height === Math.round(innerHeight * devicePixelRatio);
      }), 5000);
    });

    const cdp = page && await page.createCDPSession();
    await check('a touch starts a run', async () => {
      assert(page, 'no page');
      await tap(cdp, await viewToPage(page, 270, 700));
      await waitFor('the tap-to-play prompt to go', async () => (await probe(page, 'active Taptoplay')) === '0', 10000);
    });

    await check('a tap steers the ball', async () => {
      assert(page, 'no page');
      // A first run shows how to play over the stopped run, a moment after it starts (it notes
      // that in the store); its button (a control, not a steering tap) lets the run go on.
      await waitFor('the how-to-play card', async () => (await probe(page, 'pref third_slide')) === '1', 10000);
      const x = async () => Number((await probe(page, 'position HeadBall')).split(' ')[0]);
      let x0 = 0, x1 = 0;
      // The card takes a moment to slide in before its button closes it, and a slow page may
      // miss that moment: tried a few times (a tap while the card shows steers nothing).
      for (let attempt = 0; attempt < 3 && !x1; attempt++) {
        await sleep(1000);
        await tap(cdp, await viewToPage(page, 270, 627));
        await sleep(800);
        x0 = await x();
        await tap(cdp, await viewToPage(page, 270, 760));
        x1 = await waitFor('the ball to cross the track', async () => {
          const v = await x();
          return Math.sign(v) !== Math.sign(x0) && Math.abs(v) > 0.1 ? v : 0;
        }, 4000).catch(() => 0);
      }
      assert(x1, `the ball stayed at x ${x0}`);
      console.log(`  the tap sent the ball from x ${x0.toFixed(2)} to ${x1.toFixed(2)}`);
    });

    await check('a hidden page stops the game clock and the sound', async () => {
      assert(page, 'no page');
      const soundState = () => page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state).join(','));
      await waitFor('the sound to run after the touch', async () => (await soundState()).includes('running'), 5000);
      // The page notes how long it was hidden, by its own clock.
      await page.evaluate(() => {
        window.hiddenMs = 0;
        document.addEventListener('visibilitychange', () => {
          if (document.hidden) window.hiddenSince = performance.now();
          else window.hiddenMs += performance.now() - window.hiddenSince;
        });
      });
      const before = Number(await probe(page, 'time'));
      const wallBefore = await page.evaluate(() => performance.now());
      const other = await browser.newPage();
      await other.bringToFront();
      await waitFor('the game page to be hidden', () => page.evaluate(() => document.hidden), 5000);
      const soundHidden = await soundState();
      const pausedHidden = await probe(page, 'paused');
      await sleep(2000);
      await page.bringToFront();
      await other.close();
      await waitFor('the page to show again', () => page.evaluate(() => !document.hidden), 5000);
      const frames = Number(await probe(page, 'frames'));
      await waitFor('frames again', async () => Number(await probe(page, 'frames')) > frames + 1, 5000);
      const after = Number(await probe(page, 'time'));
      const wallMs = (await page.evaluate(() => performance.now())) - wallBefore;
      const hiddenMs = await page.evaluate(() => window.hiddenMs);
      assert(!soundHidden.includes('running'), `sound still ${soundHidden} while hidden`);
      assert(pausedHidden === '1', 'the game was not paused while hidden');
      assert(hiddenMs > 1500, `hidden for only ${hiddenMs} ms`);
      const shownSeconds = (wallMs - hiddenMs) / 1000;
      assert(after - before <= shownSeconds + 0.1,
        `the clock ran on while hidden: ${(after - before).toFixed(2)} s of game time in ${shownSeconds.toFixed(2)} s shown (${(hiddenMs / 1000).toFixed(2)} s hidden)`);
      assert((await probe(page, 'paused')) === '0', 'the game stayed paused');
      await waitFor('the sound to come back', async () => (await soundState()).includes('running'), 5000);
    });

    await check('preferences survive a reload', async () => {
      assert(page, 'no page');
      const savesBefore = await page.evaluate(() => Module.chainrollSaves || 0);
      assert((await probe(page, 'set-pref web_check 4242')) === '1', 'the set was refused');
      const level = await probe(page, 'pref cur_lvl_txt');
      await waitFor('the store to be saved', () => page.evaluate((n) => Module.chainrollSaves > n, savesBefore), 10000);
      const saves = await page.evaluate(() => Module.chainrollSaves);
      await page.reload({waitUntil: 'load'});
      await waitFor('the game after the reload', () => page.evaluate(() => window.Module && Module.chainrollFirstShown !== undefined));
      const value = await probe(page, 'pref web_check');
      assert(value === '4242', `after a reload web_check is '${value}' (saves: ${saves})`);
      const levelAfter = await probe(page, 'pref cur_lvl_txt');
      assert(levelAfter === level, `the level went from ${level} to ${levelAfter}`);
      assert(errors.length === 0, errors.join('; '));
    });

    await check('a store the browser cannot read is never saved over', async () => {
      assert(page, 'no page');
      // A page whose stored preferences could not be read plays from an empty store; it must
      // not then replace the player's stored progress with that empty one.
      const broken = await browser.newPage();
      // The first read of the storage fails (a transient refusal); later writes would work.
      await broken.evaluateOnNewDocument(() => {
        const read = IDBIndex.prototype.openKeyCursor;
        let calls = 0;
        IDBIndex.prototype.openKeyCursor = function (...args) {
          if (calls++ === 0) throw new Error('storage refused once (test)');
          return read.apply(this, args);
        };
      });
      try {
        await broken.goto(server.url, {waitUntil: 'load'});
        await waitFor('the game without its store', () => broken.evaluate(() => window.Module && Module.chainrollFirstShown !== undefined));
        assert((await probe(broken, 'pref web_check')) === '', 'the store was read after all');
        await probe(broken, 'set-pref web_check 1');
        await sleep(1500);
        assert(!(await broken.evaluate(() => Module.chainrollSaves)), 'the empty store was saved');
      } finally {
        await broken.close();
        await page.bringToFront();
      }
      await page.reload({waitUntil: 'load'});
      await waitFor('the game', () => page.evaluate(() => window.Module && Module.chainrollFirstShown !== undefined));
      const value = await probe(page, 'pref web_check');
      assert(value === '4242', `the stored value became '${value}'`);
    });

    await check('Space and a mouse click play as a touch does', async () => {
      assert(page, 'no page');
      for (const [what, press] of [['Space', () => page.keyboard.press('Space')],
        ['a click', async () => { const [x, y] = await viewToPage(page, 270, 700); await page.mouse.click(x, y, {delay: 80}); }]]) {
        await page.reload({waitUntil: 'load'});
        await waitFor('the game', () => page.evaluate(() => window.Module && Module.chainrollFirstShown !== undefined));
        await sleep(500);
        await press();
        await waitFor(`${what} to start a run`, async () => (await probe(page, 'active Taptoplay')) === '0', 10000);
      }
    });

    await check('burns, gates and wins buzz the phone', async () => {
      assert(page, 'no page');
      // The page's vibration call is recorded, not made: the built-in player plays until the
      // first pulse (a burn's tick, an opened gate's pulse or a win's buzz).
      const played = await browser.newPage();
      await played.setViewport(PLAYING);
      await played.evaluateOnNewDocument(() => {
        window.vibrations = [];
        navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };
      });
      try {
        await played.goto(server.url + '?autoplay=1&seed=1', {waitUntil: 'load'});
        const pulses = await waitFor('a pulse', () => played.evaluate(() => window.vibrations.length && window.vibrations), 90000);
        assert(pulses.every((ms) => [35, 90, 350].includes(ms)), `pulses of ${pulses.join(', ')} ms`);
        console.log(`  pulses asked for: ${pulses.join(', ')} ms`);
      } finally {
        await played.close();
        await page.bringToFront();
      }
    });

    await check('once loaded it plays offline', async () => {
      assert(page, 'no page');
      await waitFor('the service worker to keep the files', () => page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return !!(r && r.active && navigator.serviceWorker.controller);
      }), 20000);
      await page.setOfflineMode(true);
      const before = errors.length;
      await page.reload({waitUntil: 'load'});
      await waitFor('the game offline', () => page.evaluate(() => window.Module && Module.chainrollFirstShown !== undefined), 60000);
      assert((await probe(page, 'active Taptoplay')) === '1', 'no menu offline');
      const offlineErrors = errors.slice(before);
      assert(offlineErrors.length === 0, offlineErrors.join('; '));
      await page.setOfflineMode(false);
    });
  } finally {
    await close();
    server.stop();
  }
  const passed = results.filter((r) => r[1]).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length ? 0 : 1);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main().catch((e) => { console.log(`FAIL the checks could not run: ${e.stack || e}`); console.log('0 passed, 1 failed'); process.exit(1); });
