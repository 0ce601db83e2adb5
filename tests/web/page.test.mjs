// The page around the program in Chromium, for a classroom: a German message from the first
// byte and a plain German reason when the program cannot start; each output's own content
// security policy; the fullscreen control at every page size without costing the picture; a
// printout of the whole picture and the worksheet on one A4 sheet.
import assert from 'node:assert/strict';
import {copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import {after, before, describe, test} from 'node:test';


import * as h from './harness.mjs';

h.requireOutputs();
const reference = h.loadReferences();
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
const loadingText = 'optikbank wird geladen …';
const {pageW, pageH} = h;
const failureTitle = 'optikbank kann nicht starten';
// Failures must show within this time (the machine may be busy with other tests).
const failureMs = 5000;

let browser;
const site = join(h.dist, 'site');
const wasm = readFileSync(join(site, 'optikbank.wasm'));

before(async () => {
  browser = await h.launchChromium('chromium-page');
});

after(async () => { await browser?.close(); });

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// A static server over root whose answers a test may change: answer(path, body) returns
// {status, body, headers, firstBytes, pauseMs, until} or nothing for the file as it is;
// firstBytes of the body are sent, then the rest after pauseMs (a slow school network); with
// until (a promise), the whole body once it has settled.
function server(root, answer = () => null) {
  const sockets = new Set();
  const made = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    let body = file.startsWith(normalize(root)) ? (() => { try { return readFileSync(file); } catch { return null; } })() : null;
    const changed = answer(path, body) ?? {};
    body = changed.body !== undefined ? changed.body : body;
    const status = changed.status ?? (body ? 200 : 404);
    response.writeHead(status, {'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                                'Cache-Control': 'no-store', ...(changed.headers ?? {})});
    if (!body || status !== 200) { response.end(); return; }
    if (changed.until) { changed.until.then(() => response.end(body)); return; }
    if (!changed.pauseMs) { response.end(body); return; }
    response.write(body.subarray(0, changed.firstBytes));
    setTimeout(() => response.end(body.subarray(changed.firstBytes)), changed.pauseMs);
  });
  made.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  return new Promise((resolve) => made.listen(0, '127.0.0.1', () => resolve({
    origin: `http://127.0.0.1:${made.address().port}`,
    close: () => new Promise((done) => { for (const s of sockets) s.destroy(); made.close(done); }),
  })));
}

// Until condition() holds, checked every 20 ms; at most the patience.
const until = (condition, what) => new Promise((resolve, reject) => {
  const begun = Date.now();
  const check = setInterval(() => {
    if (condition()) resolve();
    else if (Date.now() - begun > h.patience) reject(new Error(`never: ${what}`));
    else return;
    clearInterval(check);
  }, 20);
});

async function newPage(t, {width = 800, height = 600} = {}) {
  const context = await browser.createBrowserContext();
  t.after(() => context.close());
  const page = await context.newPage();
  await page.setViewport({width, height, deviceScaleFactor: 1});
  return page;
}

const waitForFrames = (page, n = 1) => page.waitForFunction(
  (k) => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= k, {timeout: h.patience}, n);

// How many pixels of the screenshot differ from the page's background: text shows, a dark
// page does not.
async function litPixels(page) {
  const shot = h.readPng(await page.screenshot({type: 'png'}));
  let lit = 0;
  for (let i = 0; i < shot.rgb.length; i += 3)
    if (shot.rgb[i] !== 0x2e || shot.rgb[i + 1] !== 0x30 || shot.rgb[i + 2] !== 0x33) ++lit;
  return lit;
}

async function axeViolations(page) {
  const session = await page.createCDPSession();
  await session.send('Runtime.evaluate', {expression: axeSource});
  const {result} = await session.send('Runtime.evaluate', {
    expression: `axe.run(document, {runOnly: {type: 'tag', values: ${JSON.stringify(axeTags)}}})
      .then((r) => JSON.stringify(r.violations.map((v) => ({id: v.id, nodes: v.nodes.map((n) => n.target.join(' '))}))))`,
    awaitPromise: true,
  });
  return JSON.parse(result.value);
}

// --- loading and failing ------------------------------------------------------------------------

describe('the start', () => {
  test('the message shows from the first bytes of either page until the first picture', async (t) => {
    const single = readFileSync(join(h.dist, 'optikbank.html'));
    const index = readFileSync(join(site, 'index.html'));
    for (const page of [single, index]) {
      const at = page.indexOf(loadingText);
      assert.ok(at > 0 && at < 8192, `the message at byte ${at}`);
    }
    // Both held back after their first 8 KB for 3 s: the single page's own script and the
    // site's wasm file.
    const slow = await server(h.dist, (path) => path === '/optikbank.html' || path === '/site/optikbank.wasm'
      ? {firstBytes: 8192, pauseMs: 3000} : null);
    t.after(() => slow.close());
    for (const path of ['/optikbank.html', '/site/index.html']) {
      const page = await newPage(t);
      const loaded = page.goto(`${slow.origin}${path}`);
      await page.waitForFunction((s) => document.getElementById('optik-start')?.textContent === s,
                                 {timeout: h.patience}, loadingText);
      assert.equal(await page.evaluate(() => +(document.querySelector('canvas')?.dataset.frames ?? 0)), 0,
                   `${path}: still loading`);
      assert.ok(await litPixels(page) > 200, `${path}: the message is on the screen`);
      assert.deepEqual(await axeViolations(page), [], `${path}: while loading`);
      await loaded;
      await waitForFrames(page);
      assert.equal(await page.$('#optik-start'), null, `${path}: the message has gone`);
      assert.equal(h.difference(h.readPng(await page.screenshot({type: 'png'})), reference.first), 'equal',
                   `${path}: the first frame, unchanged`);
    }
  });

  test('the site asks for its files side by side, paints its message before any has come, and fetches each once', async (t) => {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    const held = ['/optikbank.js', '/optikbank.wasm', '/optikbank.css', '/start-check.js'];
    // The service worker, which fetches the site's files once more to keep them, waits to the end.
    let ended;
    const end = new Promise((resolve) => { ended = resolve; });
    const asked = [];
    const slow = await server(site, (path) => {
      asked.push(path);
      return held.includes(path) ? {until: released} : path === '/sw.js' ? {until: end} : null;
    });
    t.after(() => { release(); ended(); return slow.close(); });
    const page = await newPage(t);
    const loaded = page.goto(`${slow.origin}/index.html`);
    // Every one asked for while none has come: none waits for another.
    await page.waitForFunction((s) => document.getElementById('optik-start')?.textContent === s,
                               {timeout: h.patience}, loadingText);
    await until(() => held.every((path) => asked.includes(path)), 'every file asked for');
    // The message on the page's own background (without its styles the page would be white).
    const lit = await litPixels(page);
    assert.ok(lit > 200 && lit < pageW * pageH / 20, `the message is on the screen, styled: ${lit} pixels lit`);
    assert.deepEqual(asked.filter((path) => /icon|manifest/.test(path)), [], 'icons or manifests before the program');
    release();
    await loaded;
    await waitForFrames(page);
    assert.equal(h.difference(h.readPng(await page.screenshot({type: 'png'})), reference.first), 'equal',
                 'the first frame, unchanged');
    for (const path of held) assert.equal(asked.filter((p) => p === path).length, 1, `${path} asked for once`);
    await until(() => asked.includes('/icon-192.png'), 'the icon asked for once the first frame is shown');
    assert.equal(await page.$eval('link[rel=manifest]', (e) => e.getAttribute('href')), 'manifest.webmanifest');
  });

  // How each failure is brought about, and what the message must say.
  const failures = [
    {what: 'the wasm file missing', path: '/index.html', answer: (p) => p === '/optikbank.wasm' ? {status: 404} : null,
     cause: 'unreachable', says: /optikbank\.wasm fehlt/},
    {what: 'the wasm file cut off', path: '/index.html',
     answer: (p) => p === '/optikbank.wasm' ? {body: wasm.subarray(0, wasm.length >> 1)} : null,
     cause: 'damaged', says: /beschädigt/},
    {what: 'the script missing', path: '/index.html', answer: (p) => p === '/optikbank.js' ? {status: 404} : null,
     cause: 'script', says: /optikbank\.js fehlt/},
    {what: 'a policy without WebAssembly', path: '/index.html',
     answer: () => ({headers: {'Content-Security-Policy': "default-src 'self'; script-src 'self' 'unsafe-inline'"}}),
     cause: 'policy', says: /Sicherheitsrichtlinie/},
    {what: 'no WebAssembly in the browser', path: '/index.html', answer: () => null, noWebAssembly: true,
     cause: 'no-webassembly', says: /kein WebAssembly/},
  ];
  for (const failure of failures) {
    test(`${failure.what}: a German reason instead of a dark page, within seconds`, async (t) => {
      const failing = await server(site, failure.answer);
      t.after(() => failing.close());
      const page = await newPage(t);
      if (failure.noWebAssembly) await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
      const started = Date.now();
      await page.goto(`${failing.origin}${failure.path}`);
      await page.waitForSelector('#optik-start.optik-failed', {timeout: failureMs});
      t.diagnostic(`reason shown after ${Date.now() - started} ms`);
      const shown = await page.$eval('#optik-start', (e) => ({cause: e.dataset.cause, text: e.textContent,
                                                               role: e.getAttribute('role')}));
      assert.equal(shown.cause, failure.cause);
      assert.match(shown.text, new RegExp(failureTitle));
      assert.match(shown.text, failure.says);
      assert.equal(shown.role, 'alert');
      assert.ok(await litPixels(page) > 1000, 'the reason is on the screen');
      assert.deepEqual(await axeViolations(page), []);
    });
  }

  test('the single page cut off or without WebAssembly says why, from the disk', async (t) => {
    const folder = mkdtempSync(join(tmpdir(), 'optik-page-'));
    t.after(() => rmSync(folder, {recursive: true, force: true}));
    const whole = readFileSync(join(h.dist, 'optikbank.html'));
    writeFileSync(join(folder, 'cut.html'), whole.subarray(0, whole.length >> 1));
    copyFileSync(join(h.dist, 'optikbank.html'), join(folder, 'whole.html'));
    for (const [file, noWebAssembly, cause] of [['cut.html', false, 'script'], ['whole.html', true, 'no-webassembly']]) {
      const page = await newPage(t);
      if (noWebAssembly) await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
      await page.goto(`file://${join(folder, file)}`);
      await page.waitForSelector('#optik-start.optik-failed', {timeout: failureMs});
      assert.equal(await page.$eval('#optik-start', (e) => e.dataset.cause), cause, file);
    }
  });

  // The single page carries its program deflated. Browsers without a decoder for raw DEFLATE
  // (older Safari on school iPads among them) unpack it with the page's own; a damaged packed
  // program is said to be damaged, not left loading.
  test('the single page unpacks its program with or without the browser\'s decoder', async (t) => {
    for (const decoder of ['DecompressionStream', 'none', 'gzip only']) {
      const page = await newPage(t);
      if (decoder === 'none') await page.evaluateOnNewDocument(() => { delete globalThis.DecompressionStream; });
      if (decoder === 'gzip only') {
        await page.evaluateOnNewDocument(() => {
          const Native = globalThis.DecompressionStream;
          globalThis.DecompressionStream = function (format) {
            if (format !== 'gzip' && format !== 'deflate') throw new TypeError(`unsupported ${format}`);
            return new Native(format);
          };
        });
      }
      let inflated = 0;
      await page.exposeFunction('optikCountInflate', () => { inflated += 1; });
      await page.evaluateOnNewDocument(() => {
        let real;
        Object.defineProperty(globalThis, 'optikInflate', {
          configurable: true,
          get: () => (real && ((data) => { globalThis.optikCountInflate(); return real(data); })),
          set: (value) => { real = value; },
        });
      });
      await page.goto(`file://${join(h.dist, 'optikbank.html')}`);
      await waitForFrames(page);
      assert.equal(h.difference(h.readPng(await page.screenshot({type: 'png'})), reference.first), 'equal', decoder);
      assert.equal(inflated, decoder === 'DecompressionStream' ? 0 : 1, `the page's own decoder used: ${decoder}`);
    }
  });

  test('a damaged packed program in the single page is said to be damaged', async (t) => {
    const folder = mkdtempSync(join(tmpdir(), 'optik-page-'));
    t.after(() => rmSync(folder, {recursive: true, force: true}));
    const html = readFileSync(join(h.dist, 'optikbank.html'), 'utf8');
    const packed = /var optikPackedWasm = '([A-Za-z0-9+\/=]+)'/.exec(html);
    assert.ok(packed, 'the page carries its program packed');
    // Bytes in the middle of the deflated program changed: the decoder or the compiler refuses.
    const middle = packed.index + packed[0].length / 2;
    const damaged = html.slice(0, middle) + 'AAAAAAAAAAAAAAAA' + html.slice(middle + 16);
    writeFileSync(join(folder, 'damaged.html'), damaged.replace(/<meta http-equiv="Content-Security-Policy"[^>]*>/, ''));
    for (const decoder of ['DecompressionStream', 'none']) {
      const page = await newPage(t);
      if (decoder === 'none') await page.evaluateOnNewDocument(() => { delete globalThis.DecompressionStream; });
      await page.goto(`file://${join(folder, 'damaged.html')}`);
      await page.waitForSelector('#optik-start.optik-failed', {timeout: failureMs});
      assert.ok(['damaged', 'other'].includes(await page.$eval('#optik-start', (e) => e.dataset.cause)), decoder);
    }
  });
});

// --- the content security policy -------------------------------------------------------------

describe('the pages\' own policy', () => {
  test('each output carries one, starts under it from disk and from a plain server, and refuses injected code', async (t) => {
    const plain = await server(h.dist);
    t.after(() => plain.close());
    for (const url of [`file://${h.dist}/optikbank.html`, `${plain.origin}/optikbank.html`, `${plain.origin}/site/index.html`]) {
      const page = await newPage(t);
      await page.evaluateOnNewDocument(() => {
        window.violations = [];
        document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.violatedDirective));
      });
      await page.goto(url);
      await waitForFrames(page);
      const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (e) => e.content);
      // The single page's inline code by its hash; the site has none.
      assert.match(policy, url.endsWith('optikbank.html') ? /script-src [^;]*'sha256-/ : /script-src 'self' 'wasm-unsafe-eval';/, url);
      assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'/, url);
      assert.deepEqual(await page.evaluate(() => window.violations), [], `${url}: runs without a violation`);
      const injected = await page.evaluate(async () => {
        const script = document.createElement('script');
        script.textContent = 'window.injected = true;';
        document.body.appendChild(script);
        await new Promise((resolve) => setTimeout(resolve, 100));
        return window.injected ?? false;
      });
      assert.equal(injected, false, `${url}: an injected inline script is refused`);
    }
  });
});

// --- where schools put it ----------------------------------------------------------------------

describe('where schools put it', () => {
  // The page checks its program's bytes against the build's hash before it runs them, with the
  // browser's digest or, where the page has none (a site over plain http), its own.
  for (const [what, altered, digest] of [['the program as built, without the browser\'s digest', false, 'own'],
                                         ['one byte of the program changed on its way', true, 'browser'],
                                         ['one byte changed, without the browser\'s digest', true, 'own']]) {
    test(`the site's first visit, ${what}: ${altered ? 'refused as damaged' : 'it runs'}`, async (t) => {
      const changed = h.alteredProgram(wasm);
      const serving = await server(site, (path) => altered && path === '/optikbank.wasm' ? {body: changed} : null);
      t.after(() => serving.close());
      const page = await newPage(t);
      if (digest === 'own') {
        await page.evaluateOnNewDocument(() => {
          Object.defineProperty(Crypto.prototype, 'subtle', {configurable: true, get: () => undefined});
        });
      }
      await page.goto(`${serving.origin}/index.html`);
      if (!altered) {
        await waitForFrames(page);
        assert.equal(await page.evaluate(() => crypto.subtle), undefined, 'the page had no digest of the browser');
        assert.equal(h.difference(h.readPng(await page.screenshot({type: 'png'})), reference.first), 'equal');
        return;
      }
      await page.waitForSelector('#optik-start.optik-failed', {timeout: failureMs});
      const shown = await page.$eval('#optik-start', (e) => ({cause: e.dataset.cause, text: e.textContent}));
      assert.equal(shown.cause, 'damaged');
      assert.match(shown.text, /beschädigt/);
      assert.equal(await page.evaluate(() => document.querySelector('canvas.optik-picture')?.dataset.frames ?? null),
                   null, 'the changed program ran');
    });
  }

  // A learning platform's frame that may run scripts and nothing else has an opaque origin: the
  // site then loads its program as a script (optikbank-program.js).
  const framing = (src, sandbox) => Buffer.from(
    '<!DOCTYPE html><html lang="de"><head><meta charset="utf-8"><title>Kurs</title></head><body style="margin:0">' +
    `<iframe src="${src}" sandbox="${sandbox}" width="800" height="600" style="border:0" title="optikbank"></iframe></body></html>`);

  async function framed(t, pagePath, sandbox, answer = () => null) {
    const requested = [];
    const content = await server(h.dist, (path) => { requested.push(path); return answer(path); });
    t.after(() => content.close());
    const platform = await server(h.dist, (path) => path === '/frame.html'
      ? {body: framing(`${content.origin}${pagePath}`, sandbox)} : null);
    t.after(() => platform.close());
    const page = await newPage(t);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${platform.origin}/frame.html`);
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    return {page, frame, requested, errors};
  }

  const pagePicture = (frame) => frame.evaluate(() => {
    const c = optikPage.pageCanvas;
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });

  for (const [pagePath, sandbox] of [['/site/index.html', 'allow-scripts'],
                                     ['/site/index.html', 'allow-scripts allow-same-origin'],
                                     ['/optikbank.html', 'allow-scripts']]) {
    test(`${pagePath} in <iframe sandbox="${sandbox}"> starts and acts`, async (t) => {
      const {page, frame, requested, errors} = await framed(t, pagePath, sandbox);
      await frame.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1, {timeout: h.patience});
      assert.equal(await frame.evaluate(() => self.origin === 'null'), !sandbox.includes('allow-same-origin'));
      assert.equal(h.difference(h.fromRgba(h.pageW, h.pageH, await pagePicture(frame)), reference.first), 'equal');
      await frame.evaluate(() => window.focus());
      await page.keyboard.press('g');
      await frame.waitForFunction(() => +document.querySelector('canvas').dataset.frames >= 2, {timeout: h.patience});
      assert.equal(h.difference(h.fromRgba(h.pageW, h.pageH, await pagePicture(frame)), reference['key-g']), 'equal');
      if (pagePath.startsWith('/site/')) {
        const opaque = !sandbox.includes('allow-same-origin');
        assert.equal(requested.includes('/site/optikbank-program.js'), opaque, 'the program as a script');
        // The page's preload asks for the file in every frame; only a page of its own origin
        // can read the answer.
        if (!opaque) assert.ok(requested.includes('/site/optikbank.wasm'), 'the program file');
      }
      assert.deepEqual(errors, []);
    });
  }

  for (const [code, says] of [['de', /abgeschirmten Rahmen[^]*allow-same-origin/], ['en', /sandboxed frame[^]*allow-same-origin/],
                              ['ar', /إطار معزول[^]*allow-same-origin/]]) {
    test(`a sandboxed frame whose program script is missing says why in its language (${code}), within seconds`, async (t) => {
      const {frame} = await framed(t, `/site/index.html?lang=${code}`, 'allow-scripts',
                                   (path) => path === '/site/optikbank-program.js' ? {status: 404} : null);
      await frame.waitForSelector('#optik-start.optik-failed', {timeout: failureMs});
      const shown = await frame.$eval('#optik-start', (e) => ({cause: e.dataset.cause, text: e.textContent,
                                                                role: e.getAttribute('role'), lang: document.documentElement.lang}));
      assert.equal(shown.cause, 'sandboxed');
      assert.equal(shown.role, 'alert');
      assert.equal(shown.lang, code);
      assert.match(shown.text, says);
    });
  }

  // A server whose policy forbids the page's own scripts: none runs, so the page's static text
  // must say why and what policy it needs.
  const note = (page) => page.evaluate(() => {
    const shown = document.getElementById('optik-no-code');
    const box = shown?.getBoundingClientRect();
    return shown && {text: shown.textContent, seen: box.width > 0 && box.height > 0 && getComputedStyle(shown).visibility === 'visible',
                     ran: typeof optikPage !== 'undefined' || typeof optikLanguage !== 'undefined'};
  });
  for (const [path, policy, names] of [
    ['/optikbank.html', "script-src 'self'", /script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'/],
    ['/optikbank.html', "default-src 'none'", /script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'/],
    ['/optikbank.html', h.strictPolicy, /script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'/],
    ['/site/index.html', "default-src 'none'", /default-src 'self'; script-src 'self' 'wasm-unsafe-eval'/]]) {
    test(`${path} under the server's policy ${policy} says why it cannot start, without a script`, async (t) => {
      const strict = await server(h.dist, () => ({headers: {'Content-Security-Policy': policy}}));
      t.after(() => strict.close());
      const page = await newPage(t);
      await page.goto(`${strict.origin}${path}`);  // until the page's load event
      const shown = await note(page);
      assert.ok(shown, 'the page has no word on why');
      assert.equal(shown.ran, false, 'a script of the page ran');
      assert.equal(shown.seen, true, 'the word is not on the screen');
      assert.match(shown.text, /Content-Security-Policy/);
      assert.match(shown.text, names);
      assert.ok(await litPixels(page) > 1000, 'the word is on the screen');
      assert.deepEqual(await axeViolations(page), []);
    });
  }

  // The policy the word names for each page lets it start, and the start removes the word.
  for (const [path, policy] of [['/optikbank.html', "script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'"],
                                ['/optikbank.html', null],
                                ['/site/index.html', "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"]]) {
    test(`${path} under ${policy ?? 'no server policy'} starts and removes the word`, async (t) => {
      const serving = await server(h.dist, () => policy ? {headers: {'Content-Security-Policy': policy}} : null);
      t.after(() => serving.close());
      const page = await newPage(t);
      await page.goto(`${serving.origin}${path}`);
      await waitForFrames(page);
      assert.equal(await page.$('#optik-no-code'), null);
      assert.equal(h.difference(h.readPng(await page.screenshot({type: 'png'})), reference.first), 'equal');
    });
  }
});

// --- the fullscreen control ----------------------------------------------------------------------

const controlState = (frame) => frame.evaluate(() => {
  const control = document.querySelector('.optik-fullscreen');
  const box = control.getBoundingClientRect();
  const p = optikPage.picture;
  return {
    hidden: control.hidden, opacity: getComputedStyle(control).opacity, over: control.classList.contains('optik-over'),
    box: {left: box.left, top: box.top, right: box.right, bottom: box.bottom},
    picture: {x: p.x, y: p.y, width: p.width, height: p.height},
    view: {width: innerWidth, height: innerHeight},
  };
});
const settled = (frame, opacity) => frame.waitForFunction(
  (o) => getComputedStyle(document.querySelector('.optik-fullscreen')).opacity === o, {timeout: h.patience}, opacity);

describe('the fullscreen control', () => {
  // The largest 4:3 rectangle of each viewport, whole; at 800 x 600 exactly 1 x.
  for (const [width, height] of [[800, 600], [640, 480], [1024, 768], [810, 610], [850, 600], [800, 650]]) {
    test(`at ${width} x ${height} the picture is the whole fit and the control shows on demand over it`, async (t) => {
      const page = await newPage(t, {width, height});
      await page.goto(`file://${h.dist}/optikbank.html`);
      await waitForFrames(page);
      let state = await controlState(page);
      const fit = h.fitPicture(width, height);
      assert.deepEqual(state.picture, fit, 'the picture keeps the whole fit');
      assert.equal(state.hidden, false, 'the control is there');
      assert.equal(state.over, true);
      assert.equal(state.opacity, '0', 'it rests invisible at the start');
      if (width === 800 && height === 600)
        assert.equal(h.difference(h.readPng(await page.screenshot({type: 'png'})), reference.first), 'equal', '1 x');
      // The pointer on the panel leaves it resting; in the upper half it shows.
      await page.mouse.move(fit.x + fit.width * 0.6, fit.y + fit.height * 0.6);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal((await controlState(page)).opacity, '0', 'resting while the pointer works on the panel');
      await page.mouse.move(fit.x + fit.width * 0.5, fit.y + fit.height * 0.2);
      await settled(page, '1');
      state = await controlState(page);
      assert.ok(state.box.left >= fit.x && state.box.right <= fit.x + fit.width &&
                state.box.top >= fit.y && state.box.bottom <= fit.y + fit.height / 4, 'in the picture\'s top right');
      // (Below 1 x the panel's own buttons fall under axe's 24 pixel target size.)
      const full = fit.width >= h.pageW;
      if (full) assert.deepEqual(await axeViolations(page), [], 'axe with the control shown');
      await page.mouse.click((state.box.left + state.box.right) / 2, (state.box.top + state.box.bottom) / 2);
      await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: h.patience});
      await page.mouse.move(fit.x + 5, fit.y + fit.height - 5);
      await page.evaluate(() => document.activeElement.blur());
      await settled(page, '0');  // rests again a moment later
      if (full) assert.deepEqual(await axeViolations(page), [], 'axe with the control resting');
      await page.evaluate(() => document.exitFullscreen());
    });
  }

  test('a tap on the upper half shows it, a tap on the panel does not', async (t) => {
    const page = await newPage(t);
    await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1, hasTouch: true});
    await page.goto(`file://${h.dist}/optikbank.html`);
    await waitForFrames(page);
    await page.touchscreen.tap(400, 500);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal((await controlState(page)).opacity, '0');
    await page.touchscreen.tap(400, 100);
    await settled(page, '1');
  });

  test('in an 800 x 600 iframe the control is reachable by Tab after "Ende" and shows while focused', async (t) => {
    const embedded = await server(site);
    t.after(() => embedded.close());
    const platform = await server(h.dist, (path) => path === '/frame.html' ? {body: Buffer.from(
      '<!DOCTYPE html><html lang="de"><head><meta charset="utf-8"><title>Kurs</title></head><body style="margin:0">' +
      `<iframe src="${embedded.origin}/index.html" allow="fullscreen" width="800" height="600" style="border:0"></iframe></body></html>`)} : null);
    t.after(() => platform.close());
    const page = await newPage(t, {width: 1000, height: 700});
    await page.goto(`${platform.origin}/frame.html`);
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1, {timeout: h.patience});
    const state = await controlState(frame);
    assert.deepEqual(state.picture, {x: 0, y: 0, width: 800, height: 600}, 'exactly 1 x');
    assert.equal(state.hidden, false);
    await frame.focus('button[aria-label="Ende"]');
    await page.keyboard.press('Tab');
    assert.equal(await frame.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Vollbild');
    await settled(frame, '1');
    await new Promise((resolve) => setTimeout(resolve, 3500));
    assert.equal((await controlState(frame)).opacity, '1', 'stays while focused');
    await page.keyboard.press('Enter');
    await frame.waitForFunction(() => document.fullscreenElement !== null, {timeout: h.patience});
    assert.equal(await frame.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Vollbild beenden',
                 'the control keeps the focus');
  });
});

// --- printing --------------------------------------------------------------------------------------

describe('contrast', () => {
  // Where the system asks for more contrast or forces its own colours, the program starts in
  // its contrast mode; otherwise it shows the picture as always.
  for (const feature of [{name: 'prefers-contrast', value: 'more'}, {name: 'forced-colors', value: 'active'},
                         {name: 'prefers-contrast', value: 'no-preference'}]) {
    test(`${feature.name}: ${feature.value}`, async (t) => {
      const page = await newPage(t);
      // The driver's own call knows neither feature; the browser's protocol does.
      const session = await page.createCDPSession();
      await session.send('Emulation.setEmulatedMedia', {features: [feature]});
      await page.goto(`file://${h.dist}/optikbank.html`);
      await waitForFrames(page);
      const expected = feature.value === 'no-preference' ? reference.first : reference['key-c'];
      assert.equal(h.difference(h.readPng(await page.screenshot({type: 'png'})), expected), 'equal');
    });
  }
});

// The frame the page shows, 1:1, and the toggle's state.
const shownFrame = (page) => page.evaluate(() => ({
  rgba: Array.from(optikPage.pageCanvas.getContext('2d').getImageData(0, 0, 800, 600).data),
  pressed: document.querySelector('.optik-contrast').getAttribute('aria-pressed'),
}));

describe('the contrast toggle', () => {
  test('beside the language menu, "Kontrast" turns the contrast mode on and off as the key c does', async (t) => {
    const page = await newPage(t);
    await page.goto(`file://${h.dist}/optikbank.html`);
    await waitForFrames(page);
    const toggle = await page.evaluate(() => {
      const box = (e) => e.getBoundingClientRect();
      const shown = document.querySelector('.optik-contrast');
      return {name: shown.getAttribute('aria-label'), pressed: shown.getAttribute('aria-pressed'),
              besideMenu: Math.abs(box(shown).top - box(document.querySelector('.optik-language-button')).top) < 1 &&
                          box(shown).right < box(document.querySelector('.optik-language-button')).left};
    });
    assert.deepEqual(toggle, {name: 'Kontrast', pressed: 'false', besideMenu: true});
    let before = +(await page.evaluate(() => document.querySelector('canvas').dataset.frames));
    await page.focus('.optik-contrast');
    for (const [pressed, expected] of [['true', reference['key-c']], ['false', reference.first]]) {
      await page.keyboard.press('Enter');
      await waitForFrames(page, before + 1);
      await page.waitForFunction((p) => document.querySelector('.optik-contrast').getAttribute('aria-pressed') === p,
                                 {timeout: h.patience}, pressed);
      const shown = await shownFrame(page);
      assert.equal(h.difference(h.fromRgba(800, 600, shown.rgba), expected), 'equal', `pressed ${pressed}`);
      before = +(await page.evaluate(() => document.querySelector('canvas').dataset.frames));
    }
    // The key c itself: the toggle follows the mode.
    await page.keyboard.press('c');
    await page.waitForFunction(() => document.querySelector('.optik-contrast').getAttribute('aria-pressed') === 'true',
                               {timeout: h.patience});
    assert.equal(h.difference(h.fromRgba(800, 600, (await shownFrame(page)).rgba), reference['key-c']), 'equal');
  });
});

// The frame the page shows, once it is the expected one (or the patience is out).
async function waitForShown(page, expected) {
  const deadline = performance.now() + h.patience;
  for (;;) {
    const shown = await shownFrame(page);
    const picture = h.fromRgba(800, 600, shown.rgba);
    if (h.samePicture(picture, expected) || performance.now() > deadline) return picture;
  }
}

// The magnifier's toggle, and how it stands beside the contrast toggle.
const magnifierToggle = (page) => page.evaluate(() => {
  const box = (e) => e.getBoundingClientRect();
  const shown = document.querySelector('.optik-magnifier');
  const contrast = document.querySelector('.optik-contrast');
  return shown && {name: shown.getAttribute('aria-label'), pressed: shown.getAttribute('aria-pressed'),
                   besideContrast: Math.abs(box(shown).top - box(contrast).top) < 1 &&
                                   Math.abs(box(contrast).left - box(shown).right - 6) < 1,
                   afterContrast: !!(contrast.compareDocumentPosition(shown) & Node.DOCUMENT_POSITION_FOLLOWING)};
});

describe('the magnifier toggle', () => {
  // The drag of MagnifierDrag.h, at page pixels (the picture is 1:1 at the viewport's corner).
  async function dragInsideTheFocalLength(page) {
    await page.mouse.move(100, 120);
    await page.mouse.down();
    for (let i = 1; i <= 8; ++i) await page.mouse.move(100 + 240 * i / 8, 120);
    await page.mouse.up();
  }

  test('beside "Kontrast", "Lupe" turns the magnifier mode on and off as the key m does; a new page forgets it', async (t) => {
    const page = await newPage(t);
    await page.goto(`file://${h.dist}/optikbank.html`);
    await waitForFrames(page);
    assert.deepEqual(await magnifierToggle(page), {name: 'Lupe', pressed: 'false', besideContrast: true, afterContrast: true});
    await page.focus('.optik-magnifier');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('.optik-magnifier').getAttribute('aria-pressed') === 'true',
                               {timeout: h.patience});
    assert.equal(h.difference(await waitForShown(page, reference['key-m']), reference['key-m']), 'equal', 'on');
    assert.equal((await shownFrame(page)).pressed, 'false', 'the contrast toggle stays as it was');
    await dragInsideTheFocalLength(page);
    assert.equal(h.difference(await waitForShown(page, reference['magnifier-drag']), reference['magnifier-drag']), 'equal',
                 'the object inside the focal length');
    await page.$eval('.optik-magnifier', (b) => b.click());
    await page.waitForFunction(() => document.querySelector('.optik-magnifier').getAttribute('aria-pressed') === 'false',
                               {timeout: h.patience});
    assert.equal(h.difference(await waitForShown(page, reference['magnifier-drag-off']), reference['magnifier-drag-off']),
                 'equal', 'off again: the object where the limits allow');
    // The key m itself: the toggle follows the mode.
    await page.keyboard.press('m');
    await page.waitForFunction(() => document.querySelector('.optik-magnifier').getAttribute('aria-pressed') === 'true',
                               {timeout: h.patience});
    // Not remembered: the page loaded anew starts without it, at the start position.
    await page.reload();
    await waitForFrames(page);
    assert.equal((await magnifierToggle(page)).pressed, 'false', 'forgotten on reload');
    assert.equal(h.difference(h.fromRgba(800, 600, (await shownFrame(page)).rgba), reference.first), 'equal');
  });

  test('named in the page\'s language', async (t) => {
    const page = await newPage(t);
    await page.goto(`file://${h.dist}/optikbank.html?lang=en`);
    await waitForFrames(page);
    assert.equal((await magnifierToggle(page)).name, 'Magnifying glass');
  });
});

describe('printing', () => {
  for (const [landscape, contrastBefore] of [[false, false], [true, false], [false, true]]) {
    test(`on A4 ${landscape ? 'landscape' : 'portrait'}${contrastBefore ? ', in the contrast mode already' : ''}: one sheet, the bench in the contrast mode, the values, the worksheet as text`, async (t) => {
      const page = await newPage(t, {width: 1366, height: 768});
      await page.goto(`file://${h.dist}/optikbank.html`);
      await waitForFrames(page);
      if (contrastBefore) {
        await page.keyboard.press('c');
        await waitForFrames(page, 2);
      }
      const shown = await shownFrame(page);
      await page.evaluate(() => {
        window.printEvents = [];
        for (const type of ['beforeprint', 'afterprint']) addEventListener(type, () => printEvents.push(type));
      });
      const pdf = Buffer.from(await page.pdf({format: 'A4', landscape, printBackground: true}));
      assert.deepEqual(await page.evaluate(() => printEvents), ['beforeprint', 'afterprint'], 'the print is announced');
      const sheets = pdf.toString('latin1').match(/\/Type\s*\/Page(?!s)/g) ?? [];
      assert.equal(sheets.length, 1, 'one sheet');
      // The picture goes into the PDF as the bench's rows of the page, not the window's canvas.
      const images = [...pdf.toString('latin1').matchAll(/\/Subtype\s*\/Image[^]*?\/Width (\d+)[^]*?\/Height (\d+)/g)]
        .map((m) => `${m[1]} x ${m[2]}`);
      assert.deepEqual(images, ['800 x 300'], 'one image: the bench');
      // After the print the picture is in the mode it was in before.
      const after = await shownFrame(page);
      assert.equal(after.pressed, contrastBefore ? 'true' : 'false');
      assert.equal(h.difference(h.fromRgba(800, 600, after.rgba), h.fromRgba(800, 600, shown.rgba)), 'equal', 'the mode as before');
      // The printed layout on the sheet's content box (A4 less 12 mm margins), in CSS pixels.
      const mm = 96 / 25.4;
      const [sheetW, sheetH] = landscape ? [297, 210] : [210, 297];
      await page.setViewport({width: Math.floor((sheetW - 24) * mm), height: Math.floor((sheetH - 24) * mm)});
      await page.emulateMediaType('print');
      await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
      const printed = await page.evaluate(() => {
        const box = (e) => { const r = e.getBoundingClientRect(); return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height}; };
        const shown = (selector) => Array.from(document.querySelectorAll(selector)).some((e) => getComputedStyle(e).display !== 'none');
        const sheet = document.querySelector('.optik-print-text');
        const values = document.querySelector('.optik-print-values');
        const picture = document.querySelector('.optik-print');
        return {picture: box(picture), text: box(sheet), words: sheet.textContent, values: box(values), said: values.textContent,
                rooms: document.querySelectorAll('.optik-print-text p.optik-room').length,
                bars: shown('canvas.optik-picture'), control: shown('.optik-fullscreen, .optik-language, .optik-contrast'),
                background: getComputedStyle(document.body).backgroundColor,
                rgba: Array.from(picture.getContext('2d').getImageData(0, 0, picture.width, picture.height).data)};
      });
      await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
      const viewH = Math.floor((sheetH - 24) * mm);
      assert.equal(printed.bars, false, 'the window\'s canvas with its bars is not printed');
      assert.equal(printed.control, false);
      assert.equal(printed.background, 'rgb(255, 255, 255)');
      assert.ok(Math.abs(printed.picture.width / printed.picture.height - 8 / 3) < 0.01, 'the bench, 8:3');
      assert.ok(printed.picture.width > 400, `the picture ${printed.picture.width} wide`);
      assert.ok(printed.values.top >= printed.picture.bottom && printed.text.top >= printed.values.bottom &&
                printed.text.bottom <= viewH, `values and worksheet below the picture, on the sheet (${printed.text.bottom} of ${viewH})`);
      assert.equal(printed.said, 'Gegenstandsweite g 75 mm, Bildweite b 50 mm, Gegenstandsgröße G 25 mm, Bildgröße B 16,8 mm, Brennweite f 30 mm');
      assert.match(printed.words, /Aufgabe 1:/);
      assert.equal(printed.rooms, 9, 'room after each of the nine items');
      // The bench in the contrast mode, cut above the panel's captions: no button is printed.
      const bench = (whole) => ({width: 800, height: 300, rgb: whole.rgb.subarray(0, 800 * 300 * 3)});
      assert.equal(h.difference(h.fromRgba(800, 300, printed.rgba), bench(reference['key-c'])), 'equal', 'the contrast bench');
      assert.notEqual(h.difference(h.fromRgba(800, 300, printed.rgba), bench(reference.first)), 'equal');
      // Its screenshot as printed: the bench and the values, nothing of the panel.
      const sheet = h.readPng(await page.screenshot({type: 'png'}));
      t.diagnostic(`sheet ${sheet.width} x ${sheet.height}`);
    });
  }
});

describe('printing after the end', () => {
  test('after "Ende" the print still has the last bench, in the mode it was shown in', async (t) => {
    const page = await newPage(t);
    await page.goto(`file://${h.dist}/optikbank.html`);
    await waitForFrames(page);
    await page.keyboard.press('e');
    await page.waitForSelector('.optik-ending', {timeout: h.patience});
    await page.emulateMediaType('print');
    const rgba = await page.evaluate(() => {
      window.dispatchEvent(new Event('beforeprint'));
      const picture = document.querySelector('.optik-print');
      return Array.from(picture.getContext('2d').getImageData(0, 0, picture.width, picture.height).data);
    });
    const bench = {width: 800, height: 300, rgb: reference.first.rgb.subarray(0, 800 * 300 * 3)};
    assert.equal(h.difference(h.fromRgba(800, 300, rgba), bench), 'equal');
  });
});

// --- the page's own controls' focus outline ------------------------------------------------------

// Relative luminance of an sRGB pixel and the contrast ratio of two.
const luminance = (p) => {
  const lin = (v) => { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
};
const contrastRatio = (a, b) => {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
};
const pixelAt = (shot, x, y) => Array.from(shot.rgb.subarray((y * shot.width + x) * 3, (y * shot.width + x) * 3 + 3));

// Along rays out of the control's border every 2 pixels, the best contrast of the outline's
// pixels (6 pixels out) against what lies behind each of them; the worst ray.
function worstOutline(focused, behind, box) {
  let worst = Infinity;
  const rays = [];
  for (let x = box.left; x < box.right; x += 2) rays.push([x, box.top - 1, 0, -1], [x, box.bottom, 0, 1]);
  for (let y = box.top; y < box.bottom; y += 2) rays.push([box.left - 1, y, -1, 0], [box.right, y, 1, 0]);
  for (const [x0, y0, dx, dy] of rays) {
    let best = 0;
    for (let k = 0; k < 6; ++k) {
      const x = x0 + dx * k, y = y0 + dy * k;
      if (x < 0 || y < 0 || x >= focused.width || y >= focused.height) continue;
      best = Math.max(best, contrastRatio(pixelAt(focused, x, y), pixelAt(behind, x, y)));
    }
    if (best > 0) worst = Math.min(worst, best);
  }
  return worst;
}

describe('focus outline', () => {
  // At 800 x 600 the controls lie over the picture's light bench; at 1366 x 768 beside it, on
  // the dark letterbox.
  for (const [width, height] of [[800, 600], [1366, 768]]) {
    for (const selector of ['.optik-fullscreen', '.optik-language-button', '.optik-contrast']) {
      test(`${selector} at ${width} x ${height}: at least 3:1 against what lies behind it`, async (t) => {
        const page = await newPage(t, {width, height});
        await page.goto(`file://${h.dist}/optikbank.html`);
        await waitForFrames(page);
        const controls = '.optik-fullscreen, .optik-language-button, .optik-contrast';
        await page.evaluate((all) => document.querySelectorAll(all).forEach((e) => { e.style.visibility = 'hidden'; }), controls);
        const behind = h.readPng(await page.screenshot({type: 'png'}));
        await page.evaluate((all) => document.querySelectorAll(all).forEach((e) => { e.style.visibility = ''; }), controls);
        await page.focus('button[aria-label="Ende"]');
        for (let k = 0; k < 12 && !(await page.evaluate((s) => document.activeElement.matches(s), selector)); ++k)
          await page.keyboard.press('Tab');
        assert.ok(await page.evaluate((s) => document.activeElement.matches(s + ':focus-visible'), selector), 'reached by Tab');
        await page.waitForFunction((s) => getComputedStyle(document.querySelector(s)).opacity === '1',
                                   {timeout: h.patience}, selector);
        const box = await page.evaluate((s) => {
          const r = document.querySelector(s).getBoundingClientRect();
          return {left: Math.round(r.left), top: Math.round(r.top), right: Math.round(r.right), bottom: Math.round(r.bottom)};
        }, selector);
        const focused = h.readPng(await page.screenshot({type: 'png'}));
        const worst = worstOutline(focused, behind, box);
        t.diagnostic(`worst ${worst.toFixed(2)}:1`);
        assert.ok(worst >= 3, `the outline stands ${worst.toFixed(2)}:1 against what lies behind it`);
      });
    }
  }
});
