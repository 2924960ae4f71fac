// The autoplay bot of the browser build plays one whole seeded game through the game-over
// message, the result and the ranking, ends with the score the desktop bot reaches on the same
// seed, and the ranking still holds that score after a reload.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const h = require('./harness.js');

// A short game (about 12,900 frames); the browser runs 8 fixed steps per frame.
const SEED = 13;
const STEPS = 8;

function desktopScore(stdout) {
  const found = /score: min (\d+)/.exec(stdout);
  assert.ok(found, `no score in the desktop summary:\n${stdout}`);
  return Number(found[1]);
}

function rankedScores(text) {
  return JSON.parse(text || '[]').map((entry) => entry.score);
}

test('the bot finishes a game through game over, result and ranking, as on the desktop', h.TEST_OPTIONS,
     async (t) => {
       const desktop = h.runDesktop(['--autoplay', '--games', '1', '--seed', String(SEED)]);
       const {browser, server} = await h.openSession(t);
       const {page, problems} = await h.newGamePage(
           browser, server, `?autoplay=1&games=1&seed=${SEED}&steps=${STEPS}`);

       // The screens on top, in the order they came, noted at every frame the browser draws.
       await page.evaluate(() => {
         window.layersSeen = [];
         const note = () => {
           const layer = Module.topLayer();
           if (window.layersSeen[window.layersSeen.length - 1] !== layer) window.layersSeen.push(layer);
           requestAnimationFrame(note);
         };
         note();
       });
       // Through the end of the game into the next one, where the bot stops.
       const ended = h.waitForGame(page, () => {
         const seen = window.layersSeen.join(' ');
         return / GameOverLayer.* ResultLayer.* RankingLayer.* GamePlayLayer$/.test(seen);
       }, undefined, h.TIMEOUT.game);
       await ended.catch(async (error) => {
         const seen = await page.evaluate(() => window.layersSeen.join(' → '));
         throw new Error(`the game did not end through its screens (${seen}): ${error.message}`);
       });
       assert.equal(await h.game(page, 'gamesPlayed'), 1);
       await h.canvasPicture(page, 'browser-after-a-game.png');

       const run = await desktop;
       assert.equal(run.status, 0, run.stderr);
       const score = desktopScore(run.stdout);
       const ranking = await h.game(page, 'storedValue', 'key_ranked_scores');
       assert.deepEqual(rankedScores(ranking), [score]);

       await h.waitForGame(page, () => Module.pendingSync() === 0);
       await page.goto(`${server.url}?seed=${SEED}`, {timeout: h.TIMEOUT.load});
       await h.waitForFirstFrame(page);
       assert.deepEqual(rankedScores(await h.game(page, 'storedValue', 'key_ranked_scores')), [score]);
       assert.deepEqual(problems, []);
     });
