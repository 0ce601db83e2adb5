// A blind pupil does the whole worksheet in Chromium with the keyboard alone: every task's keys
// (Tab, Enter, letters, the sliders' keys, F1, "Info"), and what a screen reader is given after
// each: the focused element as the accessibility tree holds it, every text the live region is
// given, and the picture's description where the pupil reads it. The lines that answer each task
// are asserted, every message comes once, and nothing else is said. In German and in English;
// with OPTIK_WALK_TRANSCRIPTS set to a folder, each walk's transcript is written there
// (browser-walk-<language>.txt).
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as h from './harness.mjs';

h.requireOutputs();

let browser;

before(async () => {
  browser = await h.launchChromium('chromium-walk');
});

after(async () => {
  await browser?.close();
});

// The walk: each step a task's keys and how many messages they give ('frame': none, but a new
// frame). The picture's description is read where a step says `read`.
const walk = [
  {task: '1 a)', key: 'F1', says: 1},
  {task: '1 a)', key: 'Escape', says: 'frame'},
  {task: '1 a)', key: 'Tab'},
  {task: '1 a)', key: 'Enter', says: 1},
  ...Array(8).fill({task: '1 a)', key: 'Tab'}),
  ...Array(8).fill({task: '1 a)', key: 'Tab'}),
  {task: '1 a)', key: 'r', says: 1},
  {task: '1 b) c) d)', read: true},
  {task: '1 e)', key: 'Shift+Tab'},
  {task: '1 e)', key: 'Shift+Tab'},
  {task: '1 e)', key: 'PageDown', says: 1, read: true},
  {task: '1 e)', key: 'PageUp', says: 1},
  ...Array(9).fill({task: '2', key: 'Shift+Tab'}),
  {task: '2', key: 'Enter', says: 1},
  {task: '2 a)', key: 'Shift+Tab'},
  {task: '2 a)', key: 'Shift+Tab'},
  {task: '2 a)', key: 'Shift+Tab'},
  {task: '2 a)', key: 'Enter', says: 1},
  {task: '2 a)', key: 'Tab'},
  {task: '2 a)', key: 'Tab'},
  {task: '2 a)', key: 'Enter', says: 1},
  {task: '2 a)', key: 'Tab'},
  {task: '2 a)', key: 'Tab'},
  {task: '2 a)', key: 'Enter', says: 1},
  {task: '2 a)', key: 'Shift+Tab'},
  {task: '2 a)', key: 'Enter', says: 1},
  ...Array(9).fill({task: '2 b)', key: 'Tab'}),
  {task: '2 b)', keys: ['PageDown', 'PageDown', 'PageDown'], says: 1, read: true},
  {task: '2 c) d)', key: 'PageDown', says: 1, read: true},
  {task: 'end', key: 'e', says: 'ending'},
];

// What each language's walk must give: the focus names in order, and every message in order.
const languages = {
  de: {
    focus: ['Info', 'Gegenstand nach links', 'Gegenstand nach rechts', 'Gegenstand kleiner', 'Gegenstand größer',
      'Startposition', 'Brennweite kleiner', 'Brennweite größer', 'Ende', 'Vollbild', 'Sprache / Language',
      'Kontrast', 'Lupe', 'Hilfe (F1)', 'Gegenstandsweite g 75 mm', 'Gegenstandsgröße G 25 mm', 'Brennweite f 30 mm'],
    start: 'Gegenstandsweite g 75 mm, Bildweite b 50 mm, Gegenstandsgröße G 25 mm, Bildgröße B 16,8 mm, Brennweite f 30 mm',
    atStart: 'Der Gegenstand steht schon in der Startposition.',
    said: [
      /^Hilfe: Tasten und Maus r, l: den Gegenstand nach rechts, nach links schieben .* e, Ende: das Programm beenden$/,
      /^Abbildung mit Sammellinsen Die Simulation zeigt, .* Optik-Projekt 10\.03\.26 /,
      'Die Taste r schiebt den Gegenstand nur näher an die Linse, solange die Gegenstandsweite größer als die dreifache Brennweite ist.',
      /^Der Brennpunktstrahl ist jetzt hinter der Linse strichpunktiert: Er trifft die Linsenebene außerhalb der Linse\. Gegenstandsweite g 70 mm, /,
      /^Der Brennpunktstrahl ist jetzt wieder durchgehend: Er trifft die Linse\. Gegenstandsweite g 75 mm, /,
    ],
    // Tasks 2 on: from the start position.
    saidFromStart: [
      'at start',  // Startposition at the start: why nothing moved, then the start values
      'Gegenstandsweite g 74 mm, Bildweite b 50,5 mm, Bildgröße B 17 mm',
      /^Gegenstandsgröße G 26 mm, Bildgröße B /,
      /^Bildweite b [\d,]+ mm, Bildgröße B [\d,]+ mm, Brennweite f 29,5 mm$/,
      null,  // the start values
      /^Das Bild ist jetzt genau so groß wie der Gegenstand\. .*Gegenstandsweite g 60 mm, Bildweite b 60 mm, Bildgröße B 25 mm$/,
      /^Das Bild ist jetzt größer als der Gegenstand\. Gegenstandsweite g 55 mm, Bildweite b 66 mm, Bildgröße B 30 mm$/,
    ],
    rays: ['Mittelpunktstrahl', 'Brennpunktstrahl', 'dritte Strahl'],
    paths: ['läuft geradeaus weiter', 'parallel zur optischen Achse', 'gebrochen'],
    dashed: /strichpunktiert gezeichnet/,
    same: /genau so groß wie der Gegenstand/,
    larger: /größer als der Gegenstand/,
    symbols: ['Gegenstandsweite g', 'Bildweite b', 'Gegenstandsgröße G', 'Bildgröße B'],
    decimal: ',',
    worksheet: 'Arbeitsblatt',
    tasks: ['Aufgabe 1:', 'a) Mache dich', 'e) Warum wird', 'Aufgabe 2:', 'd) Überprüfe die sogenannte Linsengleichung'],
  },
  en: {
    focus: ['Info', 'Move object left', 'Move object right', 'Make object smaller', 'Make object larger',
      'Start position', 'Shorter focal length', 'Longer focal length', 'Quit', 'Full screen', 'Language',
      'Contrast', 'Magnifying glass', 'Help (F1)', 'Object distance g 75 mm', 'Object height G 25 mm', 'Focal length f 30 mm'],
    start: 'Object distance g 75 mm, Image distance b 50 mm, Object height G 25 mm, Image height B 16.8 mm, Focal length f 30 mm',
    atStart: 'The object is already in the start position.',
    said: [
      /^Help: keys and mouse r, l: move the object right, left .* e, Quit: end the program$/,
      /^Image formation by converging lenses The simulation shows .* Optik-Projekt 10\.03\.26 /,
      'The key r moves the object closer to the lens only while the object distance is more than three times the focal length.',
      /^The focal ray is now dash-dotted behind the lens: it meets the lens plane outside the lens\. Object distance g 70 mm, /,
      /^The focal ray is solid again: it meets the lens\. Object distance g 75 mm, /,
    ],
    saidFromStart: [
      'at start',
      'Object distance g 74 mm, Image distance b 50.5 mm, Image height B 17 mm',
      /^Object height G 26 mm, Image height B /,
      /^Image distance b [\d.]+ mm, Image height B [\d.]+ mm, Focal length f 29\.5 mm$/,
      null,
      /^The image is now exactly as large as the object\. .*Object distance g 60 mm, Image distance b 60 mm, Image height B 25 mm$/,
      /^The image is now larger than the object\. Object distance g 55 mm, Image distance b 66 mm, Image height B 30 mm$/,
    ],
    rays: ['central ray', 'focal ray', 'third ray'],
    paths: ['straight on', 'parallel to the optical axis', 'refracted'],
    dashed: /drawn dash-dotted/,
    same: /exactly as large as the object/,
    larger: /larger than the object/,
    symbols: ['Object distance g', 'Image distance b', 'Object height G', 'Image height B'],
    decimal: '.',
    worksheet: 'Worksheet',
    tasks: ['Task 1:', 'a) Get to know', 'e) Why is one', 'Task 2: First put', 'd) Check the so-called lens equation',
      'G, g belong to the object'],
  },
};

const pictureName = {de: 'Optische Bank mit Sammellinse', en: 'Optical bench with a converging lens'};

async function press(page, name) {
  const [modifier, key] = name.includes('+') ? name.split('+') : [null, name];
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

// The focused element as the accessibility tree gives it: role and name, a slider's value as
// its text (the protocol reports only a slider's number: its aria-valuetext is read beside it).
async function focusLine(page, session) {
  const {result} = await session.send('Runtime.evaluate', {expression: 'document.activeElement'});
  const {nodes} = await session.send('Accessibility.getPartialAXTree', {objectId: result.objectId, fetchRelatives: false});
  const node = nodes[0];
  const role = node.role?.value;
  const valueText = role === 'slider' ? ' ' + await page.evaluate(() => document.activeElement.getAttribute('aria-valuetext')) : '';
  return {role, name: (node.name?.value ?? '') + valueText};
}

async function pictureDescription(session, language) {
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  const picture = nodes.find((n) => !n.ignored && n.role?.value === 'image' && n.name?.value === pictureName[language]);
  return picture?.description?.value ?? '';
}

// The numbers of a message ("Bildweite b 50,5 mm" -> {'Bildweite b': 50.5}).
function numbersOf(message, decimal) {
  const numbers = {};
  for (const [, label, value] of message.matchAll(/([^,.:]+? [gbGBf]) (-?[\d.,]+) mm/g))
    numbers[label.trim().replace(/^.*\. /, '')] = +value.replace(decimal, '.');
  return numbers;
}

async function doWalk(t, language) {
  const {page, session, problems} = await h.openProgram(browser, t, `file://${h.dist}/optikbank.html?lang=${language}`);
  const expected = languages[language];
  // The region's every text from the page's start on, in order.
  await page.waitForFunction((s) => document.querySelector('[role=status]')?.textContent === s,
                             {timeout: h.patience}, expected.start);
  await page.evaluate(() => {
    const region = document.querySelector('[role=status]');
    window.said = [region.textContent];
    new MutationObserver(() => window.said.push(region.textContent))
      .observe(region, {childList: true, characterData: true, subtree: true});
  });

  const transcript = [`# The worksheet walked with the keyboard alone in Chromium (${language}): the keys pressed, the`,
    '# focused element as the accessibility tree gives it, each text the live region is given, and the',
    '# picture\'s description where the pupil reads it.', '', `said: ${expected.start}`];
  const worksheet = await h.regionText(session, expected.worksheet);
  transcript.push('', `region "${expected.worksheet}":`, ...worksheet.map((line) => `  ${line}`));
  const record = {focus: [], said: [expected.start], read: [], worksheet};
  let task = '';
  for (const step of walk) {
    if (step.task !== task) {
      task = step.task;
      transcript.push('', `## ${task === 'end' ? 'leaving' : 'task ' + task}`);
    }
    const keys = step.keys ?? (step.key ? [step.key] : []);
    const count = await page.evaluate(() => window.said.length);
    const frames = await page.evaluate(() => +document.querySelector('canvas').dataset.frames);
    const focusBefore = await page.evaluate(() => document.activeElement);
    for (const key of keys) {
      const before = await page.evaluate(() => +document.querySelector('canvas').dataset.frames);
      await press(page, key);
      // One frame a slider key: each step counts from the value the last one set.
      if (keys.length > 1) await page.waitForFunction((n) => +document.querySelector('canvas').dataset.frames > n,
                                                      {timeout: h.patience}, before);
    }
    if (keys.length) transcript.push(`> ${keys.join(' ')}`);
    if (typeof step.says === 'number') {
      await page.waitForFunction((n) => window.said.length >= n, {timeout: h.patience}, count + step.says);
    } else if (step.says === 'frame') {
      await page.waitForFunction((n) => +document.querySelector('canvas').dataset.frames > n, {timeout: h.patience}, frames);
    } else if (step.says === 'ending') {
      await page.waitForSelector('.optik-ending', {timeout: h.patience});
    }
    const changed = await page.evaluateHandle((e) => document.activeElement !== e, focusBefore);
    if (keys.some((k) => k.endsWith('Tab')) && await changed.jsonValue()) {
      const focus = await focusLine(page, session);
      record.focus.push(focus.name);
      transcript.push(`  focus: ${focus.role} "${focus.name}"`);
    }
    for (const text of await page.evaluate((n) => window.said.slice(n), count)) {
      record.said.push(text);
      transcript.push(`  said: ${text}`);
    }
    if (step.read) {
      const described = await pictureDescription(session, language);
      record.read.push(described);
      transcript.push(`  picture "${pictureName[language]}", described: ${described}`);
    }
    if (step.says === 'ending') {
      const ending = await page.$eval('.optik-ending', (e) => e.innerText.split('\n').filter(Boolean).join(' | '));
      transcript.push(`  the page: ${ending}`);
    }
  }
  // Nothing more comes: the ending notice is the walk's last effect, and the region stays.
  record.said.push(...(await page.evaluate((n) => window.said.slice(n), record.said.length)));
  if (process.env.OPTIK_WALK_TRANSCRIPTS)
    writeFileSync(join(process.env.OPTIK_WALK_TRANSCRIPTS, `browser-walk-${language}.txt`), transcript.join('\n') + '\n');
  assert.deepEqual(problems, []);
  return record;
}

function matches(text, pattern) {
  return pattern instanceof RegExp ? pattern.test(text) : text === pattern;
}

describe('the worksheet walked with the keyboard alone', () => {
  for (const language of Object.keys(languages)) {
    test(`in ${language}: each task's answer is said or described, each change once`, async (t) => {
      const expected = languages[language];
      const record = await doWalk(t, language);
      // The tasks themselves, as the tree gives the worksheet.
      for (const start of expected.tasks)
        assert.ok(record.worksheet.some((line) => line.startsWith(start)), start);
      // 1 a): every control by its name, in the order Tab reaches them; help, the info card,
      // a refusal and the sliders' changes said.
      assert.deepEqual(record.focus.slice(0, expected.focus.length), expected.focus);
      const messages = [expected.start, ...expected.said, ...expected.saidFromStart];
      assert.equal(record.said.length, messages.length, `each change said once:\n${record.said.join('\n')}`);
      messages.forEach((pattern, k) => {
        if (pattern === null) pattern = expected.start;
        if (pattern === 'at start') pattern = `${expected.atStart} ${expected.start}`;
        assert.ok(matches(record.said[k], pattern), `message ${k}: ${record.said[k]}\n  expected ${pattern}`);
      });
      // 1 b): the values name G, B, g and b.
      for (const symbol of expected.symbols) assert.ok(expected.start.includes(symbol), symbol);
      // 1 c), d): the three rays and what each does behind the lens.
      const [atStart, dashed, same, larger] = record.read;
      for (const words of [...expected.rays, ...expected.paths]) assert.ok(atStart.includes(words), words);
      // 1 e): why the focal ray is drawn dash-dotted.
      assert.match(dashed, expected.dashed);
      // 2 b): as large as the object at g = 2f; larger closer to the lens.
      assert.match(same, expected.same);
      assert.match(larger, expected.larger);
      // 2 c), d): the values said at three settings answer A = B/G = b/g and 1/f = 1/b + 1/g
      // (to the values' rounding).
      const settings = [expected.start, record.said.at(-2), record.said.at(-1)].map((m) => numbersOf(m, expected.decimal));
      const full = [{...settings[0]}, {...settings[0], ...settings[1]}, {...settings[0], ...settings[1], ...settings[2]}];
      for (const values of full) {
        const [gv, bv, Gv, Bv] = expected.symbols.map((symbol) => values[symbol]);
        const fv = values[Object.keys(values).find((label) => / f$/.test(label))];
        assert.ok(Math.abs(Bv / Gv - bv / gv) < 0.01, `A = B/G = b/g: ${JSON.stringify(values)}`);
        assert.ok(Math.abs(1 / fv - (1 / bv + 1 / gv)) < 0.0005, `1/f = 1/b + 1/g: ${JSON.stringify(values)}`);
      }
    });
  }
});
