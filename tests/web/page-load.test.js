// The page loads without a single console error, shows its loading state until the game's first
// frame, draws the splash and then the first how-to page as the desktop program draws them, and
// keeps the canvas sharp and of the design's aspect as the window changes.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const h = require('./harness.js');

const SEED = 5;

// Moments of the splash (it lasts 2.4 s: 0.7 s shown, two fades of 0.5 s, 0.7 s shown) close
// enough together that any frame of it lies near one of them.
const SPLASH_TIMES = [0.3, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 2.2];
const HOW_TO_TIME = 3.5;

async function desktopFrames(times) {
  return Promise.all(times.map(async (seconds) => {
    const file = h.artifactPath(`desktop-${seconds}s.png`);
    const run = await h.runDesktop(['--seed', String(SEED), '--seconds', String(seconds),
                                    '--screenshot', file]);
    assert.equal(run.status, 0, run.stderr);
    return {seconds, picture: h.readPng(file)};
  }));
}

// A frame in the middle of a fade lies between the two sampled moments around it: each pair of
// neighbouring desktop frames is mixed in the proportion that best matches the picture.
function between(picture, before, after, points) {
  let along = 0, span = 0;
  const samples = points.map((point) => [h.probe(picture, point), h.probe(before.picture, point),
                                         h.probe(after.picture, point)]);
  for (const [p, a, b] of samples) {
    for (let k = 0; k < 3; k++) {
      along += (p[k] - a[k]) * (b[k] - a[k]);
      span += (b[k] - a[k]) ** 2;
    }
  }
  const share = span > 0 ? Math.min(1, Math.max(0, along / span)) : 0;
  let total = 0, largest = 0;
  for (const [p, a, b] of samples) {
    for (let k = 0; k < 3; k++) {
      const difference = Math.abs(p[k] - (a[k] + share * (b[k] - a[k])));
      total += difference;
      largest = Math.max(largest, difference);
    }
  }
  return {seconds: before.seconds + share * (after.seconds - before.seconds), mean: total / (3 * samples.length),
          largest};
}

function nearest(picture, frames) {
  const points = h.probeGrid();
  const inOrder = [...frames].sort((a, b) => a.seconds - b.seconds);
  return inOrder.slice(1).map((after, index) => between(picture, inOrder[index], after, points))
      .sort((a, b) => a.mean - b.mean)[0];
}

test('the splash and then the first how-to page are drawn as on the desktop, with no error', h.TEST_OPTIONS,
     async (t) => {
       const {browser, server} = await h.openSession(t);
       const reference = desktopFrames([...SPLASH_TIMES, HOW_TO_TIME]);
       const context = await browser.newContext({viewport: {width: 600, height: 1000}});
       const page = await context.newPage();
       const problems = h.watchPage(page);

       // The loading state is up until the game draws: the wasm is held back until it is seen.
       let releaseWasm;
       const wasmHeld = new Promise((resolve) => (releaseWasm = resolve));
       await page.route('**/quorvel.wasm', async (route) => {
         await wasmHeld;
         await route.continue();
       });
       await page.goto(`${server.url}?seed=${SEED}`, {timeout: h.TIMEOUT.load});
       assert.equal(await page.locator('#loading').isVisible(), true);
       assert.equal(await page.locator('#loading').evaluate((node) => node.classList.contains('done')), false);
       releaseWasm();
       await h.waitForFirstFrame(page);
       // The loading state fades out and leaves the canvas alone.
       await page.locator('#loading').waitFor({state: 'hidden', timeout: h.TIMEOUT.screen});

       const splash = await h.canvasPicture(page, 'browser-splash.png');
       const splashLayer = await h.game(page, 'topLayer');
       const frames = await reference;
       const splashMatch = nearest(splash, frames.filter((frame) => frame.seconds < 3));
       assert.equal(splashLayer, 'SplashLayer');
       assert.ok(splashMatch.mean < 12 && splashMatch.largest < 90,
                 `the splash differs from the desktop's: ${JSON.stringify(splashMatch)}`);

       await h.waitForTopLayer(page, 'TutorialLayer');
       const shown = await h.game(page, 'gameTime');
       await h.waitForGameTime(page, shown, 0.5);
       const howTo = await h.canvasPicture(page, 'browser-how-to-1.png');
       const howToMatch = h.pictureDistance(howTo, frames.find((frame) => frame.seconds === HOW_TO_TIME).picture);
       assert.ok(howToMatch.mean < 8 && howToMatch.largest < 80,
                 `the first how-to page differs from the desktop's: ${JSON.stringify(howToMatch)}`);
       // The red bar of the pages along the bottom, white above it.
       const bar = h.probe(howTo, {x: 375, y: 1300});
       assert.ok(bar[0] > 180 && bar[1] < 120 && bar[2] < 120, `no red bar: ${bar}`);
       assert.deepEqual(h.probe(howTo, {x: 375, y: 1150}).map((c) => c > 230), [true, true, true]);

       assert.deepEqual(problems, []);
     });

test('the canvas keeps the design aspect, fills the window and is sharp at the pixel ratio', h.TEST_OPTIONS,
     async (t) => {
       const {browser, server} = await h.openSession(t);
       const cases = [
         {name: 'tall window', viewport: {width: 600, height: 1000}, scale: 1},
         {name: 'wide window at ratio 2', viewport: {width: 1280, height: 720}, scale: 2},
       ];
       for (const {name, viewport, scale} of cases) {
         const {page, problems, context} = await h.newGamePage(browser, server, `?seed=${SEED}`,
                                                               {viewport, deviceScaleFactor: scale});
         for (const size of [viewport, {width: viewport.height, height: viewport.width}]) {
           await page.setViewportSize(size);
           await page.waitForFunction(([w, hgt, s]) => {
             const canvas = document.getElementById('canvas');
             const box = canvas.getBoundingClientRect();
             const fits = Math.abs(box.width - w) < 1.5 || Math.abs(box.height - hgt) < 1.5;
             return fits && canvas.width === Math.round(box.width * s) &&
                    canvas.height === Math.round(box.height * s);
           }, [size.width, size.height, scale], {timeout: h.TIMEOUT.screen});
           const box = await page.locator('#canvas').boundingBox();
           assert.ok(Math.abs(box.width / box.height - h.DESIGN.width / h.DESIGN.height) < 0.005,
                     `${name}: aspect ${box.width}x${box.height}`);
           assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= size.width + 0.5 &&
                         box.y + box.height <= size.height + 0.5,
                     `${name}: the canvas leaves the window`);
           assert.ok(Math.abs(box.x + box.width / 2 - size.width / 2) <= 1, `${name}: not centred`);
         }
         // The game follows: frames keep coming at the new size.
         const drawn = await h.game(page, 'drawnFrames');
         await h.waitForGame(page, (n) => Module.drawnFrames() > n, drawn);
         await page.screenshot({path: h.artifactPath(`browser-${name.replace(/\W+/g, '-')}.png`)});
         assert.deepEqual(problems, [], name);
         await context.close();
       }
     });

test('a site whose score table is blank says so in the console and on the page, and does not start',
     h.TEST_OPTIONS, async (t) => {
       const {browser, server} = await h.openSession(t);
       // No worker: the damaged package must come from the network, where it is damaged.
       const context = await browser.newContext({viewport: {width: 600, height: 1000}, serviceWorkers: 'block'});
       const page = await context.newPage();
       const lines = [];
       page.on('console', (message) => lines.push(message.text()));
       const table = fs.readFileSync(path.join(process.env.QUORVEL_ASSETS, 'data', 'score.csv'));
       await page.route('**/quorvel.data', async (route) => {
         const response = await route.fetch();
         const body = await response.body();
         const at = body.indexOf(table);
         assert.notEqual(at, -1, 'the package holds score.csv as the desktop has it');
         body.fill(0, at, at + table.length);
         await route.fulfill({response, body});
       });
       await page.goto(server.url, {timeout: h.TIMEOUT.load});
       await page.locator('#loading.failed').waitFor({timeout: h.TIMEOUT.load});
       assert.match(await page.locator('#detail').textContent(), /score\.csv is empty/);
       assert.match(await page.locator('#status').textContent(), /始められません/);
       await h.waitUntil(async () => lines.some((text) => /score\.csv is empty/.test(text)),
                         'the console names the table');
       await page.screenshot({path: h.artifactPath('browser-no-score-table.png')});
       assert.equal(await page.evaluate(() => performance.getEntriesByName('quorvel-first-frame').length), 0);
       assert.equal(await page.evaluate(() => Module.FS.analyzePath('/quorvel/settings.db').exists), false);
     });

test('the web manifest names the game and its icons, and every file it names is served', h.TEST_OPTIONS,
     async (t) => {
       const {browser, server} = await h.openSession(t);
       const page = await browser.newPage();
       const manifest = await (await page.request.get(`${server.url}manifest.webmanifest`)).json();
       assert.equal(manifest.name, 'Quorvel');
       assert.equal(manifest.display, 'standalone');
       assert.equal(manifest.orientation, 'portrait');
       assert.deepEqual(manifest.icons.map((icon) => icon.sizes).sort(), ['192x192', '512x512']);
       for (const icon of manifest.icons) {
         const response = await page.request.get(server.url + icon.src);
         assert.equal(response.headers()['content-type'], 'image/png');
         const picture = h.decodePng(await response.body());
         assert.equal(`${picture.width}x${picture.height}`, icon.sizes);
       }
       const types = {
         'quorvel.wasm': 'application/wasm',
         'quorvel.js': 'text/javascript',
         'index.html': 'text/html',
         'sw.js': 'text/javascript',
       };
       for (const [file, type] of Object.entries(types)) {
         const response = await page.request.get(server.url + file);
         assert.equal(response.status(), 200, file);
         assert.ok(response.headers()['content-type'].startsWith(type), `${file}: ${response.headers()['content-type']}`);
       }
       // A path that climbs out of the site is refused (dots escaped, so the client keeps them).
       assert.equal((await page.request.get(`${server.url}%2e%2e/%2e%2e/%2e%2e/README.md`)).status(), 404);
     });

test('a hidden page stops the game; shown again, the game goes on where it was', h.TEST_OPTIONS, async (t) => {
  const {browser, server} = await h.openSession(t);
  const {page, problems} = await h.newGamePage(browser, server, `?seed=${SEED}`);
  await h.waitForTopLayer(page, 'TutorialLayer');
  // Headless Chromium never hides a tab of its own; the page is told so as a browser tells it.
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => value});
    Object.defineProperty(document, 'visibilityState', {configurable: true,
                                                        get: () => (value ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

  await setHidden(true);
  // A few of the browser's frames for the game to take the news, then half a second of them
  // without one step of the game.
  const watch = await page.evaluate(() => new Promise((resolve) => {
    const result = {frames: 0};
    let settle = 5;
    let end = 0;
    const count = (now) => {
      if (settle > 0 && --settle === 0) {
        result.before = Module.gameTime();
        end = now + 500;
      } else if (settle === 0) {
        if (now >= end) return resolve({...result, after: Module.gameTime()});
        result.frames++;
      }
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  }));
  assert.ok(watch.frames >= 10, `the browser drew only ${watch.frames} frames`);
  assert.equal(watch.after, watch.before, 'the game went on while hidden');
  const hiddenAt = watch.after;

  await setHidden(false);
  await h.waitForGameTime(page, hiddenAt, 0.2);
  assert.equal(await h.game(page, 'topLayer'), 'TutorialLayer');
  assert.deepEqual(problems, []);
});
