// The installed site updates itself: served by a plain static server (Last-Modified, no
// Cache-Control, as most school and platform servers send), a second build deployed over the
// first reaches an installed browser after one restart, whole: the new cache holds the second
// build's files, not the first build's ones that the browser's HTTP cache still holds as fresh,
// and the page runs the second build's script.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync, readdirSync,
        existsSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {createHash} from 'node:crypto';
import {extname, join, normalize} from 'node:path';
import {test} from 'node:test';

import puppeteer from 'puppeteer-core';

import * as h from './harness.mjs';

h.requireOutputs();

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// A static server as a school's would be: Last-Modified from the file, 304 for an unchanged
// one, no Cache-Control, so that the browser grants files a freshness of its own.
function plainServer(root) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(root)) || !existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const modified = new Date(Math.floor(statSync(file).mtimeMs / 1000) * 1000);
    const since = request.headers['if-modified-since'];
    if (since && new Date(since) >= modified) {
      response.writeHead(304, {'Last-Modified': modified.toUTCString()});
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                             'Last-Modified': modified.toUTCString(),
                             'Content-Security-Policy': h.strictPolicy});
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

// The second build: another script (it marks the page), another wasm file (a custom section
// more) and so another cache name and other hashes in its worker, as the build writes them.
function secondBuild(folder) {
  const script = join(folder, 'optikbank.js');
  writeFileSync(script, readFileSync(script, 'utf8') + '\nself.optikSecondBuild = true;\n');
  const wasm = join(folder, 'optikbank.wasm');
  const name = Buffer.from('optik-second');
  writeFileSync(wasm, Buffer.concat([readFileSync(wasm), Buffer.from([0, name.length + 1, name.length]), name]));
  const worker = join(folder, 'sw.js');
  const sha256 = (file) => createHash('sha256').update(readFileSync(join(folder, file))).digest('hex');
  writeFileSync(worker, readFileSync(worker, 'utf8')
    .replace(/'optikbank-[0-9a-f]+'/, "'optikbank-second'")
    .replace(/'([^']+)': '[0-9a-f]{64}'/g, (line, file) => `'${file}': '${sha256(file)}'`));
}

function deploy(from, to, mtime) {
  rmSync(to, {recursive: true, force: true});
  cpSync(from, to, {recursive: true});
  for (const name of readdirSync(to)) utimesSync(join(to, name), mtime, mtime);
}

// Copies the named files of a build over the live site, as a teacher's upload in progress.
function deployFiles(from, to, names, mtime) {
  for (const name of names) {
    cpSync(join(from, name), join(to, name));
    utimesSync(join(to, name), mtime, mtime);
  }
}

const launch = (profile) => puppeteer.launch({
  executablePath: process.env.OPTIK_CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: h.chromiumArguments(profile),
  defaultViewport: {width: 800, height: 600},
});

async function visit(browser, origin) {
  const page = await browser.newPage();
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1,
                             {timeout: h.patience});
  return page;
}

// What the installed site holds: each cache's name and whether its script is the second build's.
const cachedBuilds = (page) => page.evaluate(async () => {
  const found = {};
  for (const name of await caches.keys()) {
    const script = await (await caches.open(name)).match('optikbank.js', {ignoreSearch: true});
    found[name] = script ? (await script.text()).includes('optikSecondBuild') : null;
  }
  return found;
});

test('a second build deployed over the first is shown, whole, after one restart', async (t) => {
  const work = mkdtempSync(join(tmpdir(), 'optik-site-update-'));
  t.after(() => rmSync(work, {recursive: true, force: true}));
  const first = join(h.dist, 'site');
  const second = join(work, 'second');
  cpSync(first, second, {recursive: true});
  secondBuild(second);
  const live = join(work, 'live');
  const profile = h.freshProfile('chromium-update');

  // The first release, its files a month old: the browser may keep them for days.
  deploy(first, live, new Date(Date.now() - 30 * 24 * 3600 * 1000));
  const server = await plainServer(live);
  t.after(() => server.close());
  let browser = await launch(profile);
  let page = await visit(browser, server.origin);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: h.patience});
  assert.deepEqual(Object.values(await cachedBuilds(page)), [false]);
  await page.reload();  // the first build from its cache, the HTTP cache warm too
  await browser.close();

  // The second release; a visit finds it and installs it beside the running first one.
  deploy(second, live, new Date());
  browser = await launch(profile);
  page = await visit(browser, server.origin);
  assert.equal(await page.evaluate(() => self.optikSecondBuild ?? false), false,
               'the running page changed its build');
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    return (await caches.keys()).includes('optikbank-second') && registration.installing === null;
  }, {timeout: h.patience, polling: 200});
  assert.equal((await cachedBuilds(page))['optikbank-second'], true,
               'the new cache holds the first build\'s script');
  await browser.close();

  // The restart: the second build, and only its cache.
  browser = await launch(profile);
  t.after(() => browser.close());
  page = await visit(browser, server.origin);
  assert.equal(await page.evaluate(() => self.optikSecondBuild ?? false), true, 'the page runs the first build');
  assert.deepEqual(await cachedBuilds(page), {'optikbank-second': true});
});

// A first build installed and running, and the second prepared beside it.
async function installedFirst(t, name) {
  const work = mkdtempSync(join(tmpdir(), 'optik-site-update-'));
  t.after(() => rmSync(work, {recursive: true, force: true}));
  const second = join(work, 'second');
  cpSync(join(h.dist, 'site'), second, {recursive: true});
  secondBuild(second);
  const live = join(work, 'live');
  deploy(join(h.dist, 'site'), live, new Date(Date.now() - 30 * 24 * 3600 * 1000));
  const server = await plainServer(live);
  t.after(() => server.close());
  const browser = await launch(h.freshProfile(name));
  t.after(() => browser.close());
  const page = await visit(browser, server.origin);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: h.patience});
  return {second, live, server, page};
}

const runsSecond = (page) => page.evaluate(() => self.optikSecondBuild ?? false);
// What the page and its workers are doing, for a message when no frame comes.
const workerState = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const state = (worker) => worker?.state ?? null;
  return JSON.stringify({url: location.href, ready: document.readyState, controlled: !!navigator.serviceWorker.controller,
                         active: state(registration?.active), waiting: state(registration?.waiting),
                         installing: state(registration?.installing), caches: await caches.keys(),
                         start: document.getElementById('optik-start')?.textContent?.slice(0, 120) ?? null});
}).catch((error) => `no answer: ${error.message}`);

// A reload, then the first frame. In full test runs the reload into a new build has, rarely,
// shown no frame within the patience while the same test alone never missed: the page's and the
// workers' state is then said, and the page is reloaded once more (as a user would) before the
// test gives up.
const reloadToFrame = async (page) => {
  const firstFrame = () => page.waitForFunction(
    () => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1, {timeout: h.patience});
  await page.reload();
  try {
    await firstFrame();
  } catch (error) {
    console.log(`# no frame within ${h.patience} ms after a reload: ${await workerState(page)}; reloading once more`);
    await page.reload();
    await firstFrame();
  }
};
// Until the browser has checked the site's worker once more and finished installing what it
// found (or given up on it).
const updateSettled = async (page) => {
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update().catch(() => {}));
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).installing === null,
                             {timeout: h.patience, polling: 300});
};

test('a reload once the new build has been found shows it, whole, in the same running browser', async (t) => {
  const {second, live, page} = await installedFirst(t, 'chromium-reload');
  deploy(second, live, new Date());
  await reloadToFrame(page);  // finds the new build; the page still runs the first
  assert.equal(await runsSecond(page), false, 'the found build ran before it was whole');
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null,
                             {timeout: h.patience, polling: 200});
  await reloadToFrame(page);  // one reload: the new worker takes over at the start of the page
  assert.equal(await runsSecond(page), true, 'the reload still runs the first build');
  assert.deepEqual(await cachedBuilds(page), {'optikbank-second': true});
  const before = +(await page.evaluate(() => document.querySelector('canvas').dataset.frames));
  await page.keyboard.press('g');
  await page.waitForFunction((n) => +document.querySelector('canvas').dataset.frames > n, {timeout: h.patience}, before);
});

test('a half-copied deployment (new worker and script, old wasm) is refused: the old build runs, nothing mixed is kept', async (t) => {
  const {second, live, page} = await installedFirst(t, 'chromium-half');
  const firstCache = Object.keys(await cachedBuilds(page));
  deployFiles(second, live, ['sw.js', 'optikbank.js', 'index.html'], new Date());
  await reloadToFrame(page);
  await updateSettled(page);
  assert.deepEqual(await cachedBuilds(page), Object.fromEntries(firstCache.map((name) => [name, false])),
                   'only the first build is kept');
  assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting), null);
  await reloadToFrame(page);
  assert.equal(await runsSecond(page), false, 'the first build runs');
  const before = +(await page.evaluate(() => document.querySelector('canvas').dataset.frames));
  await page.keyboard.press('g');
  await page.waitForFunction((n) => +document.querySelector('canvas').dataset.frames > n, {timeout: h.patience}, before);

  // The rest of the upload arrives: the next reload finds the whole build, the one after shows it.
  deployFiles(second, live, ['optikbank.wasm'], new Date());
  await reloadToFrame(page);
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    return registration.waiting !== null;
  }, {timeout: h.patience, polling: 300});
  await reloadToFrame(page);
  assert.equal(await runsSecond(page), true);
  assert.deepEqual(await cachedBuilds(page), {'optikbank-second': true});
});
