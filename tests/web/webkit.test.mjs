// End to end in WebKit (WebKitGTK's MiniBrowser, the engine family of Safari), driven over
// WebDriver by Debian's WebKitWebDriver on a private X server: for the single page from file://
// and the site from a loopback server, the first frame, a key and a touch tap, each compared
// pixel for pixel with the headless render; a page in Turkish by ?lang=tr.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as h from './harness.mjs';
import {WebDriverSession} from './webdriver.mjs';

h.requireOutputs();
const reference = h.loadReferences(['tr']);

const miniBrowser = process.env.OPTIK_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const children = [];
let server;
let driver;

// Waits for check() to give a true value, polling every 100 ms up to the patience.
async function until(check, what) {
  const deadline = Date.now() + h.patience;
  for (;;) {
    const value = await check().catch(() => false);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

const framesShown = (browser) => browser.run("return +(document.querySelector('canvas')?.dataset.frames ?? 0)");

// What the page shows, for a message when no frame comes.
function pageState(browser) {
  return browser.run(`const start = document.getElementById('optik-start');
    return JSON.stringify({ready: document.readyState, url: location.href,
                           start: start ? {cause: start.dataset.cause ?? null, text: start.textContent.slice(0, 160)} : null})`)
    .catch((error) => `no answer: ${error.message}`);
}

// Opens the url and waits for the first frame. A fresh MiniBrowser under Xvfb has been seen, once
// in many runs, to sit on the loading message of a page it then shows at once when told to
// load it again; that case is said and retried once. A page that reports a failure fails here.
async function openPage(browser, url) {
  for (let attempt = 1; ; ++attempt) {
    await browser.navigate(url);
    try {
      return await until(async () => (await framesShown(browser)) >= 1, 'the first frame');
    } catch (error) {
      const state = await pageState(browser);
      const failed = typeof state === 'string' && /"cause":"[a-z]/.test(state);
      if (attempt === 2 || failed) throw new Error(`${error.message}: ${state}`);
      console.log(`# no first frame from ${url} within ${h.patience} ms (${state}); loading it again`);
    }
  }
}

function startChild(command, args, env) {
  const child = spawn(command, args, {env: {...process.env, ...env}, stdio: ['ignore', 'pipe', 'pipe']});
  children.push(child);
  return child;
}

// A private X server on the first free display; resolves to its name.
function startDisplay() {
  const xvfb = startChild('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp']);
  return new Promise((resolve, reject) => {
    let output = '';
    xvfb.stdout.on('data', (data) => {
      output += data;
      if (output.includes('\n')) resolve(`:${output.trim()}`);
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
}

function freePort() {
  return new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

before(async () => {
  server = await h.serve(join(h.dist, 'site'));
  const display = await startDisplay();
  const port = await freePort();
  startChild('WebKitWebDriver', [`--port=${port}`], {DISPLAY: display});
  driver = `http://127.0.0.1:${port}`;
  await until(async () => (await fetch(`${driver}/status`)).ok, 'WebKitWebDriver');
});

after(async () => {
  for (const child of children.reverse()) child.kill();
  await server?.close();
});

const outputs = h.outputs(() => server.origin);

for (const output of outputs) {
  describe(output.name, () => {
    test('first frame, the key g and a tap on "->" as headless', async (t) => {
      const browser = await WebDriverSession.start(driver, {
        'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']},
      });
      t.after(() => browser.end());
      // The picture fills what the browser's own bars leave of the window: a factor between
      // 1 and 2, held to the sharp scaling rule.
      await browser.setWindow(1000, 800);
      const frames = () => framesShown(browser);
      const picture = () => browser.run('return optikPage.picture');
      const canvasScreenshot = async () => h.readPng(await browser.elementScreenshot(await browser.find('canvas')));
      const sharp = async (expected) => h.sharpness(await canvasScreenshot(), expected, await picture());
      const open = () => openPage(browser, output.url());

      await open();
      const fit = await picture();
      const view = await canvasScreenshot();
      assert.ok(fit.width > h.pageW && fit.width % h.pageW !== 0, `a factor between whole ones: ${fit.width} wide`);
      assert.ok(fit.width === view.width || fit.height === view.height || fit.y + fit.height < view.height - 40,
                'the picture fills the viewport (less the control\'s strip)');
      assert.equal(await sharp(reference.first), 'sharp', 'first frame');
      await browser.pressKey('g');
      await until(async () => (await frames()) >= 2, 'the frame after the key g');
      assert.equal(await sharp(reference['key-g']), 'sharp', 'after the key g');
      await open();
      // The tap's offset is from the canvas's centre, in CSS pixels (one a device pixel here).
      const at = (v, offset, length, page) => Math.floor(offset + (v + 0.5) * length / page);
      await browser.press(await browser.find('canvas'), at(209, fit.x, fit.width, h.pageW) - Math.floor(view.width / 2),
                          at(330, fit.y, fit.height, h.pageH) - Math.floor(view.height / 2), 'touch');
      await until(async () => (await frames()) >= 2, 'the frame after the tap');
      assert.equal(await sharp(reference['tap-right']), 'sharp', 'after a tap on "->"');
    });
  });
}

test('?lang=tr: the first frame is the headless Turkish one', async (t) => {
  const browser = await WebDriverSession.start(driver, {
    'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']},
  });
  t.after(() => browser.end());
  await browser.setWindow(1000, 800);
  await openPage(browser, `${server.origin}/index.html?lang=tr`);
  const shown = h.readPng(await browser.elementScreenshot(await browser.find('canvas')));
  assert.equal(h.sharpness(shown, reference['first-tr'], await browser.run('return optikPage.picture')), 'sharp');
  assert.equal(await browser.run('return document.documentElement.lang'), 'tr');
});

// The keyboard alone, on the single page: Tab through the panel's buttons, Enter, Tab out past
// the last. (Shift+Tab as WebKitWebDriver sends it moves no focus in MiniBrowser; Chromium and
// Firefox walk back with it.)
test('the keyboard alone reaches the controls, acts with Enter and leaves the page', async (t) => {
  const browser = await WebDriverSession.start(driver, {
    'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']},
  });
  t.after(() => browser.end());
  await browser.setWindow(1000, 800);
  await openPage(browser, outputs[0].url());
  const focused = () => browser.run("return document.activeElement.getAttribute('aria-label') || document.activeElement.tagName");
  const [tab, enter] = ['\uE004', '\uE007'];
  await browser.chord(tab);
  assert.equal(await focused(), h.controlNames[0]);
  await browser.chord(tab);
  await browser.chord(tab);
  assert.equal(await focused(), h.controlNames[2]);
  await browser.chord(enter);
  await until(async () => /g 74 mm/.test(await browser.run("return document.querySelector('[role=status]').textContent")),
              'the status after Enter');
  // The picture fills the window between whole multiples: held to the sharp scaling rule.
  const shown = h.readPng(await browser.elementScreenshot(await browser.find('canvas')));
  assert.equal(h.sharpness(shown, reference['tab-to-right-enter'], await browser.run('return optikPage.picture')),
               'sharp', 'the ring and the step');
  for (let i = 3; i < h.controlNames.length; ++i) await browser.chord(tab);
  assert.equal(await focused(), 'Ende');
  await browser.chord(tab);
  assert.ok(!h.controlNames.includes(await focused()), 'Tab leaves the last button');
});
