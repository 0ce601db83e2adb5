// What the browser tests share: the reference pictures from the headless program, PNG and
// PPM reading, picture comparison, a loopback web server for the site, and browser launching.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, existsSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import {deflateRawSync, inflateRawSync} from 'node:zlib';

import puppeteer from 'puppeteer-core';

import {readPng, readPpm} from './pictures.mjs';

export {readPng, readPpm};

export const pageW = 800;
export const pageH = 600;
// Generous bounds for the program's own signs: the machine may be busy with other tests.
export const patience = 20000;

export const dist = process.env.OPTIK_WEB_DIST;

// The accessible buttons' names, in the panel's order, left to right.
export const controlNames = ['Info', 'Gegenstand nach links', 'Gegenstand nach rechts', 'Gegenstand kleiner',
  'Gegenstand größer', 'Startposition', 'Brennweite kleiner', 'Brennweite größer', 'Ende'];
export const referenceTool = process.env.OPTIK_WEB_REFERENCE;

// Stops at once, with the reason, when the outputs to test are missing.
export function requireOutputs() {
  for (const path of [join(dist ?? '', 'optikbank.html'), join(dist ?? '', 'site', 'index.html')]) {
    if (!dist || !existsSync(path))
      throw new Error(`${path} is missing: build the browser program with cmake --workflow --preset web`);
  }
  if (!referenceTool || !existsSync(referenceTool)) throw new Error('OPTIK_WEB_REFERENCE names no program');
}

// --- pictures: {width, height, rgb} with three bytes a pixel ------------------------------

// The headless program's pictures, by name (see WebReference.cpp); for each language code
// given also its first picture, as first-<code>.
export function loadReferences(languages = []) {
  const folder = mkdtempSync(join(tmpdir(), 'optik-web-reference-'));
  try {
    execFileSync(referenceTool, [folder, ...languages]);
    const pictures = {};
    for (const file of readdirSync(folder))
      pictures[file.replace(/\.ppm$/, '')] = readPpm(readFileSync(join(folder, file)));
    return pictures;
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

// RGBA bytes (a canvas's getImageData) as a picture.
export function fromRgba(width, height, rgba) {
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    rgb[i * 3] = rgba[i * 4];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  return {width, height, rgb};
}

// "equal", or how the part of shown at (left, top) differs from expected scaled by a whole
// factor (every page pixel a factor x factor square).
export function difference(shown, expected, {left = 0, top = 0, factor = 1} = {}) {
  if (left + expected.width * factor > shown.width || top + expected.height * factor > shown.height)
    return `the picture (${shown.width} x ${shown.height}) is too small`;
  let differing = 0;
  let first = null;
  const box = {left: Infinity, top: Infinity, right: -1, bottom: -1};
  for (let y = 0; y < expected.height * factor; ++y) {
    for (let x = 0; x < expected.width * factor; ++x) {
      const s = ((top + y) * shown.width + left + x) * 3;
      const e = (Math.floor(y / factor) * expected.width + Math.floor(x / factor)) * 3;
      if (shown.rgb[s] === expected.rgb[e] && shown.rgb[s + 1] === expected.rgb[e + 1] &&
          shown.rgb[s + 2] === expected.rgb[e + 2]) continue;
      ++differing;
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
      if (!first) {
        const hex = (p, i) => p.rgb.subarray(i, i + 3).toString('hex');
        first = `(${x}, ${y}): ${hex(shown, s)} instead of ${hex(expected, e)}`;
      }
    }
  }
  return differing === 0 ? 'equal' :
    `${differing} pixels differ, all within x ${box.left}..${box.right}, y ${box.top}..${box.bottom}; ` +
    `the first at ${first}`;
}

// The picture's rectangle in a viewport of outW x outH device pixels: the largest of the
// page's aspect that fits, centred (the shared fit rule, platform/common/PictureFit).
export function fitPicture(outW, outH) {
  const scale = Math.min(outW / pageW, outH / pageH);
  const width = Math.max(1, Math.round(pageW * scale));
  const height = Math.max(1, Math.round(pageH * scale));
  return {x: Math.trunc((outW - width) / 2), y: Math.trunc((outH - height) / 2), width, height};
}

// "sharp", or how the rectangle fit of shown breaks the range rule against the page picture
// expected (tests/support/SharpRule.h): every pixel's red, green and blue within the range of
// the page pixels its own area covers, a pixel inside one page pixel exactly that colour.
export function sharpness(shown, expected, fit) {
  if (fit.x < 0 || fit.y < 0 || fit.x + fit.width > shown.width || fit.y + fit.height > shown.height)
    return `the picture (${shown.width} x ${shown.height}) does not hold the rectangle`;
  const cover = (i, length, pageLength) => [Math.floor(i * pageLength / length),
    Math.min(pageLength - 1, Math.ceil((i + 1) * pageLength / length) - 1)];
  let off = 0;
  let pureOff = 0;
  let first = null;
  for (let y = 0; y < fit.height; ++y) {
    const [top, bottom] = cover(y, fit.height, expected.height);
    for (let x = 0; x < fit.width; ++x) {
      const [left, right] = cover(x, fit.width, expected.width);
      const s = ((fit.y + y) * shown.width + fit.x + x) * 3;
      let good = true;
      for (let c = 0; c < 3 && good; ++c) {
        let low = 255;
        let high = 0;
        for (let py = top; py <= bottom; ++py)
          for (let px = left; px <= right; ++px) {
            const value = expected.rgb[(py * expected.width + px) * 3 + c];
            low = Math.min(low, value);
            high = Math.max(high, value);
          }
        good = shown.rgb[s + c] >= low && shown.rgb[s + c] <= high;
      }
      if (good) continue;
      ++off;
      if (top === bottom && left === right) ++pureOff;
      if (!first) {
        first = `(${fit.x + x}, ${fit.y + y}): ${shown.rgb.subarray(s, s + 3).toString('hex')}, ` +
                `covering page pixels ${left}..${right} x ${top}..${bottom}`;
      }
    }
  }
  return off === 0 ? 'sharp' : `${off} pixels off (${pureOff} pure), the first at ${first}`;
}

export function samePicture(a, b) {
  return a.width === b.width && a.height === b.height && a.rgb.equals(b.rgb);
}

// The program (a wasm file's bytes, or the site's deflated file) with one byte of its data
// changed, in the form it came in: still a valid program, so that only its hash tells.
export function alteredProgram(file) {
  const plain = file[0] === 0 && file[1] === 0x61 && file[2] === 0x73 && file[3] === 0x6d;
  if (!plain) return deflateRawSync(alteredWasm(inflateRawSync(file)), {level: 9});
  return alteredWasm(file);
}

function alteredWasm(wasm) {
  const bytes = Buffer.from(wasm);
  const leb = (at) => {
    let value = 0, shift = 0, byte;
    do { byte = bytes[at++]; value |= (byte & 0x7f) << shift; shift += 7; } while (byte & 0x80);
    return [value, at];
  };
  for (let at = 8; at < bytes.length;) {
    const id = bytes[at];
    const [size, body] = leb(at + 1);
    if (id === 11) {
      // The first segment: its flags (0: active, memory 0), its offset (i32.const n, end), its size.
      let [, next] = leb(body);
      if (bytes[next] !== 0 || bytes[next + 1] !== 0x41) throw new Error('the first data segment is not at a constant offset');
      [, next] = leb(next + 2);
      if (bytes[next] !== 0x0b) throw new Error('the first data segment\'s offset is no constant');
      const [length, data] = leb(next + 1);
      bytes[data + (length >> 1)] ^= 0x01;
      return bytes;
    }
    at = body + size;
  }
  throw new Error('the program has no data section');
}

// --- the site on a loopback server ----------------------------------------------------------

// Both outputs of the web build: the single page opened from disk, and the site from the
// loopback server whose origin getOrigin() gives once the server runs.
export function outputs(getOrigin) {
  return [
    {name: 'the single page from file://', url: () => `file://${dist}/optikbank.html`},
    {name: 'the site from a loopback server', url: () => `${getOrigin()}/index.html`},
  ];
}

// A server's own strict policy over the site: nothing but its own files, its inline styles by
// their hashes (as the page's own policy names them) and the empty icon until it has started.
const siteStyles = (() => {
  try {
    return readFileSync(join(dist, 'site', 'index.html'), 'utf8').match(/style-src [^;"]*/)[0];
  } catch {
    return "style-src 'self'";
  }
})();
export const strictPolicy = `default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; ${siteStyles}; img-src 'self' data:`;

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Serves root on 127.0.0.1 with every response under policy (the strict one unless told
// otherwise; null for none); extra pages (path -> HTML) are served too. Resolves to
// {origin, requests, close}.
export function serve(root, extra = {}, policy = strictPolicy) {
  const requests = [];
  const sockets = new Set();
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests.push(path);
    const headers = {'Cache-Control': 'no-cache'};
    if (policy) headers['Content-Security-Policy'] = policy;
    if (extra[path]) {
      response.writeHead(200, {...headers, 'Content-Type': types['.html']});
      response.end(extra[path]);
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(root)) || !existsSync(file)) {
      response.writeHead(404, headers);
      response.end();
      return;
    }
    response.writeHead(200, {...headers, 'Content-Type': types[extname(file)] ?? 'application/octet-stream'});
    response.end(readFileSync(file));
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        requests,
        close: () => new Promise((done) => {
          for (const socket of sockets) socket.destroy();
          server.close(done);
        }),
      });
    });
  });
}

// --- browsers ------------------------------------------------------------------------------

// A new, empty browser profile, removed when the test process ends.
export function freshProfile(engine) {
  const profile = mkdtempSync(join(tmpdir(), `optik-web-${engine}-`));
  process.on('exit', () => rmSync(profile, {recursive: true, force: true}));
  return profile;
}

// Chromium as this machine runs it: headless, without its own network traffic, a new profile.
// Headless Chromium on a fresh profile named for the suite, at its own window size.
export function launchChromium(profileName) {
  return puppeteer.launch({
    executablePath: process.env.OPTIK_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: chromiumArguments(freshProfile(profileName)),
    defaultViewport: null,
  });
}

export function chromiumArguments(profile) {
  return [
    '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--force-color-profile=srgb', '--hide-scrollbars', '--mute-audio',
    `--user-data-dir=${profile}`,
  ];
}

// --- pages for screen-reader tests -----------------------------------------------------------

// The program at url in a new context of browser, 1:1 in an 800 x 600 viewport, once its first
// frame is shown; the context closes with the test t. Page errors are collected in problems.
export async function openProgram(browser, t, url) {
  const context = await browser.createBrowserContext();
  t.after(() => context.close());
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
  await page.goto(url);
  await page.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1,
                             {timeout: patience, polling: 'mutation'});
  const session = await page.createCDPSession();
  return {page, session, problems};
}

// A region's text as Chromium's accessibility tree gives it: the names of its text nodes, in
// order; empty when no region has that name.
export async function regionText(session, name) {
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const region = nodes.find((n) => !n.ignored && n.role?.value === 'region' && n.name?.value === name);
  const lines = [];
  const visit = (node) => {
    if (!node.ignored && node.role?.value === 'StaticText') lines.push(node.name?.value ?? '');
    else for (const id of node.childIds ?? []) if (byId.has(id)) visit(byId.get(id));
  };
  if (region) visit(region);
  return lines;
}
