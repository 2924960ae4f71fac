// The browser build's figures in headless Chromium (SwiftShader), printed as JSON: what a first
// visit transfers, from navigation to the first drawn frame (cold and from the service worker's
// cache), the cost of the frames of an autoplayed stretch of game, and the peak JS heap and
// wasm memory over it. A measurement, not a test: scripts/web-figures.sh runs it beside the
// desktop program's benchmarks.
//   node tests/web/figures.js [seconds of autoplay]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('./harness.js');

const LOADS = 5;
const PLAY_SECONDS = Number(process.argv[2] || 30);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}

function siteSizes() {
  const files = fs.readdirSync(h.SITE_DIR).filter((file) => fs.statSync(path.join(h.SITE_DIR, file)).isFile());
  let raw = 0, gzip = 0, brotli = 0;
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(h.SITE_DIR, file));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, {level: 9}).length;
    brotli += zlib.brotliCompressSync(bytes).length;
  }
  return {files: files.length, rawBytes: raw, gzip9Bytes: gzip, brotliBytes: brotli};
}

// One visit in a fresh profile: bytes on the wire for the page's requests and the time of the
// first frame; then a reload answered by the service worker.
async function visit(browser, server) {
  const context = await browser.newContext({viewport: {width: 600, height: 1000}});
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let transferred = 0;
  cdp.on('Network.loadingFinished', (event) => (transferred += event.encodedDataLength));
  await page.goto(server.url, {timeout: h.TIMEOUT.load});
  await h.waitForFirstFrame(page);
  const cold = await page.evaluate(() => performance.getEntriesByName('quorvel-first-frame')[0].startTime);
  const coldBytes = transferred;
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: h.TIMEOUT.load});
  await page.reload();
  await h.waitForFirstFrame(page);
  const warm = await page.evaluate(() => performance.getEntriesByName('quorvel-first-frame')[0].startTime);
  await context.close();
  return {cold, warm, coldBytes};
}

// An autoplayed stretch of game on the real clock: frame costs as the game measures them, and
// the memory peaks sampled as it goes.
async function play(browser, server) {
  const context = await browser.newContext({viewport: {width: 600, height: 1000}});
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(`${server.url}?autoplay=1&seed=13`, {timeout: h.TIMEOUT.load});
  await h.waitForFirstFrame(page);
  // The browser's own frame intervals beside the game's cost per frame.
  await page.evaluate(() => {
    window.frameIntervals = [];
    let last = 0;
    const note = (now) => {
      if (last) window.frameIntervals.push(now - last);
      last = now;
      requestAnimationFrame(note);
    };
    requestAnimationFrame(note);
  });
  let peakHeap = 0;
  const end = Date.now() + PLAY_SECONDS * 1000;
  while (Date.now() < end) {
    const {metrics} = await cdp.send('Performance.getMetrics');
    const used = metrics.find((metric) => metric.name === 'JSHeapUsedSize').value;
    peakHeap = Math.max(peakHeap, used);
    await page.waitForTimeout(250);
  }
  const game = await page.evaluate(() => ({
    frameTimes: Module.frameTimes(),
    intervals: window.frameIntervals,
    drawn: Module.drawnFrames(),
    gameTime: Module.gameTime(),
    wasmBytes: Module.HEAP8.buffer.byteLength,
  }));
  await context.close();
  return {peakHeap, ...game};
}

async function main() {
  const browser = await h.launchBrowser();
  const server = await h.serveSite();
  try {
    const visits = [];
    for (let i = 0; i < LOADS; i++) visits.push(await visit(browser, server));
    const played = await play(browser, server);
    const times = played.frameTimes;
    const figures = {
      chromium: browser.version(),
      site: siteSizes(),
      transferredBytes: median(visits.map((v) => v.coldBytes)),
      firstFrameMs: {cold: median(visits.map((v) => v.cold)), fromCache: median(visits.map((v) => v.warm)),
                     coldRuns: visits.map((v) => Math.round(v.cold))},
      frameMs: {frames: times.length, p50: percentile(times, 0.5), p99: percentile(times, 0.99),
                max: Math.max(...times), mean: times.reduce((a, b) => a + b, 0) / times.length},
      browserFrameIntervalMs: {p50: percentile(played.intervals, 0.5),
                               p99: percentile(played.intervals, 0.99)},
      drawnPerGameSecond: played.drawn / played.gameTime,
      peakJsHeapBytes: played.peakHeap,
      wasmMemoryBytes: played.wasmBytes,
    };
    console.log(JSON.stringify(figures, null, 2));
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
