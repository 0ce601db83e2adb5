// Clicks at the edges of the panel's buttons on a picture scaled between whole multiples, in
// Chromium, with the mouse where a real one is: on whole device pixels, that is on a device
// pixel's top left corner. A press maps through the centre of the device pixel under the
// pointer (platform/common/PictureFit.h), so the clicks go to the columns where a pixel's
// corner and its centre lie on different page pixels, one on the button and one off it: there
// a mapping of the corner does the opposite of what the pixel under the pointer shows.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';


import * as h from './harness.mjs';

h.requireOutputs();
const reference = h.loadReferences();

// The buttons whose action shows in the picture from the start position, with their clickable
// columns left + 1 .. left + width - 1 and the rows 321 .. 339 shared by all.
const buttons = [
  {name: 'Gegenstand <-', left: 174, width: 20}, {name: 'Gegenstand ->', left: 199, width: 20},
  {name: 'kleiner', left: 224, width: 18}, {name: 'größer', left: 247, width: 18},
  {name: 'Brennweite <-', left: 640, width: 20}, {name: 'Brennweite ->', left: 665, width: 20},
  {name: 'Ende', left: 740, width: 50},
];
const row = 330;
const hitBy = (x) => buttons.find((b) => b.left < x && x < b.left + b.width);

// The page pixel at a real position along one axis of the picture (start, length in device
// pixels), or -1 off it.
function pageAt(position, start, length, pageLength) {
  const p = Math.floor((position - start) * pageLength / length);
  return p >= 0 && p < pageLength ? p : -1;
}

// The device columns where the pixel's corner and its centre press differently: each with
// the button the centre's page pixel says (or none) and the one the corner's would.
function edgeColumns(picture) {
  const columns = [];
  for (let d = picture.x; d < picture.x + picture.width; ++d) {
    const corner = pageAt(d, picture.x, picture.width, h.pageW);
    const centre = pageAt(d + 0.5, picture.x, picture.width, h.pageW);
    if (hitBy(corner) === hitBy(centre)) continue;
    columns.push({device: d, corner, centre, acts: hitBy(centre), wrong: hitBy(corner)});
  }
  return columns;
}

// A device row whose corner and centre both lie on the page row.
function deviceRow(picture) {
  for (let d = picture.y; d < picture.y + picture.height; ++d) {
    if (pageAt(d, picture.y, picture.height, h.pageH) === row &&
        pageAt(d + 0.5, picture.y, picture.height, h.pageH) === row) return d;
  }
  throw new Error('no device row on the page row');
}

let browser;

before(async () => {
  browser = await h.launchChromium('chromium');
});

after(async () => {
  await browser?.close();
});

const frames = (page) => page.evaluate(() => +(document.querySelector('canvas')?.dataset.frames ?? 0));

// The page as the program last presented it.
async function canvasPicture(page) {
  const rgba = await page.evaluate(() => {
    const canvas = optikPage.pageCanvas;
    return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
  });
  return h.fromRgba(h.pageW, h.pageH, rgba);
}

// Whether one click at device pixel (x, y) acted, from the start position: the key g after it
// brings a frame either way, which is the key g's alone when the click did nothing; "Ende"
// acting shows the ending notice instead.
async function clickActs(page, x, y, ratio) {
  await page.reload();
  await page.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1,
                             {timeout: h.patience, polling: 'mutation'});
  // Where a mouse on whole device pixels reports itself, in CSS pixels.
  await page.mouse.click(x / ratio, y / ratio);
  await page.keyboard.press('g');
  await page.waitForFunction(() => document.querySelector('.optik-ending') !== null ||
                                   +document.querySelector('canvas').dataset.frames >= 2,
                             {timeout: h.patience, polling: 'mutation'});
  if (await page.$('.optik-ending')) return 'Ende';
  return h.difference(await canvasPicture(page), reference['key-g']) === 'equal' ? 'nothing' : 'acted';
}

// A school laptop's picture at 1.28 x and 1.35 x, and one at a device pixel ratio of 1.25
// (Windows at 125 %): the picture's width in device pixels says the scale.
const cases = [
  {name: '1.28 x', width: 1200, height: 768, ratio: 1, pictureWidth: 1024},
  {name: '1.35 x', width: 1200, height: 810, ratio: 1, pictureWidth: 1080},
  {name: 'a device pixel ratio of 1.25', width: 960, height: 600, ratio: 1.25, pictureWidth: 1000},
];

describe('clicks at the edges of the panel buttons', () => {
  for (const c of cases) {
    test(`at ${c.name} act exactly as the page pixel under the device pixel's centre says`, async (t) => {
      const context = await browser.createBrowserContext();
      t.after(() => context.close());
      const page = await context.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      await page.setViewport({width: c.width, height: c.height, deviceScaleFactor: c.ratio});
      await page.goto(`file://${h.dist}/optikbank.html`);
      await page.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1,
                                 {timeout: h.patience, polling: 'mutation'});
      const picture = await page.evaluate(() => optikPage.picture);
      assert.equal(picture.width, c.pictureWidth, 'the picture at the scale of the case');
      const y = deviceRow(picture);
      const columns = edgeColumns(picture);
      // Every button's two edges give such a column unless its edge falls on a device pixel's
      // corner or right of its centre.
      assert.ok(columns.length >= 5, `${columns.length} columns where a corner and a centre press differently`);
      const wrong = [];
      for (const column of columns) {
        const expected = column.acts ? (column.acts.name === 'Ende' ? 'Ende' : 'acted') : 'nothing';
        const got = await clickActs(page, column.device, y, c.ratio);
        if (got !== expected) {
          wrong.push(`device column ${column.device} (corner on page column ${column.corner}, centre on ` +
                     `${column.centre}): ${got} instead of ${expected}` +
                     (column.acts ? ` on ${column.acts.name}` : ` beside ${column.wrong.name}`));
        }
      }
      console.log(`${c.name}: ${columns.length - wrong.length} of ${columns.length} edge clicks right`);
      assert.deepEqual(wrong, [], `edge clicks that act wrongly at ${c.name}`);
      assert.deepEqual(problems, []);
    });
  }
});
