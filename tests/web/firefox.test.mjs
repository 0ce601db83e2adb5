// End to end in Firefox (Debian's firefox-esr), driven over WebDriver BiDi: for the single page
// from file:// and the site from a loopback server, the first frame, a key and a touch tap,
// each compared pixel for pixel with the headless render.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import puppeteer from 'puppeteer-core';

import * as h from './harness.mjs';

h.requireOutputs();
const reference = h.loadReferences();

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
