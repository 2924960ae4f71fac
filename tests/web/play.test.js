// Real pointer drags in Chromium play the same game as the desktop program: the desktop's bot
// plays a seeded game headless and records its touches; the browser gets the same touches as
// mouse input and must store, move for move, what the desktop stored; and the browser's own
// recording, replayed by the desktop program, must store the same again. A reload in the middle
// of that game comes back to the same board, without the how-to pages.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const {test} = require('node:test');
const h = require('./harness.js');

const SEED = 7;
// The four how-to taps of the first launch and eight moves after them.
const GESTURES = 12;

test('pointer drags store what the desktop stores; a reload restores the game', h.TEST_OPTIONS, async (t) => {
  const botRecording = h.artifactPath('play-bot.rec');
  const botLog = h.artifactPath('play-bot.moves');
  fs.rmSync(botLog, {force: true});
  const bot = await h.runDesktop(['--autoplay', '--seed', String(SEED), '--seconds', '30',
                                  '--record', botRecording, '--move-log', botLog]);
  assert.equal(bot.status, 0, bot.stderr);
  const script = h.parseRecording(fs.readFileSync(botRecording, 'utf8'));
  const desktopMoves = h.parseMoveLog(fs.readFileSync(botLog, 'utf8'));
  assert.ok(script.gestures.length >= GESTURES, 'the desktop bot made too few gestures');

  const {browser, server} = await h.openSession(t);
  const {page, problems} = await h.newGamePage(browser, server, `?seed=${SEED}&record=1`);

  const moves = await h.replayGestures(page, script, GESTURES, h.mouseGesture);
  assert.ok(moves >= 6, `only ${moves} moves were stored`);
  const stored = await h.savedGame(page);
  assert.deepEqual(stored, desktopMoves[moves - 1]);
  assert.deepEqual(h.parseMoveLog(await h.game(page, 'moveLog')), desktopMoves.slice(0, moves));

  // The browser's own recording of those drags, replayed by the desktop program.
  const browserRecording = h.artifactPath('play-browser.rec');
  const replayLog = h.artifactPath('play-replay.moves');
  fs.rmSync(replayLog, {force: true});
  fs.writeFileSync(browserRecording, await h.game(page, 'recording'));
  const replay = await h.runDesktop(['--replay', browserRecording, '--move-log', replayLog]);
  assert.equal(replay.status, 0, `the desktop replay of the browser's input diverged:\n${replay.stderr}`);
  assert.deepEqual(h.parseMoveLog(fs.readFileSync(replayLog, 'utf8')), desktopMoves.slice(0, moves));

  // Reload in the middle of the game: the same board is back and the how-to pages stay away.
  await h.waitForGame(page, () => Module.pendingSync() === 0);
  await page.reload({timeout: h.TIMEOUT.load});
  await h.waitForFirstFrame(page);
  await h.waitForTopLayer(page, 'GamePlayLayer');
  const entered = await h.game(page, 'gameTime');
  await h.waitForGameTime(page, entered, 2.0);
  assert.equal(await h.game(page, 'topLayer'), 'GamePlayLayer');
  assert.deepEqual(await h.savedGame(page), stored);
  assert.equal(await h.game(page, 'storedMoves'), 0, 'restoring stored a move of its own');

  // And it is drawn as the desktop draws the same stored game after its own restart.
  const restoredAt = await h.game(page, 'gameTime');
  const restored = await h.canvasPicture(page, 'browser-restored.png');
  const desktopShot = h.artifactPath('desktop-restored.png');
  const restart = await h.runDesktop(['--seconds', restoredAt.toFixed(3), '--screenshot', desktopShot],
                                     replay.dataDir);
  assert.equal(restart.status, 0, restart.stderr);
  const distance = h.pictureDistance(restored, h.readPng(desktopShot));
  assert.ok(distance.mean < 8, `the restored board differs from the desktop's: ${JSON.stringify(distance)}`);

  assert.deepEqual(problems, []);
});
