// The page for screen readers and the keyboard, in Chromium over the DevTools protocol, for the
// single page and the site: axe-core's WCAG 2.0/2.1/2.2 A and AA and best-practice rules on
// the first frame, after a change and on the ending notice; what the accessibility tree holds
// (the nine buttons, the status after a change, the worksheet); a walk with the keyboard alone.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';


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
  browser = await h.launchChromium('chromium-a11y');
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

const openProgram = (t, url) => h.openProgram(browser, t, url);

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

// What the canvas holds, as its PNG (much less to carry over the protocol than its pixels).
async function canvasPicture(page) {
  const url = await page.evaluate(() => document.querySelector('canvas').toDataURL('image/png'));
  return h.readPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// Status messages as the page makes them, with their times.
async function recordStatus(page) {
  await page.evaluate(() => {
    window.said = [];
    window.keyAt = [];
    const region = document.querySelector('[role=status]');
    new MutationObserver(() => window.said.push({at: performance.now(), text: region.textContent}))
      .observe(region, {childList: true, characterData: true, subtree: true});
    window.addEventListener('keydown', () => window.keyAt.push(performance.now()), true);
  });
}

// The values in the status as parts: label -> value.
const valuesOf = (sentence) => Object.fromEntries(sentence.split(', ').map((part) => [part.replace(/ [^ ]+ mm$/, ''), part]));

describe('the status', () => {
  test('says one message once the values settle after a press and after a hold, naming what changed', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    await page.waitForFunction((s) => document.querySelector('[role=status]').textContent === s,
                               {timeout: h.patience}, startStatus);
    await recordStatus(page);
    await page.keyboard.press('g');
    await page.waitForFunction(() => window.said.length === 1, {timeout: h.patience});
    // A second press ("k") and its own message: nothing else came between.
    await page.keyboard.press('k');
    await page.waitForFunction(() => window.said.length >= 2, {timeout: h.patience});
    let said = await page.evaluate(() => window.said);
    t.diagnostic(`key g to its message: ${(said[0].at - (await page.evaluate(() => window.keyAt[0]))).toFixed(0)} ms`);
    assert.equal(said[0].text, 'Gegenstandsgröße G 25,5 mm, Bildgröße B 17 mm', 'what changed, and only that');
    assert.equal(said.length, 2, 'one message for each press');
    assert.match(said[1].text, /^Gegenstandsgröße G /, 'the second press\'s message');
    assert.notEqual(said[1].text, said[0].text);

    // A held Space on "Gegenstand nach links": nothing while it repeats, one message after.
    await key(session, 'Tab');
    await key(session, 'Tab');
    await page.evaluate(() => { window.said = []; });
    const base = {windowsVirtualKeyCode: 32, code: 'Space', key: ' '};
    await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...base});
    await new Promise((resolve) => setTimeout(resolve, 500));
    for (let i = 0; i < 60; ++i) {  // auto-repeat for 2 s
      await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', autoRepeat: true, ...base});
      await new Promise((resolve) => setTimeout(resolve, 33));
    }
    const releasedAt = await page.evaluate(() => performance.now());
    await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...base});
    await page.waitForFunction(() => window.said.length >= 1, {timeout: h.patience});
    const now = valuesOf(await page.evaluate(() => UTF8ToString(Module._optik_status())));
    // Then a press ("g") and its own message: the hold's was the only one before it.
    await page.keyboard.press('g');
    await page.waitForFunction(() => /Gegenstandsgröße G/.test(window.said.at(-1).text), {timeout: h.patience});
    said = await page.evaluate(() => window.said);
    t.diagnostic(`messages for a 2.5 s hold: ${said.length - 1}, the first ${(said[0].at - releasedAt).toFixed(0)} ms after release`);
    assert.equal(said.length, 2, 'one message for the hold, then the press\'s');
    assert.ok(said[0].at > releasedAt, 'said once the values settled, not while they changed');
    const moved = +said[0].text.match(/Gegenstandsweite g (\d+) mm/)[1];
    assert.ok(moved > 76, `the hold moved the object: ${said[0].text}`);
    const told = valuesOf(said[0].text);
    assert.deepEqual(Object.keys(told).sort(), ['Bildgröße B', 'Bildweite b', 'Gegenstandsweite g'],
                     'what changed: g, b and B');
    for (const label of Object.keys(told)) assert.equal(told[label], now[label], 'the final values');
  });

  test('"Info" reads the info card, and a press refused at a limit says why', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    await page.waitForFunction((s) => document.querySelector('[role=status]').textContent === s,
                               {timeout: h.patience}, startStatus);
    await recordStatus(page);
    await key(session, 'Tab');  // Info
    await key(session, 'Enter');
    await page.waitForFunction(() => window.said.length >= 1, {timeout: h.patience});
    const card = await page.evaluate(() => Array.from(document.querySelectorAll('#optik-text-2 ~ p'), (p) => p.textContent).join(' '));
    assert.ok(card.length > 20);
    assert.equal((await page.evaluate(() => window.said))[0].text, card);
    // Focal length down to its limit through the button, then once more.
    await page.keyboard.press('g');  // ends the card's hold
    const shorter = 'button[aria-label="Brennweite kleiner"]';
    let lastPressAt = 0;
    for (let i = 0; i < 40 && !(await page.$eval(shorter, (b) => b.getAttribute('aria-disabled') === 'true')); ++i) {
      lastPressAt = await page.$eval(shorter, (b) => { b.click(); return performance.now(); });
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    await page.waitForFunction((b) => document.querySelector(b).getAttribute('aria-disabled') === 'true',
                               {timeout: h.patience}, shorter);
    // The message that follows the last press, before the one refused.
    await page.waitForFunction((at) => window.said.some((s) => s.at > at), {timeout: h.patience}, lastPressAt);
    await page.evaluate(() => { window.said = []; });
    await page.$eval(shorter, (b) => b.click());
    await page.waitForFunction(() => window.said.length >= 1, {timeout: h.patience});
    // Then a press that acts ("g") and its own message: the note was the only one before it.
    await page.keyboard.press('g');
    await page.waitForFunction(() => /Gegenstandsgröße G/.test(window.said.at(-1).text), {timeout: h.patience});
    const said = (await page.evaluate(() => window.said)).map((s) => s.text);
    assert.equal(said.length, 2, said.join(' | '));
    assert.equal(said[0], 'Die Brennweite kann nicht kleiner werden.', 'the note, and nothing else');
  });
});

describe('the scene in words', () => {
  // The picture's description as a screen reader reads it.
  async function pictureDescription(session) {
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    const picture = nodes.find((n) => !n.ignored && n.role?.value === 'image' && n.name?.value === 'Optische Bank mit Sammellinse');
    return picture?.description?.value ?? '';
  }

  test('describes the picture, and a change in it is said once, first, when the values rest', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    await page.waitForFunction((s) => document.querySelector('[role=status]').textContent === s,
                               {timeout: h.patience}, startStatus);
    const scene = () => page.evaluate(() => UTF8ToString(Module._optik_screen_text(3)).trim());
    let described = await pictureDescription(session);
    assert.equal(described, await scene());
    assert.match(described, /^Die Linse steht 100 mm vom linken Rand der optischen Bank\. /);
    assert.match(described, /Er ist durchgehend gezeichnet\.$/);
    assert.ok(!described.includes(startStatus), 'the description is not the live region');
    // The picture and its nine buttons form one application, which takes the letter keys.
    const application = await page.evaluate(() => {
      const region = document.querySelector('[role=application]');
      return {
        name: region?.getAttribute('aria-label'),
        holds: [document.querySelector('canvas'), ...document.querySelectorAll('.optik-control')]
          .every((e) => region?.contains(e)),
        buttons: region?.querySelectorAll('button').length,
      };
    });
    assert.deepEqual(application, {name: 'Optische Bank mit Sammellinse', holds: true, buttons: 9});
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    assert.ok(nodes.some((n) => !n.ignored && n.role?.value === 'application' && n.name?.value === 'Optische Bank mit Sammellinse'),
              'an application node in the accessibility tree');

    // Five presses: the object from 100 to 120 px, where the focal ray meets the lens plane at the rim.
    await recordStatus(page);
    for (let i = 0; i < 5; ++i) await page.$eval('button[aria-label="Gegenstand nach rechts"]', (b) => b.click());
    await page.waitForFunction(() => window.said.some((s) => /Gegenstandsweite g 70 mm/.test(s.text)),
                               {timeout: h.patience});
    await page.keyboard.press('g');  // a later change, so that a second message would have come by now
    await page.waitForFunction(() => /Gegenstandsgröße G 25,5 mm/.test(window.said.at(-1).text), {timeout: h.patience});
    const said = (await page.evaluate(() => window.said)).map((s) => s.text);
    assert.equal(said.length, 2, said.join(' | '));
    assert.match(said[0], /^Der Brennpunktstrahl ist jetzt hinter der Linse strichpunktiert: Er trifft die Linsenebene außerhalb der Linse\. Gegenstandsweite g 70 mm, /);
    described = await pictureDescription(session);
    assert.equal(described, await scene());
    assert.match(described, /strichpunktiert gezeichnet/);
  });
});

describe('what the program tells at once', () => {
  test('"r" before the object stands far enough says why, the second time too', async (t) => {
    const {page} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    await page.waitForFunction((s) => document.querySelector('[role=status]').textContent === s,
                               {timeout: h.patience}, startStatus);
    await recordStatus(page);
    await page.keyboard.press('r');
    await page.waitForFunction(() => window.said.length >= 1, {timeout: h.patience});
    await page.keyboard.press('r');
    await page.waitForFunction(() => window.said.length >= 2, {timeout: h.patience});
    await page.keyboard.press('g');  // a change after them, so that a third message would have come by now
    await page.waitForFunction(() => /Gegenstandsgröße G 25,5 mm/.test(window.said.at(-1).text), {timeout: h.patience});
    const said = (await page.evaluate(() => window.said)).map((s) => s.text);
    const why = 'Die Taste r schiebt den Gegenstand nur näher an die Linse, solange die Gegenstandsweite größer als die dreifache Brennweite ist.';
    assert.deepEqual(said, [why, why, 'Gegenstandsgröße G 25,5 mm, Bildgröße B 17 mm']);
  });
});

describe('the same refusal twice', () => {
  // A screen reader hears a live region's additions: the second time the same text must come
  // as a new text node of the status, not as the node already there.
  test('is a new text node of the status in the tree each time', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    await page.waitForFunction((s) => document.querySelector('[role=status]').textContent === s,
                               {timeout: h.patience}, startStatus);
    const statusNodes = async () => {
      const {nodes} = await session.send('Accessibility.getFullAXTree');
      const byId = new Map(nodes.map((n) => [n.nodeId, n]));
      const status = nodes.find((n) => n.role?.value === 'status');
      return (status?.childIds ?? []).map((id) => byId.get(id)).filter(Boolean)
        .map((n) => ({id: n.nodeId, text: n.name?.value ?? ''}));
    };
    await recordStatus(page);
    const seen = [];
    for (let i = 1; i <= 2; ++i) {
      await page.keyboard.press('r');
      await page.waitForFunction((n) => window.said.length >= n, {timeout: h.patience}, i);
      seen.push(await statusNodes());
    }
    assert.equal(seen[0].length, 1);
    assert.equal(seen[1].length, 1);
    assert.match(seen[0][0].text, /^Die Taste r /);
    assert.equal(seen[1][0].text, seen[0][0].text);
    assert.notEqual(seen[1][0].id, seen[0][0].id, 'a new node');
  });
});

describe('the focus', () => {
  // Escape hides the ring and takes the page's focus off the button: Enter then acts on nothing.
  for (const [tabs, what] of [[9, 'Ende'], [7, 'Brennweite kleiner']]) {
    test(`Tab x ${tabs} (${what}), Escape, Enter acts on nothing`, async (t) => {
      const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
      for (let i = 0; i < tabs; ++i) await key(session, 'Tab');
      assert.equal(await focusedName(page), what);
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => Module._optik_focus() === -1, {timeout: h.patience});
      assert.equal(await focusedName(page), 'BODY', 'no button keeps the focus');
      await key(session, 'Enter');
      // Then "g", whose change shows once the Enter before it has been read.
      await page.keyboard.press('g');
      await page.waitForFunction(() => /G 25,5 mm/.test(UTF8ToString(Module._optik_status())), {timeout: h.patience});
      assert.equal(await page.$('.optik-ending'), null, 'the program runs on');
      assert.equal(h.difference(await canvasPicture(page), reference['key-g']), 'equal', 'nothing changed but by "g", no ring');
    });
  }

  test('"Vollbild" follows "Ende" in the Tab order and keeps the focus when pressed', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    for (let i = 0; i < 10; ++i) await key(session, 'Tab');
    assert.equal(await focusedName(page), 'Vollbild');
    await key(session, 'Enter');
    // The control is named anew by the page's fullscreenchange handler, which may run a moment
    // after the element is full screen: the new name is the effect to wait for.
    await page.waitForFunction(() => document.fullscreenElement !== null &&
                                      document.querySelector('[aria-label="Vollbild beenden"]') !== null,
                               {timeout: h.patience});
    assert.equal(await focusedName(page), 'Vollbild beenden', 'the control keeps the focus');
    await key(session, 'Tab', {shift: true});
    assert.equal(await focusedName(page), 'Ende', 'Shift+Tab goes on from it');
  });

  // After the fullscreen control: the language menu, then the modes' toggles, each a toggle
  // button that says whether it is on; Space on one presses it.
  test('"Sprache", "Kontrast" and "Lupe" follow "Vollbild" in the Tab order, "Lupe" pressed by Space', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    for (let i = 0; i < 10; ++i) await key(session, 'Tab');
    assert.equal(await focusedName(page), 'Vollbild');
    const walk = [];
    for (let i = 0; i < 3; ++i) {
      await key(session, 'Tab');
      walk.push(await page.evaluate(() => [document.activeElement.getAttribute('aria-label').split(' / ')[0],
                                           document.activeElement.getAttribute('aria-pressed')]));
    }
    assert.deepEqual(walk, [['Sprache', null], ['Kontrast', 'false'], ['Lupe', 'false']]);
    await key(session, 'Space');
    await page.waitForFunction(() => document.activeElement.getAttribute('aria-pressed') === 'true', {timeout: h.patience});
    assert.equal(await focusedName(page), 'Lupe', 'the toggle keeps the focus');
  });
});

test('Enter presses each of the nine controls', async (t) => {
  const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
  // One press a frame: a press pauses the program, and the same key again within the pause
  // counts as its auto-repeat.
  const press = (code) => async () => {
    const before = await frames(page);
    await key(session, code);
    await waitForFrames(page, before + 1);
  };
  const enter = press('Enter');
  const space = press('Space');
  const picture = async () => h.difference(await canvasPicture(page), reference['keyboard-object-group']);
  await key(session, 'Tab');
  await key(session, 'Tab');
  await enter();  // "<-" twice
  await space();
  await key(session, 'Tab');
  await enter();  // "->"
  await key(session, 'Tab');
  await enter();  // smaller twice
  await space();
  await key(session, 'Tab');
  await enter();  // larger
  assert.equal(await picture(), 'equal', 'the object buttons');
  await key(session, 'Tab');
  await enter();  // Startposition
  await key(session, 'Tab');
  await enter();  // focal "<-" twice
  await space();
  await key(session, 'Tab');
  await enter();  // focal "->"
  assert.equal(h.difference(await canvasPicture(page), reference['keyboard-focal-group']), 'equal',
               'Startposition and the focal buttons');
  for (let i = 0; i < 7; ++i) await key(session, 'Tab', {shift: true});  // back to Info
  assert.equal(await focusedName(page), 'Info');
  await enter();
  const card = await page.evaluate(() => Array.from(
    document.querySelector('canvas').getContext('2d').getImageData(110, 110, 1, 1).data));
  assert.deepEqual(card, [255, 255, 170, 255], 'the info card');
  for (let i = 0; i < 8; ++i) await key(session, 'Tab');
  assert.equal(await focusedName(page), 'Ende');
  await key(session, 'Enter');
  await page.waitForSelector('.optik-ending', {timeout: h.patience});
  assert.equal(await focusedName(page), 'BUTTON', '"Neu starten" has the focus');
  await key(session, 'Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Neu starten', 'the notice keeps it');
});

test('each button lies over its control wherever the picture stands in the window', async (t) => {
  const {page} = await openProgram(t, h.outputs(() => server.origin)[0].url());
  for (const [width, height] of [[1366, 768], [900, 1000]]) {
    await page.setViewport({width, height, deviceScaleFactor: 1});
    await page.waitForFunction((w) => document.querySelector('canvas').width === w, {timeout: h.patience}, width);
    // The page pixel under each button's centre, by the picture's place on the page.
    const misplaced = await page.evaluate(() => {
      const [x, y, w, h] = document.querySelector('canvas').dataset.picture.split(' ').map(Number);
      return Array.from(document.querySelectorAll('.optik-control')).filter((button, position) => {
        const r = button.getBoundingClientRect();
        const pageX = (r.left + r.width / 2 - x) * 800 / w;
        const pageY = (r.top + r.height / 2 - y) * 600 / h;
        const at = Module._optik_control_box(Module._optik_tab_control(position)) >> 2;
        const [left, top, right, bottom] = HEAP32.subarray(at, at + 4);
        return !(pageX >= left && pageX <= right + 1 && pageY >= top && pageY <= bottom + 1);
      }).map((button) => button.getAttribute('aria-label'));
    });
    assert.deepEqual(misplaced, [], `at ${width} x ${height}`);
  }
});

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
      // The fullscreen control is there too (its place in the reading order: the focus tests).
      // In the panel's order (the tree lists them after the page's own controls: they lie one
      // level deeper, in the picture's application).
      assert.deepEqual(buttons.filter((name) => names.includes(name)), names);
      assert.equal(buttons.filter((name) => name === 'Vollbild').length, 1, 'the fullscreen control');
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

describe('keys as a quick pupil presses them', () => {
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  test('ten presses of Enter at 8 a second on "->" each act', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    for (let i = 0; i < 3; ++i) await key(session, 'Tab');
    assert.equal(await focusedName(page), names[2]);
    let at = performance.now();
    for (let i = 0; i < 10; ++i) {
      await sleep(Math.max(0, at - performance.now()));
      await key(session, 'Enter');
      at += 125;
    }
    // The object from x 100 to 140: g from 75 to 65 mm.
    await page.waitForFunction(() => /Gegenstandsweite g 65 mm/.test(document.querySelector('[role=status]').textContent),
                               {timeout: 5000}).catch(() => {});
    const g = +(await statusText(page)).match(/Gegenstandsweite g (\d+) mm/)[1];
    assert.equal(75 - g, 10, `ten presses moved the object ${75 - g} steps`);
  });

  test('a held Enter on "Info" shows the card steadily', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    await key(session, 'Tab');
    assert.equal(await focusedName(page), names[0]);
    const base = {windowsVirtualKeyCode: 13, code: 'Enter', key: 'Enter'};
    await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...base});
    await session.send('Input.dispatchKeyEvent', {type: 'char', text: '\r', ...base});
    await page.waitForFunction(() => {
      const pixel = document.querySelector('canvas').getContext('2d').getImageData(105, 105, 1, 1).data;
      return pixel[0] === 0xFF && pixel[1] === 0xFF && pixel[2] === 0xAA;
    }, {timeout: h.patience});
    // The card's pixel looked at on every animation frame for 1.8 s, while the browser's
    // auto-repeat (from 500 ms on, one every 33 ms) arrives.
    const watched = page.evaluate(() => new Promise((resolve) => {
      const context = document.querySelector('canvas').getContext('2d');
      const until = performance.now() + 1800;
      let samples = 0;
      let gaps = 0;
      const look = () => {
        const pixel = context.getImageData(105, 105, 1, 1).data;
        ++samples;
        if (!(pixel[0] === 0xFF && pixel[1] === 0xFF && pixel[2] === 0xAA)) ++gaps;
        if (performance.now() < until) requestAnimationFrame(look);
        else resolve({samples, gaps});
      };
      requestAnimationFrame(look);
    }));
    await sleep(500);
    const until = performance.now() + 1300;
    while (performance.now() < until) {
      await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', autoRepeat: true, ...base});
      await session.send('Input.dispatchKeyEvent', {type: 'char', text: '\r', autoRepeat: true, ...base});
      await sleep(33);
    }
    await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...base});
    const {samples, gaps} = await watched;
    t.diagnostic(`frames without the card while Enter was held: ${gaps} of ${samples}`);
    assert.ok(samples >= 10, 'the card was looked at');
    assert.equal(gaps, 0, 'the card flashed');
  });
});

// The three values as sliders: read as a screen reader reads them, set with their keys as a
// screen reader sets them; each ends on the picture the buttons give for the same values.
describe('the ranges', () => {
  const sliders = (page) => page.$$eval('[role=slider]', (all) => all.map((e) => ({
    name: e.getAttribute('aria-label'), now: +e.getAttribute('aria-valuenow'),
    min: +e.getAttribute('aria-valuemin'), max: +e.getAttribute('aria-valuemax'),
    text: e.getAttribute('aria-valuetext')})));

  test('three sliders follow the nine buttons with the values, their limits and texts', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    assert.deepEqual(await sliders(page), [
      {name: 'Gegenstandsweite g', now: 75, min: 30.5, max: 235.5, text: '75 mm'},
      {name: 'Gegenstandsgröße G', now: 25, min: 0, max: 50.25, text: '25 mm'},
      {name: 'Brennweite f', now: 30, min: 16.5, max: 45, text: '30 mm'},
    ]);
    const nodes = await readNodes(session);
    const order = nodes.filter((n) => n.role === 'button' || n.role === 'slider').map((n) => n.name);
    const ranges = ['Gegenstandsweite g', 'Gegenstandsgröße G', 'Brennweite f'];
    assert.deepEqual(order.filter((name) => ranges.includes(name)), ranges, 'the sliders in the tree');
    assert.deepEqual(order.filter((name) => names.includes(name)), names, 'the buttons in the tree');
    // The tree lists the application region's buttons a level deeper; the page's order (the
    // reading and Tab order) has the sliders after every button.
    assert.ok(await page.evaluate((buttonNames) => {
      const buttons = [...document.querySelectorAll('[aria-label]')].filter((e) => buttonNames.includes(e.getAttribute('aria-label')));
      const sliders = [...document.querySelectorAll('[role=slider]')];
      return buttons.length === buttonNames.length &&
             sliders.every((s) => buttons.every((b) => b.compareDocumentPosition(s) & Node.DOCUMENT_POSITION_FOLLOWING));
    }, names), 'the sliders after the nine buttons');
    assert.deepEqual(await axeViolations(session), []);
  });

  // From the start: g 75 -> 65 mm is the object's ten steps of "->", G 25 -> 29 mm four of
  // "larger", f 30 -> 35 mm ten of the focal "->".
  const settings = [
    {name: 'Gegenstandsweite g', keys: ['PageDown', 'PageDown'], text: '65 mm', picture: 'drag-object'},
    {name: 'Gegenstandsgröße G', keys: ['PageUp', 'ArrowRight', 'ArrowUp', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight'],
     text: '29 mm', picture: 'drag-tip'},
    {name: 'Brennweite f', keys: ['PageUp'], text: '35 mm', picture: 'drag-frontFocus'},
  ];
  for (const setting of settings) {
    test(`${setting.name} set by its keys ends on the buttons' picture and is said`, async (t) => {
      const {page} = await openProgram(t, h.outputs(() => server.origin)[0].url());
      await recordStatus(page);
      const slider = `[role=slider][aria-label="${setting.name}"]`;
      await page.focus(slider);
      // One key a frame: each step counts from the value the last one set.
      for (const name of setting.keys) {
        const before = await frames(page);
        await page.keyboard.press(name);
        await waitForFrames(page, before + 1);
      }
      await page.waitForFunction((s, text) => document.querySelector(s).getAttribute('aria-valuetext') === text,
                                 {timeout: h.patience}, slider, setting.text);
      assert.equal(h.difference(await canvasPicture(page), reference[setting.picture]), 'equal');
      await page.waitForFunction((n) => window.said.some((s) => s.text.includes(n)), {timeout: h.patience},
                                 `${setting.name} ${setting.text}`);
    });
  }

  test('End and Home go to the limits as they stand; the focal length follows the object', async (t) => {
    const {page} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    const g = '[role=slider][aria-label="Gegenstandsweite g"]';
    const f = '[role=slider][aria-label="Brennweite f"]';
    await page.focus(g);
    await page.keyboard.press('Home');
    // g down to f + 2 px: 30.5 mm; f's upper limit now g - 2 px: 30 mm.
    await page.waitForFunction((s) => document.querySelector(s).getAttribute('aria-valuetext') === '30,5 mm',
                               {timeout: h.patience}, g);
    assert.equal(await page.$eval(f, (e) => e.getAttribute('aria-valuemax')), '30');
    await page.focus(f);
    await page.keyboard.press('Home');
    await page.waitForFunction((s) => document.querySelector(s).getAttribute('aria-valuetext') === '16,5 mm',
                               {timeout: h.patience}, f);
    await page.focus(g);
    await page.keyboard.press('End');
    await page.waitForFunction((s) => document.querySelector(s).getAttribute('aria-valuetext') === '235,5 mm',
                               {timeout: h.patience}, g);
  });
});

describe('the help card', () => {
  // The card's fill and frame, where the picture stands 1:1 at the page's top left.
  function cardOnCanvas() {
    const context = document.querySelector('canvas').getContext('2d');
    const fill = context.getImageData(45, 45, 1, 1).data;
    const frame = context.getImageData(40, 40, 1, 1).data;
    return fill[0] === 0xFF && fill[1] === 0xFF && fill[2] === 0xAA && frame[0] === 0 && frame[1] === 0 && frame[2] === 0xFF;
  }
  const cardShown = (page) => page.evaluate(cardOnCanvas);

  async function expectCardSaid(page) {
    await page.waitForFunction(() => window.said.some((s) => s.text.startsWith('Hilfe: Tasten und Maus r, l:')),
                               {timeout: h.patience});
    const said = (await page.evaluate(() => window.said)).map((s) => s.text).filter((s) => s.startsWith('Hilfe'));
    assert.equal(said.length, 1, 'said once');
    assert.match(said[0], /e, Ende: das Programm beenden$/);
  }

  test('F1 shows the card and says it; the next key removes it', async (t) => {
    const {page, session, problems} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    await page.waitForFunction((s) => document.querySelector('[role=status]').textContent === s,
                               {timeout: h.patience}, startStatus);
    await recordStatus(page);
    const base = {windowsVirtualKeyCode: 112, code: 'F1', key: 'F1'};
    await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...base});
    await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...base});
    await page.waitForFunction(cardOnCanvas, {timeout: h.patience});
    await expectCardSaid(page);
    const before = await frames(page);
    await page.keyboard.press('x');
    await waitForFrames(page, before + 1);
    assert.ok(!(await cardShown(page)));
    assert.equal(h.difference(await canvasPicture(page), reference.first), 'equal', 'the start frame again');
    assert.deepEqual(problems, []);
  });

  test('the tree holds the help card as a region named by its title, read once through', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    const title = 'Hilfe: Tasten und Maus';
    const lines = await h.regionText(session, title);
    assert.ok(lines.length > 0, 'a region named by the title');
    const card = await page.evaluate(() => UTF8ToString(Module._optik_screen_text(4)).split('\n').filter(Boolean));
    assert.equal(card[0], title);
    assert.deepEqual(lines, card, 'the title as its heading, then every line of the card');
    assert.equal(lines.filter((line) => line === title).length, 1, 'the title once');
    assert.ok(lines.includes('e, Ende: das Programm beenden'));
  });

  test('Tab reaches the help control after "Kontrast" and "Lupe", before the sliders', async (t) => {
    const {page, session} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    const reached = [];
    for (let i = 0; i < 15; ++i) {
      await key(session, 'Tab');
      reached.push(await focusedName(page));
    }
    assert.deepEqual(reached.slice(9), ['Vollbild', 'Sprache / Language', 'Kontrast', 'Lupe', 'Hilfe (F1)',
                                        'Gegenstandsweite g']);
    assert.ok(await page.evaluate(() => document.querySelector('main').contains(document.querySelector('.optik-help'))),
              'inside the main landmark');
  });

  test('the help control beside the language menu shows the card', async (t) => {
    const {page} = await openProgram(t, h.outputs(() => server.origin)[0].url());
    await page.waitForFunction((s) => document.querySelector('[role=status]').textContent === s,
                               {timeout: h.patience}, startStatus);
    await recordStatus(page);
    const placed = await page.evaluate(() => {
      const help = document.querySelector('button.optik-help');
      const menu = document.querySelector('.optik-language-button');
      if (!help) return null;
      const a = help.getBoundingClientRect();
      const b = menu ? menu.getBoundingClientRect() : null;
      return {hidden: help.hidden, name: help.getAttribute('aria-label'), shortcut: help.getAttribute('aria-keyshortcuts'),
              width: a.width, gap: b ? Math.max(Math.abs(a.x - b.x), Math.abs(a.y - b.y)) : null, side: b ? b.width : null};
    });
    assert.ok(placed, 'the control exists');
    assert.equal(placed.hidden, false);
    assert.equal(placed.name, 'Hilfe (F1)');
    assert.equal(placed.shortcut, 'F1');
    assert.equal(placed.width, 40);
    // In the row of corner controls, after the menu and the modes' toggles beside it.
    if (placed.gap !== null) assert.ok(placed.gap > placed.side && placed.gap <= 3 * (placed.side + 6), `beside the menu: ${placed.gap}`);
    await page.$eval('button.optik-help', (b) => b.click());
    await page.waitForFunction(cardOnCanvas, {timeout: h.patience});
    await expectCardSaid(page);
  });
});
