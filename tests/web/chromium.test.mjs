// End to end in Chromium, driven over the DevTools protocol: the single page from file:// and
// the site from a loopback server under the strict content security policy. Every picture is
// compared, pixel for pixel, with what the program shows on the headless backend after the
// same input (web_reference), exactly at 1:1 and by the sharp scaling rule when the picture
// fills a larger viewport.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';


import * as h from './harness.mjs';

h.requireOutputs();
const reference = h.loadReferences();

// Page pixels of the panel's controls (centres) and of a point in the gap beside "->".
const objectRight = {x: 209, y: 330};
const besideObjectRight = {x: 197, y: 330};
const endButton = {x: 765, y: 330};
const infoButton = {x: 158, y: 330};

let browser;
let server;
let platform;
// A learning platform's page, from another origin, that embeds the site with and without
// fullscreen allowed.
const framePage = (allow) => '<!DOCTYPE html><html lang="de"><head><meta charset="utf-8"><title>Kurs</title></head>' +
  `<body><iframe src="${server.origin}/index.html" ${allow} width="1000" height="700"></iframe></body></html>`;

before(async () => {
  server = await h.serve(join(h.dist, 'site'));
  platform = await h.serve(h.dist, {'/frame.html': framePage('allow="fullscreen"'),
                                    '/frame-plain.html': framePage('')}, null);
  browser = await h.launchChromium('chromium');
});

after(async () => {
  await browser?.close();
  await server?.close();
  await platform?.close();
});

// --- driving one page -----------------------------------------------------------------------

const frames = (page) => page.evaluate(() => +(document.querySelector('canvas')?.dataset.frames ?? 0));

async function waitForFrames(page, count) {
  await page.waitForFunction((n) => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= n,
                             {timeout: h.patience, polling: 'mutation'}, count);
}

// A new page in a context of its own (no service worker or cache shared with other tests).
async function openProgram(t, url, {width = 800, height = 600, ratio = 1} = {}) {
  const context = await browser.createBrowserContext();
  t.after(() => context.close());
  const page = await context.newPage();
  const problems = [];
  const requested = [];
  page.on('request', (request) => requested.push(request.url()));
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.setViewport({width, height, deviceScaleFactor: ratio, hasTouch: true});
  await page.goto(url);
  await waitForFrames(page, 1);
  return {page, context, problems, requested};
}

const screenshot = async (page) => h.readPng(await page.screenshot({type: 'png'}));

// The page as the program last presented it, whatever the picture's size on the screen.
async function canvasPicture(page) {
  const rgba = await page.evaluate(() => {
    const canvas = optikPage.pageCanvas;
    return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
  });
  return h.fromRgba(h.pageW, h.pageH, rgba);
}

async function layoutOf(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      // Shown: there and not resting unseen over the picture.
      return {left: r.left, top: r.top, width: r.width, height: r.height,
              shown: !e.hidden && !e.classList.contains('optik-resting'), there: !e.hidden};
    };
    // The picture's rectangle within the canvas, which covers the viewport from its corner.
    const p = optikPage.picture;
    const r = devicePixelRatio;
    const view = document.querySelector('canvas');
    return {
      picture: {left: p.x / r, top: p.y / r, width: p.width / r, height: p.height / r},
      device: {x: p.x, y: p.y, width: p.width, height: p.height},
      view: {width: view.width, height: view.height, cssWidth: view.getBoundingClientRect().width},
      control: box(document.querySelector('.optik-fullscreen')),
      ratio: r,
    };
  });
}

// The CSS point at the centre of page pixel p.
async function cssPoint(page, p) {
  const {picture} = await layoutOf(page);
  return {x: picture.left + (p.x + 0.5) * picture.width / h.pageW,
          y: picture.top + (p.y + 0.5) * picture.height / h.pageH};
}

async function click(page, p) {
  const at = await cssPoint(page, p);
  await page.mouse.click(at.x, at.y);
}

async function tap(page, p) {
  const at = await cssPoint(page, p);
  await page.touchscreen.tap(at.x, at.y);
}

// Acts, then waits for the next picture.
async function expectNewPicture(page, act) {
  const before = await frames(page);
  await act();
  await waitForFrames(page, before + 1);
}

async function expectShown(page, expected, what, placement) {
  assert.equal(h.difference(await screenshot(page), expected, placement), 'equal', what);
}

// The picture fills the viewport (less the control's strip when the control is below it),
// sharp by the range rule, in the rectangle of the shared fit rule, in device pixels.
async function expectFilled(page, expected, what) {
  const {device, view, control, ratio} = await layoutOf(page);
  const shown = await screenshot(page);
  assert.ok(shown.width - view.width < 16 * ratio && shown.height - view.height < 16 * ratio,
            `${what}: the canvas (${view.width} x ${view.height}) covers the viewport (${shown.width} x ${shown.height})`);
  const strip = control.shown && control.top * ratio > device.y + device.height ? Math.round(40 * ratio) + 2 * Math.round(6 * ratio) : 0;
  const fit = h.fitPicture(view.width, view.height - strip);
  assert.deepEqual(device, {x: fit.x, y: fit.y, width: fit.width, height: fit.height}, `${what}: the picture's rectangle`);
  assert.equal(h.sharpness(shown, expected, fit), 'sharp', what);
}

async function expectEndingAndRestart(page, what) {
  await page.waitForSelector('.optik-ending', {timeout: h.patience});
  const notice = await page.$eval('.optik-ending', (e) => e.textContent);
  assert.match(notice, /Programm beendet/, what);
  await Promise.all([page.waitForNavigation({timeout: h.patience}), page.click('.optik-again')]);
  await waitForFrames(page, 1);
  assert.equal(await page.$('.optik-ending'), null, 'the notice has gone');
  await expectShown(page, reference.first, `${what}: started again from the start position`);
}

function controlClearOfPicture({picture, control}) {
  if (!control.shown) return true;
  return control.left >= picture.left + picture.width || control.left + control.width <= picture.left ||
         control.top >= picture.top + picture.height || control.top + control.height <= picture.top;
}

// --- the same tests for the single page and the site ------------------------------------------

const outputs = h.outputs(() => server.origin);

for (const output of outputs) {
  describe(output.name, () => {
    test('first frame equals the headless render, and the page shows only the program', async (t) => {
      const {page, problems, requested} = await openProgram(t, output.url());
      await expectShown(page, reference.first, 'first frame');
      const own = output.url().replace(/[^/]*$/, '');
      // The single page's wasm comes from a data: URL inside it.
      const elsewhere = requested.filter((url) => !url.startsWith(own) && !url.startsWith('data:'));
      assert.deepEqual(elsewhere.map((url) => url.slice(0, 100)), [], 'requests beyond its own files');
      const layout = await layoutOf(page);
      assert.equal(layout.control.shown, false, 'no room for the control beside a 1:1 picture: it rests unseen');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
      assert.deepEqual(problems, []);
    });

    test('key g, a click on "->" and touch taps change the picture as headless', async (t) => {
      const {page} = await openProgram(t, output.url());
      await expectNewPicture(page, () => page.keyboard.press('g'));
      await expectShown(page, reference['key-g'], 'after the key g');
      await page.reload();
      await waitForFrames(page, 1);
      await expectNewPicture(page, () => click(page, objectRight));
      await expectShown(page, reference['click-right'], 'after the click on "->"');
      await expectNewPicture(page, () => page.keyboard.press('g'));
      await expectShown(page, reference['click-right-then-g'], 'after the click and the key g');
      await page.reload();
      await waitForFrames(page, 1);
      await expectNewPicture(page, () => tap(page, objectRight));
      await expectShown(page, reference['tap-right'], 'after a tap on "->"');
      await page.reload();
      await waitForFrames(page, 1);
      await expectNewPicture(page, () => tap(page, besideObjectRight));
      await expectShown(page, reference['tap-beside-right'], 'after a tap beside "->"');
    });

    test('a button held on "->" repeats its action, and held off the picture leaves the page responsive', async (t) => {
      const {page} = await openProgram(t, output.url(), {width: 800, height: 700});
      const at = await cssPoint(page, objectRight);
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
      await waitForFrames(page, 4);  // the first frame and three repeats, without a move
      const {picture} = await layoutOf(page);
      await page.mouse.move(at.x, picture.top + picture.height + 10);  // below the picture, still held
      assert.equal(await page.evaluate(() => document.title), 'optikbank', 'the page answers');
      await page.mouse.up();
    });

    test('while the page is hidden and without focus a click acts on nothing', async (t) => {
      const {page, context} = await openProgram(t, output.url());
      const other = await context.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.visibilityState === 'hidden', {timeout: h.patience});
      await click(page, objectRight);
      await page.bringToFront();
      await page.waitForFunction(() => document.visibilityState === 'visible' && document.hasFocus(),
                                 {timeout: h.patience});
      await expectNewPicture(page, () => page.keyboard.press('g'));
      await expectShown(page, reference['key-g'], 'after the hidden click and the key g');
    });

    test('a mouse click beside "->" acts on nothing', async (t) => {
      const {page} = await openProgram(t, output.url());
      await click(page, besideObjectRight);
      await expectNewPicture(page, () => page.keyboard.press('g'));
      await expectShown(page, reference['key-g'], 'after the click beside "->" and the key g');
    });

    test('"e" and "Ende" show the ending notice, whose button starts again', async (t) => {
      const {page} = await openProgram(t, output.url());
      await page.keyboard.press('e');
      await expectEndingAndRestart(page, 'after the key e');
      await expectNewPicture(page, () => page.keyboard.press('g'));
      await click(page, endButton);
      await page.waitForSelector('.optik-ending', {timeout: h.patience});
      assert.equal(h.difference(await canvasPicture(page), reference['key-g']), 'equal',
                   'the last picture stays under the notice');
      await expectEndingAndRestart(page, 'after "Ende"');
    });

    // A projector, a school laptop at 100 % and 125 %, a tablet: the picture fills and stays sharp.
    for (const [width, height, ratio] of [[1920, 1080, 1], [1366, 768, 1], [1366, 768, 1.25], [1024, 768, 2]]) {
      test(`at ${width} x ${height} and a ratio of ${ratio} the picture fills sharply and the pointer maps back`, async (t) => {
        const {page} = await openProgram(t, output.url(), {width, height, ratio});
        const layout = await layoutOf(page);
        assert.ok(controlClearOfPicture(layout), 'the fullscreen control is beside the picture');
        await expectFilled(page, reference.first, `first frame at ${width} x ${height} x ${ratio}`);
        await expectNewPicture(page, () => click(page, objectRight));
        await expectFilled(page, reference['click-right'], `after the click at ${width} x ${height} x ${ratio}`);
      });
    }

    test('the info card holds while the page stays responsive, and a key ends the hold', async (t) => {
      const {page} = await openProgram(t, output.url());
      await expectNewPicture(page, () => click(page, infoButton));
      assert.notEqual(h.difference(await screenshot(page), reference.first), 'equal', 'the card is shown');
      await page.keyboard.press('g');
      await waitForFrames(page, 4);  // the card, the frame without it, the frame after g
      await expectShown(page, reference['info-then-g'], 'after the key g during the hold');
    });

    test('keys reach the program, the browser keeps its shortcuts', async (t) => {
      const {page} = await openProgram(t, output.url());
      const taken = await page.evaluate(() => {
        const cases = [
          {key: 'g', code: 'KeyG'}, {key: 'ä', code: 'Quote'}, {key: 'ArrowUp', code: 'ArrowUp'},
          {key: 'g', code: 'KeyG', ctrlKey: true}, {key: 'g', code: 'KeyG', altKey: true},
          {key: 'g', code: 'KeyG', metaKey: true}, {key: 'F5', code: 'F5'}, {key: 'F11', code: 'F11'},
          {key: 'F12', code: 'F12'}, {key: 'Shift', code: 'ShiftLeft'},
        ];
        const control = document.querySelector('.optik-fullscreen');
        const onControl = [{key: 'g', code: 'KeyG'}, {key: ' ', code: 'Space'}, {key: 'Enter', code: 'Enter'}];
        const send = (target) => (init) => {
          const event = new KeyboardEvent('keydown', {...init, cancelable: true, bubbles: true});
          target.dispatchEvent(event);
          return event.defaultPrevented;
        };
        return [cases.map(send(document.body)), onControl.map(send(control))];
      });
      assert.deepEqual(taken[0], [true, true, true, false, false, false, false, false, false, false]);
      assert.deepEqual(taken[1], [true, false, false], 'Space and Enter press a focused button');
    });

    // An emulated ratio fires neither resize nor a media query change, as zoom and a move to
    // another screen do; the next present finds the new ratio.
    test('a new device pixel ratio re-fits the picture sharp', async (t) => {
      const {page} = await openProgram(t, output.url(), {width: 1000, height: 700});
      await page.setViewport({width: 1000, height: 700, deviceScaleFactor: 1.5, hasTouch: true});
      await expectNewPicture(page, () => page.keyboard.press('g'));
      const {device} = await layoutOf(page);
      assert.ok(device.height > 900, `the picture fills the viewport in device pixels: ${device.height} high`);
      await expectFilled(page, reference['key-g'], 'after the key g at a ratio of 1.5');
      await expectNewPicture(page, () => click(page, objectRight));
      await expectFilled(page, reference['click-right-then-g'], 'after the click at a ratio of 1.5');
    });

    test('the fullscreen control switches to fullscreen and back', async (t) => {
      const {page} = await openProgram(t, output.url(), {width: 1100, height: 700});
      await page.click('.optik-fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: h.patience});
      assert.equal(await page.evaluate(() => document.activeElement.className), 'optik-fullscreen',
                   'the control keeps the focus');
      await expectNewPicture(page, () => page.keyboard.press('g'));  // keys still go to the program
      assert.ok(controlClearOfPicture(await layoutOf(page)));
      await page.click('.optik-fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === null, {timeout: h.patience});
      await expectNewPicture(page, () => page.keyboard.press('g'));
    });

    test('a resized viewport re-fits the picture, sharp above 1 x, and the pointer maps back', async (t) => {
      const {page} = await openProgram(t, output.url());
      await page.setViewport({width: 1700, height: 1300, deviceScaleFactor: 1, hasTouch: true});
      await page.waitForFunction(() => optikPage.picture.height > 1200, {timeout: h.patience});
      // The picture fills the width, leaving 12 pixels above it, too little for the control:
      // it lies over the picture, resting unseen, and the picture keeps the whole fit.
      const large = await layoutOf(page);
      assert.ok(controlClearOfPicture(large));
      assert.equal(large.control.there, true);
      assert.equal(large.control.shown, false);
      await expectFilled(page, reference.first, 'first frame at 2.125 x');
      await expectNewPicture(page, () => tap(page, objectRight));
      await expectFilled(page, reference['tap-right'], 'after the tap at 2.125 x');
      // Below 1 x: a smooth fit; the pointer still finds the button.
      await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1, hasTouch: true});
      // The whole 640 x 480: the control rests over the picture instead of taking a strip.
      await page.waitForFunction(() => optikPage.picture.width === 640 && optikPage.picture.height === 480,
                                 {timeout: h.patience});
      const small = await layoutOf(page);
      assert.ok(controlClearOfPicture(small));
      await page.reload();
      await waitForFrames(page, 1);
      await expectNewPicture(page, () => click(page, objectRight));
      assert.equal(h.difference(await canvasPicture(page), reference['click-right']), 'equal',
                   'after the click on the smaller picture');
    });
  });
}

// --- quick taps ------------------------------------------------------------------------------

// Ten quick taps on "->" at a pupil's pace, faster than the program's pause after a click, so
// that a press and its release fall within one pause: each acts. A press on "larger" after
// them is the visible end: it acts after every tap before it, so the first picture showing it
// tells how many taps acted (quick-taps-<k>).
const quickTaps = 10;
const tapHold = 40;
const sizeUp = {x: 256, y: 330};
const sleepUntil = (at) => new Promise((resolve) => setTimeout(resolve, Math.max(0, at - performance.now())));

// Presses with a mouse, a finger and a pen at a CSS point for tapHold ms.
const pressers = {
  mouse: async (page, session, at) => {
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await sleepUntil(performance.now() + tapHold);
    await page.mouse.up();
  },
  touch: async (page, session, at) => {
    await page.touchscreen.touchStart(at.x, at.y);
    await sleepUntil(performance.now() + tapHold);
    await page.touchscreen.touchEnd();
  },
  pen: async (page, session, at) => {
    const base = {x: at.x, y: at.y, button: 'left', clickCount: 1, pointerType: 'pen'};
    await session.send('Input.dispatchMouseEvent', {type: 'mousePressed', buttons: 1, ...base});
    await sleepUntil(performance.now() + tapHold);
    await session.send('Input.dispatchMouseEvent', {type: 'mouseReleased', buttons: 0, ...base});
  },
};

async function quickTapsThatAct(page, press, perSecond) {
  const session = await page.createCDPSession();
  const tapped = await cssPoint(page, objectRight);
  const closing = await cssPoint(page, sizeUp);
  const start = performance.now();
  for (let i = 0; i <= quickTaps; ++i) {
    await sleepUntil(start + i * 1000 / perSecond);
    await press(page, session, i === quickTaps ? closing : tapped);
  }
  const deadline = performance.now() + h.patience;
  for (;;) {
    const shown = await canvasPicture(page);
    for (let k = 0; k <= quickTaps; ++k) if (h.samePicture(shown, reference[`quick-taps-${k}`])) return k;
    if (performance.now() > deadline) return -1;
  }
}

// --- drags ---------------------------------------------------------------------------------

// The drags of BenchDragWays.h, in page pixels: each must end on the picture the panel's
// buttons give for the same values (drag-<name>); the one within the click slop is a click,
// and the key g after it shows that it changed nothing.
const dragWays = [
  {name: 'object', press: {x: 100, y: 120}, to: {x: 141, y: 123}},
  {name: 'tip', press: {x: 100, y: 40}, to: {x: 102, y: 24}},
  {name: 'frontFocus', press: {x: 280, y: 140}, to: {x: 260, y: 141}},
  {name: 'objectPastItsLimit', press: {x: 100, y: 120}, to: {x: 395, y: 120}},
  {name: 'withinTheSlopIsAClick', press: {x: 100, y: 120}, to: {x: 102, y: 123}, keyAfter: 'g'},
];
const dragSteps = 8;
const dragStepPause = 15;

// Press, moves and release of a mouse, a finger or a pen, at CSS points.
const pens = new WeakMap();  // each page's session and where its pen is
async function penEvent(page, type, at, buttons) {
  if (!pens.has(page)) pens.set(page, {session: await page.createCDPSession(), at});
  const pen = pens.get(page);
  pen.at = at ?? pen.at;
  await pen.session.send('Input.dispatchMouseEvent', {type, x: pen.at.x, y: pen.at.y, button: 'left', buttons,
                                                      clickCount: 1, pointerType: 'pen'});
}
const draggers = {
  mouse: {
    down: (page, at) => page.mouse.move(at.x, at.y).then(() => page.mouse.down()),
    move: (page, at) => page.mouse.move(at.x, at.y),
    up: (page) => page.mouse.up(),
  },
  touch: {
    down: (page, at) => page.touchscreen.touchStart(at.x, at.y),
    move: (page, at) => page.touchscreen.touchMove(at.x, at.y),
    up: (page) => page.touchscreen.touchEnd(),
  },
  pen: {
    down: (page, at) => penEvent(page, 'mousePressed', at, 1),
    move: (page, at) => penEvent(page, 'mouseMoved', at, 1),
    up: (page) => penEvent(page, 'mouseReleased', null, 0),
  },
};

async function drag(page, dragger, way) {
  const from = await cssPoint(page, way.press);
  const to = await cssPoint(page, way.to);
  await dragger.down(page, from);
  for (let i = 1; i <= dragSteps; ++i) {
    await sleepUntil(performance.now() + dragStepPause);
    await dragger.move(page, {x: from.x + (to.x - from.x) * i / dragSteps, y: from.y + (to.y - from.y) * i / dragSteps});
  }
  await dragger.up(page);
  if (way.keyAfter) await page.keyboard.press(way.keyAfter);
}

async function waitForReference(page, expected) {
  const deadline = performance.now() + h.patience;
  for (;;) {
    const shown = await canvasPicture(page);
    if (h.samePicture(shown, expected) || performance.now() > deadline) return shown;
  }
}

describe('drags', () => {
  for (const device of Object.keys(draggers)) {
    for (const way of dragWays) {
      test(`a drag of ${way.name} with a ${device} ends on the buttons' picture`, async (t) => {
        const {page} = await openProgram(t, outputs[0].url());
        await drag(page, draggers[device], way);
        const expected = reference[`drag-${way.name}`];
        assert.equal(h.difference(await waitForReference(page, expected), expected), 'equal');
      });
    }
  }

  test('the status says the values a drag leaves once it rests', async (t) => {
    const {page} = await openProgram(t, outputs[0].url());
    await drag(page, draggers.mouse, dragWays[0]);
    await page.waitForFunction(() => /g 65 mm/.test(document.querySelector('[role=status]')?.textContent ?? ''),
                               {timeout: h.patience});
  });

  test('two fingers drag nothing', async (t) => {
    const {page} = await openProgram(t, outputs[0].url());
    const session = await page.createCDPSession();
    const a = await cssPoint(page, {x: 100, y: 120});
    const b = await cssPoint(page, {x: 300, y: 200});
    const touch = (type, points) => session.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    await touch('touchStart', [{x: a.x, y: a.y, id: 1}]);
    await touch('touchStart', [{x: a.x, y: a.y, id: 1}, {x: b.x, y: b.y, id: 2}]);
    for (let i = 1; i <= dragSteps; ++i) {
      await sleepUntil(performance.now() + dragStepPause);
      await touch('touchMove', [{x: a.x + 5 * i, y: a.y, id: 1}, {x: b.x + 5 * i, y: b.y, id: 2}]);
    }
    await touch('touchEnd', []);
    await page.keyboard.press('g');
    const expected = reference['key-g'];
    assert.equal(h.difference(await waitForReference(page, expected), expected), 'equal');
  });

  test('the pointer grabs over a figure and not beside it', async (t) => {
    const {page} = await openProgram(t, outputs[0].url());
    const cursor = () => page.evaluate(() => getComputedStyle(document.querySelector('canvas')).cursor);
    const over = await cssPoint(page, {x: 100, y: 120});
    const beside = await cssPoint(page, {x: 150, y: 120});
    await page.mouse.move(over.x, over.y);
    await page.waitForFunction(() => getComputedStyle(document.querySelector('canvas')).cursor === 'grab',
                               {timeout: h.patience});
    await page.mouse.move(beside.x, beside.y);
    await page.waitForFunction(() => getComputedStyle(document.querySelector('canvas')).cursor !== 'grab',
                               {timeout: h.patience});
    assert.notEqual(await cursor(), 'grab');
  });
});

describe('quick taps', () => {
  for (const device of Object.keys(pressers)) {
    for (const perSecond of [9, 12]) {
      test(`ten taps on "->" with a ${device} at ${perSecond} a second each act`, async (t) => {
        const {page} = await openProgram(t, outputs[0].url());
        const acted = await quickTapsThatAct(page, pressers[device], perSecond);
        t.diagnostic(`${device} at ${perSecond} a second: ${acted} of ${quickTaps} acted`);
        assert.equal(acted, quickTaps);
      });
    }
  }
});

// --- the site alone ---------------------------------------------------------------------------

describe('the site', () => {
  test('runs under the strict policy without a violation or a request elsewhere', async (t) => {
    const context = await browser.createBrowserContext();
    t.after(() => context.close());
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      window.policyViolations = [];
      document.addEventListener('securitypolicyviolation', (e) => window.policyViolations.push(e.violatedDirective));
    });
    const requested = [];
    page.on('request', (request) => requested.push(request.url()));
    await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1, hasTouch: true});
    await page.goto(`${server.origin}/index.html`);
    await waitForFrames(page, 1);
    await expectShown(page, reference.first, 'first frame');
    assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
    assert.deepEqual(requested.filter((url) => !url.startsWith(server.origin)), []);
  });

  test('inside an iframe it runs and offers fullscreen', async (t) => {
    const context = await browser.createBrowserContext();
    t.after(() => context.close());
    const page = await context.newPage();
    await page.setViewport({width: 1100, height: 800, deviceScaleFactor: 1, hasTouch: true});
    await page.goto(`${platform.origin}/frame.html`);
    const frameHandle = await page.waitForSelector('iframe');
    const frame = await frameHandle.contentFrame();
    await frame.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1,
                                {timeout: h.patience});
    const state = await frame.evaluate(() => ({
      enabled: document.fullscreenEnabled,
      control: !document.querySelector('.optik-fullscreen').hidden,
    }));
    assert.deepEqual(state, {enabled: true, control: true});
    const box = await frameHandle.boundingBox();
    // The page pixel's centre on the picture that fills the frame, in the frame's CSS pixels.
    const at = await frame.evaluate((p) => {
      const f = optikPage.picture;
      return {x: (f.x + (p.x + 0.5) * f.width / 800) / devicePixelRatio,
              y: (f.y + (p.y + 0.5) * f.height / 600) / devicePixelRatio};
    }, objectRight);
    const before = await frame.evaluate(() => +document.querySelector('canvas').dataset.frames);
    await page.mouse.click(box.x + at.x, box.y + at.y);
    await frame.waitForFunction((n) => +document.querySelector('canvas').dataset.frames > n,
                                {timeout: h.patience}, before);
    const rgba = await frame.evaluate(() => {
      const c = optikPage.pageCanvas;
      return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
    });
    assert.equal(h.difference(h.fromRgba(h.pageW, h.pageH, rgba), reference['click-right']), 'equal',
                 'the first click into the embedded page acts');
  });

  test('inside an iframe without fullscreen allowed it shows no fullscreen control', async (t) => {
    const context = await browser.createBrowserContext();
    t.after(() => context.close());
    const page = await context.newPage();
    await page.setViewport({width: 1100, height: 800, deviceScaleFactor: 1, hasTouch: true});
    await page.goto(`${platform.origin}/frame-plain.html`);
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1,
                                {timeout: h.patience});
    const state = await frame.evaluate(() => ({
      enabled: document.fullscreenEnabled,
      control: !document.querySelector('.optik-fullscreen').hidden,
    }));
    assert.deepEqual(state, {enabled: false, control: false});
  });

  test('is installable and, once installed, starts and starts again offline', async (t) => {
    const offline = await h.serve(join(h.dist, 'site'));
    t.after(() => offline.close());
    // Installing is for the browser's own profile, not for a private context.
    const page = await browser.defaultBrowserContext().newPage();
    t.after(() => page.close());
    await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1, hasTouch: true});
    await page.goto(`${offline.origin}/index.html`);
    await waitForFrames(page, 1);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: h.patience});
    const session = await page.createCDPSession();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await offline.close();
    await page.reload();
    await waitForFrames(page, 1);
    await expectShown(page, reference.first, 'first frame offline');
    await page.keyboard.press('e');
    await expectEndingAndRestart(page, 'offline, after the key e');
  });
});
