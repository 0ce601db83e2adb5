// Measures the start on a slow school network in headless Chromium: a round trip of 2 s,
// 50 kB/s each way and the processor slowed four times (thirty pupils on one access point),
// from a plain static server on loopback (the files as they are: no compression, Last-Modified
// and no Cache-Control). For each of a bare page with the loading message (the floor for the
// message), the single page and the site, each on a first visit (a new browser context: no
// HTTP cache, no service worker): when the loading message is first painted (the first
// contentful paint), when the first frame is shown, and which files were asked for until then.
// The three alternate within each repeat, so that each ratio is taken in one run.
// Figures only; nothing here passes or fails.
// Usage: node tests/web/measure-start.mjs <build-web/dist> [repeats]   (tools/measure-web.sh --start)
import {existsSync, readFileSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, normalize} from 'node:path';

import puppeteer from 'puppeteer-core';

import {chromiumArguments, freshProfile} from './harness.mjs';

const dist = process.argv[2] ?? process.env.OPTIK_WEB_DIST;
const repeats = Math.max(5, +(process.argv[3] ?? 5));
const network = {offline: false, latency: 2000, downloadThroughput: 50000, uploadThroughput: 50000};
const cpuSlowdown = 4;
const loadingText = 'optikbank wird geladen …';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
};

// The floor: the loading message and nothing else, in a page of no style.
const barePage = `<!DOCTYPE html><html lang="de"><meta charset="utf-8"><title>optikbank</title>` +
                 `<link rel="icon" href="data:,"><p>${loadingText}</p></html>`;

// A static server as most are: the file's bytes, its type and Last-Modified, nothing else.
function plainServer(root) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (path === '/bare.html') {
      response.writeHead(200, {'Content-Type': types['.html']});
      response.end(barePage);
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(root)) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                             'Last-Modified': new Date(statSync(file).mtimeMs).toUTCString()});
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (ms) => (ms / 1000).toFixed(2);

const profiles = freshProfile('measure-start');
let launched = 0;
const launch = () => puppeteer.launch({
  executablePath: process.env.OPTIK_CHROMIUM ?? '/usr/bin/chromium', headless: true, defaultViewport: null,
  args: chromiumArguments(join(profiles, String(++launched))),
});

// One first visit, in a browser of its own on a new profile (as a pupil's first: the browser
// does all it does on a page it has not seen, such as looking at its manifest): the message's
// first paint and the first frame (ms from the navigation's start), and the requests until the
// first frame (name@s).
async function visit(url, program) {
  const browser = await launch();
  try {
    const page = (await browser.pages())[0] ?? await browser.newPage();
    await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', network);
    await session.send('Emulation.setCPUThrottlingRate', {rate: cpuSlowdown});
    const requests = [];
    let started = null;
    session.on('Network.requestWillBeSent', (event) => {
      started ??= event.timestamp;
      requests.push({name: new URL(event.request.url).pathname.split('/').pop() || '/', at: event.timestamp});
    });
    await page.goto(url, {waitUntil: 'domcontentloaded', timeout: 120000});
    await page.waitForFunction((done) => done
      ? performance.getEntriesByName('optik-first-frame').length > 0
      : performance.getEntriesByName('first-contentful-paint').length > 0,
                               {timeout: 120000, polling: 100}, program);
    const times = await page.evaluate(() => ({
      text: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
      frame: performance.getEntriesByName('optik-first-frame')[0]?.startTime ?? NaN,
      shown: document.body.textContent.includes('optikbank'),
    }));
    const frameAt = started + times.frame / 1000;
    const before = requests.filter((r) => !program || r.at <= frameAt)
      .map((r) => `${r.name}@${seconds((r.at - started) * 1000)}`);
    await session.detach();
    return {...times, requests: before};
  } finally {
    await browser.close();
  }
}

// What the start asked for that it should not have: a file twice, an icon or a manifest.
function strayRequests(requests) {
  const names = requests.map((request) => request.split('@')[0]);
  const twice = names.filter((name, k) => names.indexOf(name) !== k);
  return [...twice.map((name) => `${name} twice`), ...names.filter((name) => /icon|manifest|\.svg$/.test(name))];
}

const server = await plainServer(dist);
try {
  const pages = [
    {name: 'bare page', url: `${server.origin}/bare.html`, program: false},
    {name: 'single file', url: `${server.origin}/optikbank.html`, program: true},
    {name: 'site', url: `${server.origin}/site/index.html`, program: true},
  ];
  console.log(`slow network: round trip ${network.latency} ms, ${network.downloadThroughput / 1000} kB/s, ` +
              `processor ${cpuSlowdown} x slower; first visits from a plain static server; ${repeats} repeats`);
  const runs = [];
  await visit(pages[0].url, false);  // the browser's own first start from the disk, not counted
  for (let repeat = 1; repeat <= repeats; ++repeat) {
    const run = {};
    for (const page of pages) run[page.name] = await visit(page.url, page.program);
    runs.push(run);
    const [bare, single, site] = pages.map((page) => run[page.name]);
    console.log(`repeat ${repeat}: message painted: bare ${seconds(bare.text)} s, single ${seconds(single.text)} s, ` +
                `site ${seconds(site.text)} s (site / bare ${(site.text / bare.text).toFixed(2)}); ` +
                `first frame: single ${seconds(single.frame)} s, site ${seconds(site.frame)} s ` +
                `(site / single ${(site.frame / single.frame).toFixed(2)}, site - single ` +
                `${seconds(site.frame - single.frame)} s)`);
    for (const page of pages.slice(1)) {
      const stray = strayRequests(run[page.name].requests);
      if (repeat === 1 || stray.length)
        console.log(`  the ${page.name} asked for, until its first frame (s from the start): ` +
                    `${run[page.name].requests.join(' ')}; twice, or an icon or manifest: ${stray.join(', ') || 'none'}`);
    }
  }
  const of = (name, what) => runs.map((run) => run[name][what]);
  const ratios = (a, b, what) => runs.map((run) => run[a][what] / run[b][what]);
  console.log(`median of ${repeats}: message painted: bare ${seconds(median(of('bare page', 'text')))} s, ` +
              `single ${seconds(median(of('single file', 'text')))} s, site ${seconds(median(of('site', 'text')))} s ` +
              `(site / bare ${median(ratios('site', 'bare page', 'text')).toFixed(2)}); first frame: ` +
              `single ${seconds(median(of('single file', 'frame')))} s, site ${seconds(median(of('site', 'frame')))} s ` +
              `(site / single ${median(ratios('site', 'single file', 'frame')).toFixed(2)}, site - single ` +
              `${seconds(median(runs.map((run) => run.site.frame - run['single file'].frame)))} s, one round trip ` +
              `${seconds(network.latency)} s)`);
} finally {
  await server.close();
}
