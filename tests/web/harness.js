// What the browser tests share: Debian's Chromium started headless through playwright-core, the
// site served by scripts/web-serve.py on a free loopback port, the page's console watched for
// errors, gestures in design coordinates as real mouse or touch events, screenshots probed for
// pixels, and the desktop program run on the same input for comparison.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const zlib = require('node:zlib');
const {chromium} = require('playwright-core');

const DESIGN = {width: 750, height: 1334};
const SOURCE_DIR = process.env.QUORVEL_SOURCE_DIR || path.resolve(__dirname, '..', '..');
const SITE_DIR = process.env.QUORVEL_WEB_SITE || path.join(SOURCE_DIR, 'build', 'web', 'site');
const ARTIFACTS = process.env.QUORVEL_WEB_ARTIFACTS || path.join(SOURCE_DIR, 'build', 'web', 'artifacts');

// Generous bounds: SwiftShader on a machine shared with other builds is slow, but never stuck.
const TIMEOUT = {load: 60_000, screen: 30_000, game: 240_000};
// Each test as a whole, below CTest's limit so that a stuck test says where it was.
const TEST_OPTIONS = {timeout: 600_000};

const CHROMIUM_ARGS = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  return null;
}

function chromiumPath() {
  const found = process.env.QUORVEL_CHROMIUM || findOnPath('chromium');
  assert.ok(found, 'no chromium on PATH (scripts/install-deps.sh installs it) and QUORVEL_CHROMIUM is unset');
  return found;
}

function launchBrowser() {
  return chromium.launch({executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS});
}

// Starts scripts/web-serve.py (on a free port unless told); resolves to {url, stop()}.
function serveSite(site = SITE_DIR, port = 0) {
  assert.ok(fs.existsSync(path.join(site, 'quorvel.wasm')),
            `no browser build in ${site}: build it with scripts/web.sh`);
  const server = childProcess.spawn(
      'python3', [path.join(SOURCE_DIR, 'scripts', 'web-serve.py'), site, '--port', String(port)],
      {stdio: ['ignore', 'pipe', 'inherit']});
  // A test that fails before it stops its server must not leave it running, nor wait for it.
  const stopAtExit = () => server.kill('SIGTERM');
  process.once('exit', stopAtExit);
  const stop = () => new Promise((resolve) => {
    process.removeListener('exit', stopAtExit);
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    // Waiting for its exit must keep this process alive.
    server.ref();
    server.once('exit', () => resolve());
    server.kill('SIGTERM');
  });
  return new Promise((resolve, reject) => {
    const lines = readline.createInterface({input: server.stdout});
    const timer = setTimeout(() => reject(new Error('the site server did not start')), 20_000);
    server.once('exit', (code) => reject(new Error(`the site server exited with ${code}`)));
    lines.once('line', (line) => {
      clearTimeout(timer);
      const url = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
      if (!url) return reject(new Error(`unexpected server line: ${line}`));
      lines.close();
      server.stdout.destroy();
      server.unref();
      resolve({url: url[1], stop});
    });
  });
}

// Collects what the page reports as broken: console errors, uncaught exceptions, failed loads.
function watchPage(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => {
    problems.push(`request failed: ${request.url()} ${request.failure()?.errorText}`);
  });
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return problems;
}

function artifactPath(name) {
  fs.mkdirSync(ARTIFACTS, {recursive: true});
  return path.join(ARTIFACTS, name);
}

// One browser, one server, and a page per test context; closed by `close()`.
async function openSession(t) {
  const browser = await launchBrowser();
  const server = await serveSite();
  t.after(async () => {
    await browser.close();
    await server.stop();
  });
  return {browser, server};
}

async function newGamePage(browser, server, query = '', contextOptions = {}) {
  const context = await browser.newContext({viewport: {width: 600, height: 1000}, ...contextOptions});
  const page = await context.newPage();
  const problems = watchPage(page);
  await page.goto(server.url + query, {timeout: TIMEOUT.load});
  await waitForFirstFrame(page);
  return {context, page, problems};
}

// The game's first frame is drawn, and the loading state over it has faded out.
async function waitForFirstFrame(page) {
  await page.waitForFunction(() => performance.getEntriesByName('quorvel-first-frame').length > 0,
                             null, {timeout: TIMEOUT.load});
  await page.locator('#loading').waitFor({state: 'hidden', timeout: TIMEOUT.screen});
}

// The game's own state, read through the functions the browser build exports.
function game(page, name, ...args) {
  return page.evaluate(([fn, values]) => Module[fn](...values), [name, args]);
}

// Waits for a condition on the game; a timeout says what was awaited and where the game stood.
async function waitForGame(page, predicateSource, arg, timeout = TIMEOUT.screen, what = '') {
  try {
    await page.waitForFunction(predicateSource, arg, {timeout, polling: 50});
  } catch (error) {
    const state = await page.evaluate(() => ({
      gameTime: Module.gameTime(), storedMoves: Module.storedMoves(), topLayer: Module.topLayer(),
      pendingSync: Module.pendingSync(), drawnFrames: Module.drawnFrames(),
    })).catch((problem) => ({unreadable: problem.message}));
    throw new Error(`waiting for ${what || predicateSource.toString()} (${JSON.stringify(arg)}): ` +
                    `${error.message}; the game: ${JSON.stringify(state)}`);
  }
}

// For conditions that only a call from here can read (promises in the page, files).
// A call into a page has no time limit of its own; a page that stops answering fails here.
async function waitUntil(condition, what, timeout = TIMEOUT.screen) {
  const deadline = Date.now() + timeout;
  const failure = () => new Error(`${what} (after ${timeout / 1000} s)`);
  for (;;) {
    let timer;
    const expired = new Promise((_, reject) => {
      timer = setTimeout(() => reject(failure()), Math.max(0, deadline - Date.now()));
    });
    const met = await Promise.race([condition(), expired]).finally(() => clearTimeout(timer));
    if (met) return;
    if (Date.now() >= deadline) throw failure();
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function waitForTopLayer(page, layer, timeout = TIMEOUT.screen) {
  return waitForGame(page, (name) => Module.topLayer() === name, layer, timeout);
}

// Game time passes by whole frames; this waits until `seconds` of it have passed since `since`.
async function waitForGameTime(page, since, seconds, timeout = TIMEOUT.screen) {
  await waitForGame(page, ([start, span]) => Module.gameTime() >= start + span, [since, seconds],
                    timeout);
}

// Where a design point (x from the left, y from the top) lies on the page, in CSS pixels.
async function designToPage(page, point) {
  const box = await page.locator('#canvas').boundingBox();
  return {
    x: box.x + point.x * box.width / DESIGN.width,
    y: box.y + point.y * box.height / DESIGN.height,
  };
}

// Plays one gesture (a list of {type: down|move|up, x, y} in design coordinates) with the
// mouse, as Chromium's own pointer input.
async function mouseGesture(page, events) {
  for (const event of events) {
    const at = await designToPage(page, event);
    await page.mouse.move(at.x, at.y);
    if (event.type === 'down') await page.mouse.down();
    if (event.type === 'up') await page.mouse.up();
  }
}

// The same with a finger: Chromium's touch input through the DevTools protocol (the page must
// come from a context with hasTouch).
async function touchGesture(page, events) {
  const session = await page.context().newCDPSession(page);
  const kinds = {down: 'touchStart', move: 'touchMove', up: 'touchEnd'};
  for (const event of events) {
    const at = await designToPage(page, event);
    await session.send('Input.dispatchTouchEvent', {
      type: kinds[event.type],
      touchPoints: event.type === 'up' ? [] : [{x: at.x, y: at.y, id: 1, radiusX: 4, radiusY: 4, force: 1}],
    });
  }
  await session.detach();
}

// --- recordings of the desktop program -----------------------------------------------------

// Parses a recording into its header, its gestures (down … up of finger 0, with the frames they
// start and end on) and its checkpoints.
function parseRecording(text) {
  const header = {};
  const gestures = [];
  const checks = [];
  let current = null;
  for (const line of text.split('\n')) {
    const words = line.trim().split(/\s+/);
    if (words[0] === 'header') header[words[1]] = words.slice(2).join(' ');
    if (!/^\d+$/.test(words[0])) continue;
    const frame = Number(words[0]);
    const kind = words[1];
    if (kind === 'check') {
      checks.push({frame, fingerprint: words[2]});
    } else if (kind === 'down' || kind === 'move' || kind === 'up') {
      const event = {type: kind, x: Number(words[3]), y: Number(words[4])};
      if (kind === 'down') current = {start: frame, events: [], checksBefore: checks.length};
      current.events.push(event);
      if (kind === 'up') {
        current.end = frame;
        gestures.push(current);
        current = null;
      }
    }
  }
  return {header, gestures, checks};
}

// The stored game's four values as the desktop program logs them after every stored move.
const SAVED_GAME_KEYS = ['key_saved_board_data', 'key_placing_shape_at_0', 'key_placing_shape_at_1',
                         'key_placing_shape_at_2'];

function parseMoveLog(text) {
  return text.split('\n').filter((line) => line.length > 0).map((line) => line.split('\t').map(
      (value) => value.replace(/\\(\\|n)/g, (_, c) => (c === 'n' ? '\n' : '\\'))));
}

// The fingerprint the recordings carry after every stored move (FNV-1a over the values, each
// closed by a NUL byte, from the offset basis the program uses).
function fingerprint(values) {
  let hash = 1469598103934665603n;
  for (const value of values) {
    for (const byte of [...Buffer.from(value, 'utf8'), 0]) {
      hash = ((hash ^ BigInt(byte)) * 0x100000001b3n) & 0xffffffffffffffffn;
    }
  }
  return hash.toString(16).padStart(16, '0');
}

function desktopProgram() {
  const program = process.env.QUORVEL_PROGRAM ||
                  path.join(SOURCE_DIR, 'build', 'ci', 'src', 'main', 'quorvel');
  assert.ok(fs.existsSync(program), `no desktop program at ${program}`);
  return program;
}

// Runs the desktop program headless, in a fresh data folder unless one is given; resolves to
// {status, stdout, stderr, dataDir}.
function runDesktop(args, dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-web-desktop-'))) {
  const env = {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
               ASAN_OPTIONS: 'detect_leaks=0'};
  return new Promise((resolve, reject) => {
    childProcess.execFile(desktopProgram(), ['--headless', '--data-dir', dataDir, ...args],
                          {env, maxBuffer: 64 << 20, timeout: 300_000}, (error, stdout, stderr) => {
                            if (error && typeof error.code !== 'number') return reject(error);
                            resolve({status: error ? error.code : 0, stdout, stderr, dataDir});
                          });
  });
}

// The saved game's four values as the browser stores them.
function savedGame(page) {
  return page.evaluate((keys) => keys.map((key) => Module.storedValue(key) ?? ''), SAVED_GAME_KEYS);
}

// Plays the first `count` gestures of a desktop recording on the page with `perform` (mouse or
// touch), each once as much game time has passed since the previous one as on the desktop, and
// checks after every gesture that the moves stored so far are the desktop's (by the recording's
// fingerprints). Resolves to the number of moves stored.
async function replayGestures(page, recording, count, perform) {
  const moveChecks = recording.checks.filter((check) => check.frame > 0);
  let previous = null;
  let moves = 0;
  for (const [index, gesture] of recording.gestures.slice(0, count).entries()) {
    const due = previous ? previous.time + (gesture.start - previous.frame) / 60 : gesture.start / 60;
    await waitForGame(page, (time) => Module.gameTime() >= time, due - 1 / 60 - 1e-6, TIMEOUT.screen,
                      `the game time of gesture ${index + 1}`);
    await perform(page, gesture.events);
    previous = {time: await game(page, 'gameTime'), frame: gesture.end};
    const next = recording.gestures[index + 1];
    moves = moveChecks.filter((check) => !next || check.frame < next.start).length;
    await waitForGame(page, (n) => Module.storedMoves() >= n, moves, TIMEOUT.screen,
                      `move ${moves} stored after gesture ${index + 1}`);
    assert.equal(await game(page, 'storedMoves'), moves, `gesture ${index + 1} stored too many moves`);
    if (moves > 0) {
      assert.equal(fingerprint(await savedGame(page)), moveChecks[moves - 1].fingerprint,
                   `the stored game differs from the desktop's after gesture ${index + 1} (move ${moves})`);
    }
  }
  return moves;
}

// --- pixels --------------------------------------------------------------------------------

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG (what Chromium and the program write).
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'only 8-bit PNGs are read');
      assert.equal(body[12], 0, 'interlaced PNGs are not read');
      channels = {2: 3, 6: 4}[body[9]];
      assert.ok(channels, `PNG colour type ${body[9]} is not read`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + i] = (line[i] + predictor) & 0xff;
    }
  }
  return {width, height, channels, pixels};
}

// The mean colour of a small square around a design point of a picture of the whole screen.
function probe(image, point, radius = 4) {
  const cx = Math.round(point.x * image.width / DESIGN.width);
  const cy = Math.round(point.y * image.height / DESIGN.height);
  const sum = [0, 0, 0];
  let count = 0;
  for (let y = Math.max(0, cy - radius); y <= Math.min(image.height - 1, cy + radius); y++) {
    for (let x = Math.max(0, cx - radius); x <= Math.min(image.width - 1, cx + radius); x++) {
      const at = (y * image.width + x) * image.channels;
      for (let k = 0; k < 3; k++) sum[k] += image.pixels[at + k];
      count++;
    }
  }
  return sum.map((value) => Math.round(value / count));
}

// A grid of design points over the whole screen, away from the edges.
function probeGrid(columns = 6, rows = 10) {
  const points = [];
  for (let row = 0; row < rows; row++) {
    for (let column = 0; column < columns; column++) {
      points.push({x: (column + 0.5) * DESIGN.width / columns, y: (row + 0.5) * DESIGN.height / rows});
    }
  }
  return points;
}

// How far two pictures of the screen lie apart over the probe grid: the mean and the largest
// difference of one colour channel.
function pictureDistance(a, b, points = probeGrid()) {
  let total = 0, largest = 0, count = 0;
  for (const point of points) {
    const pa = probe(a, point), pb = probe(b, point);
    for (let k = 0; k < 3; k++) {
      const difference = Math.abs(pa[k] - pb[k]);
      total += difference;
      largest = Math.max(largest, difference);
      count++;
    }
  }
  return {mean: total / count, largest};
}

// A screenshot of the canvas alone, saved as an artifact and decoded.
async function canvasPicture(page, name) {
  const file = artifactPath(name);
  const buffer = await page.locator('#canvas').screenshot({path: file, timeout: TIMEOUT.screen});
  return decodePng(buffer);
}

function readPng(file) {
  return decodePng(fs.readFileSync(file));
}

module.exports = {
  DESIGN, SOURCE_DIR, SITE_DIR, TIMEOUT, TEST_OPTIONS, SAVED_GAME_KEYS,
  launchBrowser, serveSite, watchPage, artifactPath, openSession, newGamePage, waitForFirstFrame,
  game, waitForGame, waitUntil, waitForTopLayer, waitForGameTime, designToPage, mouseGesture, touchGesture,
  parseRecording, parseMoveLog, fingerprint, runDesktop, desktopProgram, savedGame, replayGestures,
  decodePng, probe, probeGrid, pictureDistance, canvasPicture, readPng,
};
