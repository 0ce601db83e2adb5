// End to end in Firefox (Debian's firefox-esr), driven over WebDriver BiDi: for the single page
// from file:// and the site from a loopback server, the first frame, a key and a touch tap,
// each compared pixel for pixel with the headless render; a mouse drag of the object; a page
// in Arabic by ?lang=ar; the site in a frame sandboxed to scripts, and with a program changed on
// its way.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import puppeteer from 'puppeteer-core';

import * as h from './harness.mjs';

h.requireOutputs();
const reference = h.loadReferences(['ar']);

let browser;
let server;

before(async () => {
  server = await h.serve(join(h.dist, 'site'));
  browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.OPTIK_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    defaultViewport: null,
    userDataDir: h.freshProfile('firefox'),
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const frames = (page) => page.evaluate(() => +(document.querySelector('canvas')?.dataset.frames ?? 0));

async function waitForFrames(page, count) {
  await page.waitForFunction((n) => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= n,
                             {timeout: h.patience, polling: 100}, count);
}

async function expectShown(page, expected, what) {
  const shown = h.readPng(await page.screenshot({type: 'png'}));
  assert.equal(h.difference(shown, expected), 'equal', what);
}

const outputs = h.outputs(() => server.origin);

for (const output of outputs) {
  describe(output.name, () => {
    test('first frame, the key g and a tap on "->" as headless', async (t) => {
      const page = await browser.newPage();
      t.after(() => page.close());
      await page.setViewport({width: h.pageW, height: h.pageH, deviceScaleFactor: 1, hasTouch: true});
      await page.goto(output.url());
      await waitForFrames(page, 1);
      await expectShown(page, reference.first, 'first frame');
      await page.keyboard.press('g');
      await waitForFrames(page, 2);
      await expectShown(page, reference['key-g'], 'after the key g');
      await page.reload();
      await waitForFrames(page, 1);
      const before = await frames(page);
      await page.touchscreen.tap(209, 330);
      await waitForFrames(page, before + 1);
      await expectShown(page, reference['tap-right'], 'after a tap on "->"');
    });

    test('at a factor between whole ones the picture fills sharply and a click maps back', async (t) => {
      const page = await browser.newPage();
      t.after(() => page.close());
      await page.setViewport({width: 1000, height: 760, deviceScaleFactor: 1, hasTouch: true});
      await page.goto(output.url());
      await waitForFrames(page, 1);
      const fit = await page.evaluate(() => optikPage.picture);
      assert.ok(fit.width > h.pageW && fit.width % h.pageW !== 0, `a factor between whole ones: ${fit.width} wide`);
      const sharp = async (expected) => h.sharpness(h.readPng(await page.screenshot({type: 'png'})), expected, fit);
      assert.equal(await sharp(reference.first), 'sharp', 'first frame');
      const before = await frames(page);
      await page.mouse.click(fit.x + (209 + 0.5) * fit.width / h.pageW, fit.y + (330 + 0.5) * fit.height / h.pageH);
      await waitForFrames(page, before + 1);
      assert.equal(await sharp(reference['click-right']), 'sharp', 'after a click on "->"');
    });
  });
}

// The object's drag of BenchDragWays.h with a mouse: it ends on the buttons' picture.
test('a mouse drag of the object ends on the picture the buttons give', async (t) => {
  const page = await browser.newPage();
  t.after(() => page.close());
  await page.setViewport({width: h.pageW, height: h.pageH, deviceScaleFactor: 1});
  await page.goto(outputs[0].url());
  await waitForFrames(page, 1);
  await page.mouse.move(100.5, 120.5);
  await page.mouse.down();
  for (let i = 1; i <= 8; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 15));
    await page.mouse.move(100.5 + 41 * i / 8, 120.5 + 3 * i / 8);
  }
  await page.mouse.up();
  const expected = reference['drag-object'];
  const deadline = performance.now() + h.patience;
  let shown;
  do shown = h.readPng(await page.screenshot({type: 'png'}));
  while (!h.samePicture(shown, expected) && performance.now() < deadline);
  assert.equal(h.difference(shown, expected), 'equal');
});

test('?lang=ar: the first frame is the headless Arabic one, the page right to left around it', async (t) => {
  const page = await browser.newPage();
  t.after(() => page.close());
  await page.setViewport({width: h.pageW, height: h.pageH, deviceScaleFactor: 1});
  await page.goto(`${server.origin}/index.html?lang=ar`);
  await waitForFrames(page, 1);
  await expectShown(page, reference['first-ar'], 'first frame');
  assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir]), ['ar', 'rtl']);
});

// The keyboard alone, on the single page: Tab through the panel's buttons, Enter, Shift+Tab back,
// Tab out past the last.
test('the keyboard alone reaches the controls, acts with Enter and leaves the page', async (t) => {
  const page = await browser.newPage();
  t.after(() => page.close());
  await page.setViewport({width: h.pageW, height: h.pageH, deviceScaleFactor: 1});
  await page.goto(outputs[0].url());
  await waitForFrames(page, 1);
  const focused = () => page.evaluate(() => document.activeElement.getAttribute('aria-label') || document.activeElement.tagName);
  const visited = [];
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Tab');
    visited.push(await focused());
  }
  assert.deepEqual(visited, h.controlNames.slice(0, 3));
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /g 74 mm/.test(document.querySelector('[role=status]').textContent),
                             {timeout: h.patience, polling: 100});
  await expectShown(page, reference['tab-to-right-enter'], 'the ring and the step');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(), h.controlNames[1]);
  for (let i = 2; i < h.controlNames.length; ++i) await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Ende');
  await page.keyboard.press('Tab');
  assert.ok(!h.controlNames.includes(await focused()), 'Tab leaves the last button');
});

test('the site in <iframe sandbox="allow-scripts"> starts as headless', async (t) => {
  const framing = await h.serve(join(h.dist, 'site'), {'/frame.html': '<!DOCTYPE html><html lang="de"><head><meta charset="utf-8">' +
    '<title>Kurs</title></head><body style="margin:0"><iframe src="index.html" sandbox="allow-scripts" width="800" height="600" ' +
    'style="border:0;display:block" title="optikbank"></iframe></body></html>'}, null);
  t.after(() => framing.close());
  const page = await browser.newPage();
  t.after(() => page.close());
  await page.setViewport({width: h.pageW, height: h.pageH, deviceScaleFactor: 1});
  await page.goto(`${framing.origin}/frame.html`);
  const frame = await (await page.waitForSelector('iframe')).contentFrame();
  await waitForFrames(frame, 1);
  assert.equal(await frame.evaluate(() => self.origin), 'null', 'an opaque origin');
  await expectShown(page, reference.first, 'first frame');
  assert.ok(framing.requests.includes('/optikbank-program.js'), 'the program came as a script');
});

test('the site with one byte of its program changed on its way is refused as damaged', async (t) => {
  const folder = mkdtempSync(join(tmpdir(), 'optik-firefox-site-'));
  t.after(() => rmSync(folder, {recursive: true, force: true}));
  cpSync(join(h.dist, 'site'), folder, {recursive: true});
  writeFileSync(join(folder, 'optikbank.wasm'), h.alteredProgram(readFileSync(join(folder, 'optikbank.wasm'))));
  const altered = await h.serve(folder);
  t.after(() => altered.close());
  const page = await browser.newPage();
  t.after(() => page.close());
  await page.goto(`${altered.origin}/index.html`);
  await page.waitForSelector('#optik-start.optik-failed', {timeout: h.patience});
  assert.equal(await page.$eval('#optik-start', (e) => e.dataset.cause), 'damaged');
  assert.equal(await frames(page), 0, 'the changed program ran');
});
