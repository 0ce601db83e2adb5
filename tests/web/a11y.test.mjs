// The page for screen readers and the keyboard, in Chromium over the DevTools protocol, for the
// single page and the site: axe-core's WCAG 2.0/2.1/2.2 A and AA and best-practice rules on
// the first frame, after a change and on the ending notice; what the accessibility tree holds
// (the nine buttons, the status after a change, the worksheet); a walk with the keyboard alone.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import puppeteer from 'puppeteer-core';

import * as h from './harness.mjs';

h.requireOutputs();
const reference = h.loadReferences();
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

const names = h.controlNames;
const startStatus = 'Gegenstandsweite g 75 mm, Bildweite b 50 mm, Gegenstandsgröße G 25 mm, ' +
  'Bildgröße B 16,8 mm, Brennweite f 30 mm';

let browser;
let server;

before(async () => {
  server = await h.serve(join(h.dist, 'site'));
  browser = await puppeteer.launch({
    executablePath: process.env.OPTIK_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: h.chromiumArguments(h.freshProfile('chromium-a11y')),
    defaultViewport: null,
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const frames = (page) => page.evaluate(() => +(document.querySelector('canvas')?.dataset.frames ?? 0));

async function waitForFrames(page, count) {
  await page.waitForFunction((n) => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= n,
                             {timeout: h.patience, polling: 'mutation'}, count);
}

async function openProgram(t, url) {
  const context = await browser.createBrowserContext();
  t.after(() => context.close());
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
  await page.goto(url);
  await waitForFrames(page, 1);
  const session = await page.createCDPSession();
  return {page, session, problems};
}

async function axeViolations(session) {
  await session.send('Runtime.evaluate', {expression: axeSource});
  const {result, exceptionDetails} = await session.send('Runtime.evaluate', {
    expression: `axe.run(document, {runOnly: {type: 'tag', values: ${JSON.stringify(axeTags)}}})
      .then((r) => JSON.stringify(r.violations.map((v) => ({id: v.id, nodes: v.nodes.map((n) => n.target.join(' '))}))))`,
    awaitPromise: true,
  });
  assert.equal(exceptionDetails, undefined, 'axe ran');
  return JSON.parse(result.value);
}

// The nodes a screen reader reads: not ignored, with role and name.
async function readNodes(session) {
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored).map((n) => ({role: n.role?.value, name: n.name?.value ?? ''}));
}

const statusText = (page) => page.$eval('[role=status]', (e) => e.textContent);

async function key(session, code, {shift = false} = {}) {
  const keys = {Tab: [9, ''], Enter: [13, '\r'], Space: [32, ' ']};
  const [windowsVirtualKeyCode, text] = keys[code];
  const modifiers = shift ? 8 : 0;
  const base = {windowsVirtualKeyCode, code, key: code === 'Space' ? ' ' : code, modifiers};
  await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...base});
  if (text) await session.send('Input.dispatchKeyEvent', {type: 'char', text, ...base});
  await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...base});
}

const focusedName = (page) => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.tagName);
const programFocus = (page) => page.evaluate(() => Module._optik_focus());

async function canvasPicture(page) {
  const rgba = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
  });
  return h.fromRgba(h.pageW, h.pageH, rgba);
}

for (const output of h.outputs(() => server.origin)) {
  describe(output.name, () => {
    test('axe finds no violation on the first frame, after a change and on the ending notice', async (t) => {
      const {page, session, problems} = await openProgram(t, output.url());
      assert.deepEqual(await axeViolations(session), [], 'first frame');
      await page.keyboard.press('g');
      await page.waitForFunction(() => /G 25,5 mm/.test(document.querySelector('[role=status]').textContent),
                                 {timeout: h.patience});
      assert.deepEqual(await axeViolations(session), [], 'after the key g');
      await page.keyboard.press('e');
      await page.waitForSelector('.optik-ending', {timeout: h.patience});
      assert.deepEqual(await axeViolations(session), [], 'ending notice');
      assert.deepEqual(problems, []);
    });

    test('the accessibility tree holds the nine buttons, the values and the worksheet', async (t) => {
      const {page, session} = await openProgram(t, output.url());
      const nodes = await readNodes(session);
      const buttons = nodes.filter((n) => n.role === 'button').map((n) => n.name);
      assert.deepEqual(buttons.slice(0, 9), names);
      assert.ok(nodes.some((n) => n.role === 'main'), 'a main landmark');
      assert.ok(nodes.some((n) => n.role === 'heading' && n.name === 'Abbildung mit Linsen'), 'the heading');
      const texts = nodes.map((n) => n.name).join('\n');
      for (const line of ['Aufgabe 1:', 'Aufgabe 2: Bringe den Gegenstand zunächst in die Startposition.',
        'c) Wie heißen die drei Strahlen, die du in der Startposition links von der Linse siehst?',
        'Abbildung mit Sammellinsen'])
        assert.ok(texts.includes(line), line);
      await page.waitForFunction((s) => document.querySelector('[role=status]').textContent === s,
                                 {timeout: h.patience}, startStatus);

      await page.keyboard.press('g');
      await page.waitForFunction(() => /G 25,5 mm/.test(document.querySelector('[role=status]').textContent),
                                 {timeout: h.patience});
      let status = (await readNodes(session)).find((n) => n.role === 'status');
      assert.ok(status, 'a status node');
      assert.match(await statusText(page), /Gegenstandsgröße G 25,5 mm/);

      // A press through the accessible layer, as a screen reader's activation gives it.
      await page.$eval('button[aria-label="Gegenstand nach rechts"]', (b) => b.click());
      await page.waitForFunction(() => /Gegenstandsweite g 74 mm/.test(document.querySelector('[role=status]').textContent),
                                 {timeout: h.patience});
      status = (await readNodes(session)).find((n) => n.role === 'status');
      assert.ok(status);
      // A control at its limit says so.
      await page.$eval('button[aria-label="Startposition"]', (b) => b.click());
      await page.waitForFunction((s) => document.querySelector('[role=status]').textContent === s,
                                 {timeout: h.patience}, startStatus);
      for (let i = 0; i < 40; ++i) await page.keyboard.press('k');  // G 100 down to 60 px
      await page.waitForFunction(() => /G 15 mm/.test(document.querySelector('[role=status]').textContent),
                                 {timeout: h.patience});
      for (let i = 0; i < 8; ++i)
        await page.$eval('button[aria-label="Gegenstand kleiner"]', (b) => b.click());
      await page.waitForFunction(() => document.querySelector('button[aria-label="Gegenstand kleiner"]')
        .getAttribute('aria-disabled') === 'true', {timeout: h.patience});
    });

    test('the keyboard alone reaches every control in order, acts with Enter and leaves the page', async (t) => {
      const {page, session} = await openProgram(t, output.url());
      assert.equal(h.difference(await canvasPicture(page), reference.first), 'equal', 'no ring before Tab');
      await key(session, 'Tab');
      await page.waitForFunction(() => Module._optik_focus() >= 0, {timeout: h.patience});
      await waitForFrames(page, 2);
      assert.equal(await focusedName(page), names[0]);
      assert.equal(h.difference(await canvasPicture(page), reference.tab), 'equal', 'the ring on "Info"');
      await key(session, 'Tab');
      await key(session, 'Tab');
      assert.equal(await focusedName(page), names[2]);
      const before = await frames(page);
      await key(session, 'Enter');
      await page.waitForFunction(() => /Gegenstandsweite g 74 mm/.test(document.querySelector('[role=status]').textContent),
                                 {timeout: h.patience});
      await waitForFrames(page, before + 1);
      assert.equal(h.difference(await canvasPicture(page), reference['tab-to-right-enter']), 'equal',
                   'Enter on "->" with the ring there');
      await key(session, 'Tab', {shift: true});
      assert.equal(await focusedName(page), names[1]);
      const visited = [];
      for (let i = 2; i < names.length; ++i) {
        await key(session, 'Tab');
        visited.push(await focusedName(page));
      }
      assert.deepEqual(visited, names.slice(2));
      await page.waitForFunction(() => Module._optik_focus() === 6, {timeout: h.patience});  // Ende
      await key(session, 'Tab');
      assert.ok(!names.includes(await focusedName(page)), 'Tab leaves the last button');
      await page.waitForFunction(() => Module._optik_focus() === -1, {timeout: h.patience});
    });
  });
}
