// The page's language in Chromium: ?lang= (for that visit) or what the language menu remembered
// chooses it for the picture and the page's own texts, by the rule and the table of cases the
// desktop and Windows programs read their remembered file with; the language menu beside the fullscreen control, by keyboard alone
// and by touch; lang and dir for right-to-left languages without moving the picture; axe-core
// with the menu open and closed; a refusal said in the page's language.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as h from './harness.mjs';

h.requireOutputs();
const everyLanguage = ['de', 'en', 'tr', 'uk', 'ru', 'pl', 'ar', 'fa'];
const reference = h.loadReferences(everyLanguage);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
const names = ['Deutsch', 'English', 'Türkçe', 'Українська', 'Русский', 'Polski', 'العربية', 'فارسی'];
const codes = ['de', 'en', 'tr', 'uk', 'ru', 'pl', 'ar', 'fa'];

// A catalogue's text by its key, as the translators wrote it.
function translated(code, key) {
  const po = readFileSync(new URL(`../../po/${code}.po`, import.meta.url), 'utf8');
  const found = po.match(new RegExp(`msgctxt "${key.replace('.', '\\.')}"\\nmsgid "[^\\n]*"\\nmsgstr "([^\\n]*)"`));
  assert.ok(found, `${code}: ${key}`);
  return JSON.parse(`"${found[1]}"`);
}

let browser;
let server;

before(async () => {
  server = await h.serve(join(h.dist, 'site'));
  browser = await h.launchChromium('chromium-language');
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const single = (query = '') => `file://${h.dist}/optikbank.html${query}`;
const site = (query = '') => `${server.origin}/index.html${query}`;

async function newPage(t, {width = 800, height = 600, touch = false, context = null} = {}) {
  const own = context ?? await browser.createBrowserContext();
  if (!context) t.after(() => own.close());
  const page = await own.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.setViewport({width, height, deviceScaleFactor: 1, hasTouch: touch});
  return {page, context: own, problems};
}

const waitForFrames = (page) => page.waitForFunction(
  () => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1, {timeout: h.patience});

async function open(page, url) {
  await page.goto(url);
  await waitForFrames(page);
}

// The page's language as the page and the program say it.
const pageState = (page) => page.evaluate(() => ({
  lang: document.documentElement.getAttribute('lang'),
  dir: document.documentElement.getAttribute('dir'),
  search: location.search,
  stored: (() => { try { return localStorage.getItem('optikbank.language'); } catch { return 'unavailable'; } })(),
  status: document.querySelector('#optik-status').textContent,
}));
// The program's values in the language: Arabic-Indic digits and sign in Arabic, the comma in
// German and Turkish, the point in English (the first frame's image size, 16.8 mm).
const imageSize = {de: '16,8', tr: '16,8', pl: '16,8', ru: '16,8', en: '16.8', ar: '١٦٫٨'};

const shot = async (page) => h.readPng(await page.screenshot({type: 'png'}));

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

const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return {name: e.getAttribute('aria-label') ?? e.textContent, lang: e.getAttribute('lang'),
          current: e.getAttribute('aria-current')};
});

const menuOpen = (page) => page.$eval('#optik-languages', (list) => !list.hidden);

describe('choosing by the address', () => {
  // One frame per language: each one the program draws in the browser is the headless one.
  test('every language\'s first frame on the single page is its headless frame', async (t) => {
    const {page, problems} = await newPage(t);
    for (const code of everyLanguage) {
      await open(page, single(`?lang=${code}`));
      assert.equal(h.difference(await shot(page), reference[`first-${code}`]), 'equal', code);
      assert.equal((await pageState(page)).lang, code);
    }
    assert.notEqual(h.difference(reference['first-de'], reference['first-en']), 'equal', 'English draws German');
    assert.deepEqual(problems, []);
  });


  // The program draws and names its controls in the language the page gives it.
  for (const [query, code, url] of [['?lang=tr', 'tr', single], ['?lang=ar', 'ar', single],
                                    ['?lang=TR_tr', 'tr', site], ['?lang=ar-SA', 'ar', site]]) {
    test(`${query} from the ${url === single ? 'single page' : 'site'}: the first frame is the headless ${code} one`, async (t) => {
      const {page, problems} = await newPage(t);
      await open(page, url(query));
      assert.equal(h.difference(await shot(page), reference[`first-${code}`]), 'equal');
      const state = await pageState(page);
      assert.equal(state.lang, code);
      assert.equal(state.stored, null, 'not remembered: the address is for this visit');
      assert.ok(state.status.includes(` ${imageSize[code]} `), `the program speaks in it: ${state.status}`);
      assert.deepEqual(problems, []);
    });
  }

  test('an unknown ?lang= is German, and leaves the menu\'s earlier choice remembered', async (t) => {
    const {page} = await newPage(t);
    await open(page, single('?lang=xx'));
    assert.equal(h.difference(await shot(page), reference.first), 'equal');
    const state = await pageState(page);
    assert.deepEqual({...state, status: undefined}, {lang: 'de', dir: null, search: '?lang=xx', stored: null, status: undefined});
    assert.ok(state.status.includes(' 16,8 '));
    await page.evaluate(() => localStorage.setItem('optikbank.language', 'pl'));
    await open(page, single('?lang=de-ch-x'));
    assert.equal((await pageState(page)).lang, 'de', 'German: "de-ch-x" names German');
    for (const unknown of ['english', '%E0%A4%A', 't', 'tr%5F', `tr${'_'.repeat(64)}`]) {
      await open(page, single(`?lang=${unknown}`));
      assert.equal((await pageState(page)).lang, 'de', unknown);
      assert.equal(await page.$eval('.optik-fullscreen', (b) => b.getAttribute('aria-label')), 'Vollbild', unknown);
    }
    assert.equal((await pageState(page)).stored, 'pl', 'the menu\'s choice stays remembered');
    await open(page, single());
    assert.equal((await pageState(page)).lang, 'pl');
  });

  // On a shared class device the next pupil opens the plain address after the last one's ?lang=.
  test('?lang= is for that visit: the plain address after ?lang=tr is German, on both outputs', async (t) => {
    for (const url of [single, site]) {
      const {page} = await newPage(t);
      await open(page, url('?lang=tr'));
      assert.equal((await pageState(page)).lang, 'tr');
      await open(page, url());
      assert.equal(h.difference(await shot(page), reference.first), 'equal');
      assert.deepEqual({...(await pageState(page)), status: undefined},
                       {lang: 'de', dir: null, search: '', stored: null, status: undefined});
    }
  });

  // The table the desktop's and Windows' tests read their remembered file by; the browser's
  // storage holds text, so the file's bytes are read as UTF-8 first.
  test('what is remembered is read by the shared rule: every case of its table', async (t) => {
    const table = readFileSync(new URL('../support/language-file-cases.txt', import.meta.url), 'utf8');
    const cases = table.split('\n').filter((line) => line && !line.startsWith('#')).map((line) => {
      const [code, escaped, about] = line.split('\t');
      const bytes = Buffer.from(escaped.replace(/\\(x[0-9A-Fa-f]{2}|.)/g, (all, e) =>
        e[0] === 'x' ? String.fromCharCode(parseInt(e.slice(1), 16))
          : ({n: '\n', r: '\r', t: '\t'})[e] ?? e), 'latin1');
      return {code, about, text: new TextDecoder('utf-8', {ignoreBOM: true}).decode(bytes)};
    });
    assert.ok(cases.length >= 20);
    const {page, problems} = await newPage(t);
    await open(page, single());
    const read = await page.evaluate((all) => all.map((c) => (optikLanguageOf(c.text) ?? {code: 'de'}).code), cases);
    assert.deepEqual(read.map((code, k) => `${cases[k].about}: ${code}`), cases.map((c) => `${c.about}: ${c.code}`));
    // One of them through the storage itself: the plain address then opens in it.
    await page.evaluate(() => localStorage.setItem('optikbank.language', '\uFEFF\nFA_ir\r\n'));
    await open(page, single());
    assert.equal(h.difference(await shot(page), reference['first-fa']), 'equal');
    assert.equal((await pageState(page)).lang, 'fa');
    assert.deepEqual(problems, []);
  });

  test('without storage (refused) ?lang= still chooses, and the page is German without it', async (t) => {
    const {page, problems} = await newPage(t);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('refused', 'SecurityError'); }});
    });
    await open(page, single('?lang=pl'));
    assert.equal(h.difference(await shot(page), reference['first-pl']), 'equal');
    assert.equal((await pageState(page)).lang, 'pl');
    await open(page, single());
    assert.equal((await pageState(page)).lang, 'de');
    assert.equal(h.difference(await shot(page), reference.first), 'equal');
    assert.deepEqual(problems, []);
  });
});

describe('the page in the language', () => {
  test('Arabic: lang and dir on the page and its texts, the picture neither mirrored nor moved', async (t) => {
    for (const [width, height] of [[800, 600], [1000, 600], [900, 800]]) {
      const {page} = await newPage(t, {width, height});
      await open(page, single('?lang=ar'));
      const seen = await page.evaluate(() => ({
        picture: optikPage.picture,
        canvas: document.querySelector('canvas.optik-picture').getBoundingClientRect().left,
        layer: document.querySelector('.optik-controls').getBoundingClientRect().left,
        sections: Array.from(document.querySelectorAll('section'), (s) => getComputedStyle(s).direction),
        description: document.querySelector('.optik-picture').getAttribute('aria-label'),
        fullscreen: document.querySelector('.optik-fullscreen').getAttribute('aria-label'),
        menu: document.querySelector('.optik-language-button').getAttribute('aria-label'),
      }));
      const fit = h.fitPicture(width, height);
      assert.deepEqual({x: seen.picture.x, y: seen.picture.y, width: seen.picture.width, height: seen.picture.height}, fit);
      assert.equal(seen.canvas, 0);
      assert.equal(seen.layer, fit.x, 'the buttons over the picture stay where its controls are');
      // The scene in words, the worksheet, the info card and the help card.
      assert.deepEqual(seen.sections, ['rtl', 'rtl', 'rtl', 'rtl']);
      assert.equal(seen.description, translated('ar', 'page.picture'));
      assert.equal(seen.fullscreen, translated('ar', 'page.fullscreen'));
      assert.equal(seen.menu, `${translated('ar', 'page.language')} / Language`);
      const state = await pageState(page);
      assert.equal(state.lang, 'ar');
      assert.equal(state.dir, 'rtl');
      if (width === 800) assert.equal(h.difference(await shot(page), reference['first-ar']), 'equal');
    }
  });

  test('Turkish: a press refused at its limit says why in Turkish; the ending notice is Turkish', async (t) => {
    const {page} = await newPage(t);
    await open(page, site('?lang=tr'));
    // The focal length down to its limit through its button, then once more.
    const shorter = '.optik-control:nth-of-type(7)';
    for (let i = 0; i < 40 && !(await page.$eval(shorter, (b) => b.getAttribute('aria-disabled') === 'true')); ++i) {
      await page.$eval(shorter, (b) => b.click());
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    await page.waitForFunction((b) => document.querySelector(b).getAttribute('aria-disabled') === 'true',
                               {timeout: h.patience}, shorter);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.$eval(shorter, (b) => b.click());
    await page.waitForFunction((s) => document.querySelector('#optik-status').textContent === s,
                               {timeout: h.patience}, translated('tr', 'refused.focalDown'));
    await page.keyboard.press('e');
    await page.waitForSelector('.optik-ending', {timeout: h.patience});
    assert.equal(await page.$eval('.optik-ending', (e) => e.textContent),
                 translated('tr', 'page.ended') + translated('tr', 'page.restart'));
    assert.equal(await page.$eval('.optik-language-button', (b) => b.hidden), true, 'no menu over the notice');
  });

  test('the loading message and a failure before the program\'s script runs are in the language', async (t) => {
    const slow = await h.serve(join(h.dist, 'site'), {}, null);
    t.after(() => slow.close());
    const {page} = await newPage(t);
    // The program's script refused: only the start check runs.
    await page.setRequestInterception(true);
    page.on('request', (request) => request.url().endsWith('/optikbank.js') ? request.respond({status: 404, body: ''})
      : request.continue());
    await page.goto(`${slow.origin}/index.html?lang=uk`);
    await page.waitForSelector('#optik-start.optik-failed', {timeout: h.patience});
    const shown = await page.$eval('#optik-start', (e) => e.textContent);
    assert.equal(shown, translated('uk', 'failure.title') + translated('uk', 'failure.noScript'));
    assert.equal(await page.$eval('html', (e) => e.lang), 'uk');
    assert.equal(await page.$eval('link[rel=manifest]', (e) => e.getAttribute('href')), 'manifest-uk.webmanifest');
    const manifest = JSON.parse(readFileSync(join(h.dist, 'site', 'manifest-uk.webmanifest'), 'utf8'));
    assert.equal(manifest.lang, 'uk');
    assert.equal(manifest.start_url, './?lang=uk');
    assert.equal(manifest.description, translated('uk', 'page.description'));
    // Until the program's first frame, the loading message.
    const {page: waiting} = await newPage(t);
    await waiting.setRequestInterception(true);
    waiting.on('request', (request) => request.url().endsWith('.wasm') ? undefined : request.continue());
    waiting.goto(`${slow.origin}/index.html?lang=fa`).catch(() => {});
    await waiting.waitForFunction((s) => document.querySelector('#optik-start')?.textContent === s,
                                  {timeout: h.patience}, translated('fa', 'page.loading'));
    assert.equal(await waiting.$eval('html', (e) => e.dir), 'rtl');
  });
});

describe('the language menu', () => {
  test('by keyboard alone: Tab to it after "Vollbild", open, arrows, Escape, then "Polski"', async (t) => {
    const {page, problems} = await newPage(t);
    await open(page, single());
    await page.focus('button[aria-label="Ende"]');
    await page.keyboard.press('Tab');
    assert.equal((await focused(page)).name, 'Vollbild');
    await page.keyboard.press('Tab');
    assert.equal((await focused(page)).name, 'Sprache / Language');
    // Counts the keys without a character that reach the program.
    await page.evaluate(() => {
      const own = Module._optik_key_code;
      window.keysToProgram = 0;
      Module._optik_key_code = (...args) => { ++window.keysToProgram; return own(...args); };
    });
    await page.keyboard.press('Enter');
    assert.equal(await menuOpen(page), true);
    assert.equal(await page.$eval('.optik-language-button', (b) => b.getAttribute('aria-expanded')), 'true');
    assert.deepEqual(await focused(page), {name: 'Deutsch', lang: 'de', current: 'true'}, 'on the current language');
    const items = await page.$$eval('.optik-language-choice', (all) => all.map((b) => ({
      name: b.textContent, lang: b.getAttribute('lang'), dir: b.getAttribute('dir')})));
    assert.deepEqual(items, names.map((name, k) => ({name, lang: codes[k], dir: k >= 6 ? 'rtl' : 'ltr'})));
    assert.deepEqual(await axeViolations(page), [], 'axe with the menu open');
    // Up from the first goes round to the last; Escape closes and gives the focus back.
    await page.keyboard.press('ArrowUp');
    assert.equal((await focused(page)).name, 'فارسی');
    await page.keyboard.press('Escape');
    assert.equal(await menuOpen(page), false);
    assert.equal((await focused(page)).name, 'Sprache / Language');
    assert.equal(await page.evaluate(() => window.keysToProgram), 0, 'the menu\'s keys never reach the program');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => window.keysToProgram), 1, 'with the menu closed, Escape is the program\'s');
    await page.keyboard.press(' ');
    for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowDown');
    assert.deepEqual(await focused(page), {name: 'Polski', lang: 'pl', current: null});
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
    await waitForFrames(page);
    const state = await pageState(page);
    assert.equal(state.lang, 'pl');
    assert.equal(state.search, '?lang=pl');
    assert.equal(state.stored, 'pl');
    assert.equal(h.difference(await shot(page), reference['first-pl']), 'equal');
    assert.equal(await page.$eval('.optik-language-button', (b) => b.getAttribute('aria-label')),
                 `${translated('pl', 'page.language')} / Language`);
    assert.deepEqual(await axeViolations(page), [], 'axe with the menu closed');
    // The menu's choice is remembered: the plain address opens in it.
    await open(page, single());
    assert.equal((await pageState(page)).lang, 'pl', 'remembered');
    assert.deepEqual(problems, []);
  });

  test('by touch beside the picture: one tap opens it below the fullscreen control, one chooses', async (t) => {
    const {page} = await newPage(t, {width: 1000, height: 600, touch: true});
    await open(page, site('?lang=de'));
    const boxes = await page.evaluate(() => [
      document.querySelector('.optik-fullscreen'), document.querySelector('.optik-language-button')]
      .map((e) => { const r = e.getBoundingClientRect(); return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, opacity: getComputedStyle(e).opacity}; }));
    const [fullscreen, menu] = boxes;
    assert.ok(menu.left >= 900 && menu.top >= fullscreen.bottom, 'beside the picture, below the fullscreen control');
    assert.equal(menu.opacity, '1', 'shown at all times beside the picture');
    await page.touchscreen.tap((menu.left + menu.right) / 2, (menu.top + menu.bottom) / 2);
    assert.equal(await menuOpen(page), true);
    const russian = await page.$eval('.optik-language-choice[lang=ru]', (e) => {
      const r = e.getBoundingClientRect();
      return {x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2, inside: r.right <= innerWidth && r.left >= 0};
    });
    assert.ok(russian.inside, 'the list stays in the window');
    await Promise.all([page.waitForNavigation(), page.touchscreen.tap(russian.x, russian.y)]);
    await waitForFrames(page);
    assert.equal((await pageState(page)).lang, 'ru');
    assert.equal(h.difference(await shot(page), reference['first-ru'], {left: 100}), 'equal');
    await open(page, site());
    const state = await pageState(page);
    assert.deepEqual([state.lang, state.stored], ['ru', 'ru'], 'remembered');
  });

  test('over the picture it rests with the fullscreen control and shows with it; axe finds nothing with it closed', async (t) => {
    const {page} = await newPage(t, {touch: true});
    await open(page, single('?lang=ar'));
    const opacity = () => page.$$eval('.optik-fullscreen, .optik-language-button', (all) => all.map((e) => getComputedStyle(e).opacity));
    assert.deepEqual(await opacity(), ['0', '0'], 'both rest at the start');
    assert.equal(h.difference(await shot(page), reference['first-ar']), 'equal', 'the picture untouched');
    await page.touchscreen.tap(400, 100);
    await page.waitForFunction(() => Array.from(document.querySelectorAll('.optik-fullscreen, .optik-language-button'))
      .every((e) => getComputedStyle(e).opacity === '1'), {timeout: h.patience});
    assert.deepEqual(await axeViolations(page), [], 'axe with the menu closed, Arabic');
  });

  test('where the browser offers no fullscreen, the menu takes the control\'s place', async (t) => {
    const embedded = await h.serve(join(h.dist, 'site'), {}, null);
    t.after(() => embedded.close());
    const platform = await h.serve(join(h.dist, 'site'), {'/course.html':
      '<!DOCTYPE html><html lang="de"><head><meta charset="utf-8"><title>Kurs</title></head><body style="margin:0">' +
      `<iframe src="${embedded.origin}/index.html?lang=en" width="800" height="600" style="border:0"></iframe></body></html>`}, null);
    t.after(() => platform.close());
    const {page} = await newPage(t, {width: 1000, height: 700});
    await page.goto(`${platform.origin}/course.html`);
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1, {timeout: h.patience});
    const seen = await frame.evaluate(() => ({
      fullscreen: document.querySelector('.optik-fullscreen').hidden,
      menu: document.querySelector('.optik-language-button').hidden,
      right: document.querySelector('.optik-language-button').getBoundingClientRect().right,
      top: document.querySelector('.optik-language-button').getBoundingClientRect().top,
      name: document.querySelector('.optik-language-button').getAttribute('aria-label'),
    }));
    assert.deepEqual(seen, {fullscreen: true, menu: false, right: 794, top: 6, name: 'Language'});
    await frame.focus('.optik-control:nth-of-type(9)');  // the panel's last control
    await page.keyboard.press('Tab');
    assert.equal(await frame.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Language',
                 'the next Tab stop after the panel');
  });
});
