// Once loaded, the game starts again with the server gone and the network off: the service
// worker has the whole site in its cache. A new build replaces that cache.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test} = require('node:test');
const h = require('./harness.js');

function cacheState(page) {
  return page.evaluate(async () => {
    const names = await caches.keys();
    const files = [];
    for (const name of names) {
      for (const request of await (await caches.open(name)).keys()) {
        files.push(new URL(request.url).pathname.replace(/^\//, ''));
      }
    }
    return {names, files: files.sort()};
  });
}

async function waitForWorker(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             {timeout: h.TIMEOUT.load});
}

test('the game loads offline once it has loaded, and a new build replaces the cache', h.TEST_OPTIONS, async (t) => {
  // A copy of the site, so that a new build can be made of it.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-web-site-'));
  t.after(() => fs.rmSync(site, {recursive: true, force: true}));
  fs.cpSync(h.SITE_DIR, site, {recursive: true});

  const browser = await h.launchBrowser();
  t.after(() => browser.close());
  let server = await h.serveSite(site);
  t.after(() => server.stop());
  const context = await browser.newContext({viewport: {width: 600, height: 1000}});
  const page = await context.newPage();
  const problems = h.watchPage(page);
  await page.goto(server.url, {timeout: h.TIMEOUT.load});
  await h.waitForFirstFrame(page);
  await waitForWorker(page);

  const first = await cacheState(page);
  assert.equal(first.names.length, 1);
  const siteFiles = fs.readdirSync(site).filter((file) => file !== 'sw.js').sort();
  assert.deepEqual(first.files, siteFiles);

  await server.stop();
  await context.setOffline(true);
  await page.reload({timeout: h.TIMEOUT.load});
  await h.waitForFirstFrame(page);
  const time = await h.game(page, 'gameTime');
  await h.waitForGameTime(page, time, 0.5);
  await page.goto(`${server.url}?seed=3`, {timeout: h.TIMEOUT.load});
  await h.waitForFirstFrame(page);
  assert.deepEqual(problems, [], 'offline');

  // A new build: another page and another version of the worker.
  await context.setOffline(false);
  const marker = '<!-- the next build -->';
  fs.appendFileSync(path.join(site, 'index.html'), marker);
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  fs.writeFileSync(path.join(site, 'sw.js'), worker.replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'"));
  // The same address: the worker and its cache belong to the origin.
  server = await h.serveSite(site, new URL(server.url).port);
  await page.goto(server.url, {timeout: h.TIMEOUT.load});
  await h.waitUntil(async () => {
    const {names} = await cacheState(page);
    return names.length === 1 && names[0] !== first.names[0];
  }, 'the new build\'s cache did not replace the old one', h.TIMEOUT.load);
  await page.reload({timeout: h.TIMEOUT.load});
  await h.waitForFirstFrame(page);
  const served = await page.evaluate(() => fetch('index.html').then((response) => response.text()));
  assert.ok(served.includes(marker), 'the new build\'s page is not the one served');
  assert.deepEqual(problems, []);
});
