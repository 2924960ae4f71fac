// On a phone-sized screen (Chromium's device emulation: 390 × 844 CSS pixels at ratio 3, touch,
// mobile viewport) the whole design screen is visible and sharp, the page neither scrolls nor
// zooms under a finger, and a touch drag drops a shape, each touch counted once.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const {test} = require('node:test');
const h = require('./harness.js');

const SEED = 7;
// The four how-to taps and the first two drags of the desktop bot.
const GESTURES = 6;

const PHONE = {
  viewport: {width: 390, height: 844},
  deviceScaleFactor: 3,
  hasTouch: true,
  isMobile: true,
};

test('a phone shows the whole screen and a touch drag drops a shape', h.TEST_OPTIONS, async (t) => {
  const botRecording = h.artifactPath('phone-bot.rec');
  const bot = await h.runDesktop(['--autoplay', '--seed', String(SEED), '--seconds', '15',
                                  '--record', botRecording]);
  assert.equal(bot.status, 0, bot.stderr);
  const script = h.parseRecording(fs.readFileSync(botRecording, 'utf8'));

  const {browser, server} = await h.openSession(t);
  const {page, problems} = await h.newGamePage(browser, server, `?seed=${SEED}&record=1`, PHONE);

  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return {
      box: {left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width,
            height: box.height},
      pixels: {width: canvas.width, height: canvas.height},
      window: {width: window.innerWidth, height: window.innerHeight},
      ratio: window.devicePixelRatio,
      scrolls: document.scrollingElement.scrollHeight > window.innerHeight ||
                   document.scrollingElement.scrollWidth > window.innerWidth,
    };
  });
  assert.equal(layout.ratio, 3);
  assert.deepEqual(layout.window, PHONE.viewport);
  assert.ok(layout.box.left >= 0 && layout.box.top >= 0 && layout.box.right <= 390 &&
                layout.box.bottom <= 844,
            `the screen is cut off: ${JSON.stringify(layout.box)}`);
  assert.ok(Math.abs(layout.box.width - 390) < 1, 'the screen does not use the phone\'s width');
  assert.deepEqual(layout.pixels, {width: Math.round(layout.box.width * 3),
                                   height: Math.round(layout.box.height * 3)});
  assert.equal(layout.scrolls, false);

  const moves = await h.replayGestures(page, script, GESTURES, h.touchGesture);
  assert.equal(moves, 2);
  const still = await page.evaluate(() => ({x: window.scrollX, y: window.scrollY,
                                           zoom: window.visualViewport.scale}));
  assert.deepEqual(still, {x: 0, y: 0, zoom: 1});

  const picture = await h.canvasPicture(page, 'browser-phone.png');
  assert.equal(picture.width, layout.pixels.width);
  await page.screenshot({path: h.artifactPath('browser-phone-page.png')});
  assert.deepEqual(problems, []);
});
