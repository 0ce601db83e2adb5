// The installed site updates itself: served by a plain static server (Last-Modified, no
// Cache-Control, as most school and platform servers send), a second build deployed over the
// first reaches an installed browser after one restart, whole: the new cache holds the second
// build's files, not the first build's ones that the browser's HTTP cache still holds as fresh,
// and the page runs the second build's script. The site keeps and deletes only its own caches:
// another application's on the same server and a second copy of the site at another path
// keep theirs; a new build waits while a second tab of the site runs.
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
  '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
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
// more) and so another program hash in the script, another cache name and other hashes in its
// worker, as the build writes them.
function secondBuild(folder) {
  const sha256 = (file) => createHash('sha256').update(readFileSync(join(folder, file))).digest('hex');
  const wasm = join(folder, 'optikbank.wasm');
  const name = Buffer.from('optik-second');
  writeFileSync(wasm, Buffer.concat([readFileSync(wasm), Buffer.from([0, name.length + 1, name.length]), name]));
  const script = join(folder, 'optikbank.js');
  writeFileSync(script, readFileSync(script, 'utf8').replace(/sha256:[0-9a-f]{64}/, `sha256:${sha256('optikbank.wasm')}`) +
                        '\nself.optikSecondBuild = true;\n');
  const worker = join(folder, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8')
    .replace(/const version = '[0-9a-f]+'/, "const version = 'second'")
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

// The name of the site's cache of a build, for the copy of the site in the folder at url.
const siteCache = (url, version) => `optikbank ${url}/ ${version}`;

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
    const cache = await caches.open(name);
    const script = (await cache.keys()).find((request) => request.url.endsWith('/optikbank.js'));
    found[name] = script ? (await (await cache.match(script)).text()).includes('optikSecondBuild') : null;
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
  await page.waitForFunction(async (name) => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    return (await caches.keys()).includes(name) && registration.installing === null;
  }, {timeout: h.patience, polling: 200}, siteCache(server.origin, 'second'));
  assert.equal((await cachedBuilds(page))[siteCache(server.origin, 'second')], true,
               'the new cache holds the first build\'s script');
  await browser.close();

  // The restart: the second build, and only its cache.
  browser = await launch(profile);
  t.after(() => browser.close());
  page = await visit(browser, server.origin);
  assert.equal(await page.evaluate(() => self.optikSecondBuild ?? false), true, 'the page runs the first build');
  assert.deepEqual(await cachedBuilds(page), {[siteCache(server.origin, 'second')]: true});
});

// The second build prepared, the first deployed a month ago as the live site, its server and
// a browser with a profile of its own, which has not yet visited it.
async function prepared(t, name) {
  const work = mkdtempSync(join(tmpdir(), 'optik-site-update-'));
  t.after(() => rmSync(work, {recursive: true, force: true}));
  const second = join(work, 'second');
  cpSync(join(h.dist, 'site'), second, {recursive: true});
  secondBuild(second);
  const live = join(work, 'live');
  deploy(join(h.dist, 'site'), live, monthAgo());
  const server = await plainServer(live);
  t.after(() => server.close());
  const browser = await launch(h.freshProfile(name));
  t.after(() => browser.close());
  return {second, live, server, browser};
}

const monthAgo = () => new Date(Date.now() - 30 * 24 * 3600 * 1000);
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                                                  {timeout: h.patience});

// A first build installed and running, and the second prepared beside it.
async function installedFirst(t, name) {
  const ready = await prepared(t, name);
  const page = await visit(ready.browser, ready.server.origin);
  await controlled(page);
  return {...ready, page};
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
  const {second, live, server, page} = await installedFirst(t, 'chromium-reload');
  deploy(second, live, new Date());
  await reloadToFrame(page);  // finds the new build; the page still runs the first
  assert.equal(await runsSecond(page), false, 'the found build ran before it was whole');
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null,
                             {timeout: h.patience, polling: 200});
  await reloadToFrame(page);  // one reload: the new worker takes over at the start of the page
  assert.equal(await runsSecond(page), true, 'the reload still runs the first build');
  assert.deepEqual(await cachedBuilds(page), {[siteCache(server.origin, 'second')]: true});
  const before = +(await page.evaluate(() => document.querySelector('canvas').dataset.frames));
  await page.keyboard.press('g');
  await page.waitForFunction((n) => +document.querySelector('canvas').dataset.frames > n, {timeout: h.patience}, before);
});

test('a half-copied deployment (new worker and script, old wasm) is refused: the old build runs, nothing mixed is kept', async (t) => {
  const {second, live, server, page} = await installedFirst(t, 'chromium-half');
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
  assert.deepEqual(await cachedBuilds(page), {[siteCache(server.origin, 'second')]: true});
});

// --- the site's neighbours on its server -------------------------------------------------------

// The first build's version, as its worker names it.
const firstVersion = /const version = '([0-9a-f]+)'/.exec(readFileSync(join(h.dist, 'site', 'sw.js'), 'utf8'))[1];
const siteFiles = Object.keys(JSON.parse(`{${/const files = \{([^}]*)\}/.exec(
  readFileSync(join(h.dist, 'site', 'sw.js'), 'utf8'))[1].replace(/'/g, '"')}}`));

// Each cache's names of what it holds, by the path of their URLs.
const cachedPaths = (page) => page.evaluate(async () => {
  const found = {};
  for (const name of await caches.keys())
    found[name] = (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname).sort();
  return found;
});

const until = (page, condition, ...values) => page.waitForFunction(condition, {timeout: h.patience, polling: 200}, ...values);
const waitingFound = (page) => until(page, async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update().catch(() => {});
  return registration.waiting !== null;
});

test('another application\'s cache and another copy\'s earlier cache survive the site\'s first run and an update', async (t) => {
  const {second, live, server, browser} = await prepared(t, 'chromium-neighbours');
  // Before the site's first run, from a file of the server that no worker answers: another
  // application's cache (holding a file of the site's own folder, even), and the caches that
  // earlier builds of the site named by their version only, one of this copy, one of a copy
  // in the folder andere/.
  const neighbour = await browser.newPage();
  await neighbour.goto(`${server.origin}/LICENSE.txt`);
  await neighbour.evaluate(async () => {
    const put = async (name, paths) => {
      const cache = await caches.open(name);
      for (const path of paths) await cache.put(path, new Response(`${name} ${path}`));
    };
    await put('other-app-v1', ['/data.json', '/other/index.html']);
    await put('optikbank-0123456789abcdef', ['/', '/index.html', '/optikbank.wasm']);
    await put('optikbank-fedcba9876543210', ['/andere/', '/andere/index.html']);
  });
  await neighbour.close();
  const kept = {'other-app-v1': ['/data.json', '/other/index.html'],
                'optikbank-fedcba9876543210': ['/andere/', '/andere/index.html']};
  const own = (version, paths) => ({[siteCache(server.origin, version)]: paths});
  const sitePaths = ['/', ...siteFiles.map((name) => `/${name}`)].sort();

  const page = await visit(browser, server.origin);
  await controlled(page);
  assert.deepEqual(await cachedPaths(page), {...kept, ...own(firstVersion, sitePaths)},
                   'the first run deleted a cache not its own, or kept its earlier one');
  assert.equal(await page.evaluate(async () => (await (await caches.open('other-app-v1')).match('/data.json')).text()),
               'other-app-v1 /data.json');

  deploy(second, live, new Date());
  await reloadToFrame(page);
  await waitingFound(page);
  await reloadToFrame(page);
  assert.equal(await runsSecond(page), true);
  assert.deepEqual(await cachedPaths(page), {...kept, ...own('second', sitePaths)},
                   'the update deleted a cache not its own, or kept the first build');
});

test('two copies of the site at two paths of one server, one inside the other, keep each other\'s caches', async (t) => {
  const {second, live, server, browser} = await prepared(t, 'chromium-copies');
  // The class copy in klasse/, the teacher's test copy in klasse/probe/: the same build.
  const classCopy = join(live, 'klasse');
  const testCopy = join(classCopy, 'probe');
  deploy(join(h.dist, 'site'), classCopy, monthAgo());
  deploy(join(h.dist, 'site'), testCopy, monthAgo());
  const classUrl = `${server.origin}/klasse`;
  const testUrl = `${server.origin}/klasse/probe`;
  const ownWorker = (page, url) => until(page, (script) => navigator.serviceWorker.controller?.scriptURL === script,
                                         `${url}/sw.js`);
  const classPage = await visit(browser, classUrl);
  await ownWorker(classPage, classUrl);
  const testPage = await visit(browser, testUrl);
  await ownWorker(testPage, testUrl);
  const both = (testVersion, testSecond) => ({[siteCache(classUrl, firstVersion)]: false,
                                              [siteCache(testUrl, testVersion)]: testSecond});
  assert.deepEqual(await cachedBuilds(testPage), both(firstVersion, false), 'each copy has its own cache');

  // The test copy updated, while the class copy runs in another tab: the test copy's one page
  // takes it at its reload; the class copy's cache stays whole, and its page runs on from it.
  deploy(second, testCopy, new Date());
  await reloadToFrame(testPage);
  await waitingFound(testPage);
  await reloadToFrame(testPage);
  assert.equal(await runsSecond(testPage), true, 'the test copy runs its second build');
  assert.deepEqual(await cachedBuilds(classPage), both('second', true));
  const classPaths = (await cachedPaths(classPage))[siteCache(classUrl, firstVersion)];
  assert.deepEqual(classPaths, ['/klasse/', ...siteFiles.map((name) => `/klasse/${name}`)].sort());
  await reloadToFrame(classPage);
  assert.equal(await runsSecond(classPage), false, 'the class copy runs its own build');
});

test('a new build waits while a second tab of the site runs, and takes over when the one page left reloads', async (t) => {
  const {second, live, server, browser, page} = await installedFirst(t, 'chromium-tabs');
  deploy(second, live, new Date());
  await reloadToFrame(page);
  await waitingFound(page);
  const stillWaiting = (shown) => shown.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);

  // A second tab opens the site: it runs the first build beside the first tab, and so does a
  // reload of either while both are open.
  const other = await visit(browser, server.origin);
  assert.equal(await runsSecond(other), false, 'the second tab took the new build over the first tab');
  assert.equal(await stillWaiting(other), true, 'the new worker took over under two tabs');
  await reloadToFrame(page);
  assert.equal(await runsSecond(page), false, 'a reload under two tabs took the new build');
  await reloadToFrame(other);
  assert.equal(await runsSecond(other), false, 'a reload under two tabs took the new build');
  assert.equal(await stillWaiting(page), true);
  const before = +(await other.evaluate(() => document.querySelector('canvas').dataset.frames));
  await other.keyboard.press('g');
  await other.waitForFunction((n) => +document.querySelector('canvas').dataset.frames > n, {timeout: h.patience}, before);

  // One page left: its reload takes the new build.
  await other.close();
  await reloadToFrame(page);
  assert.equal(await runsSecond(page), true, 'the one page left still runs the first build after its reload');
  assert.deepEqual(await cachedBuilds(page), {[siteCache(server.origin, 'second')]: true});
});
