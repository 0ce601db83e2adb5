// Measures the browser program in headless Chromium: sizes of the outputs, navigation to the
// first frame, one present (conversion and upload of a page), a key and a drag's move to the
// changed canvas, and the renderer's processor time and wake-ups while the program idles
// (and, for comparison, while an empty page idles), with the page's timer, interval,
// animation-frame and message callbacks that fire meanwhile. Figures only; nothing here
// passes or fails.
// Usage: node tests/web/measure.mjs <build-web/dist>   (tools/measure-web.sh runs it); with
// OPTIK_MEASURE_URL set, the navigation figures are taken for that page instead (for comparison).
import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {clockTick} from './measure-clock.mjs';

import puppeteer from 'puppeteer-core';

import {chromiumArguments, freshProfile} from './harness.mjs';

const dist = process.argv[2] ?? process.env.OPTIK_WEB_DIST;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fixed = (value, digits = 2) => value.toFixed(digits);
const loadAverage = () => readFileSync('/proc/loadavg', 'latin1').split(' ')[0];

function sizes() {
  const single = readFileSync(join(dist, 'optikbank.html'));
  console.log(`optikbank.html: ${single.length} bytes raw, ${gzipSync(single, {level: 9}).length} bytes gzip -9`);
  let raw = 0, packed = 0;
  for (const name of readdirSync(join(dist, 'site'))) {
    const data = readFileSync(join(dist, 'site', name));
    raw += data.length;
    packed += gzipSync(data, {level: 9}).length;
  }
  console.log(`site/: ${raw} bytes raw, ${packed} bytes gzip -9 (all files)`);
}

// The processor time (ms) of each of the browser's renderer processes so far and how often
// their threads were put on a processor (wake-ups), from /proc, by process id: schedstat
// counts in nanoseconds, so that a few milliseconds of idling show.
function rendererUses(browserPid) {
  const uses = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = readFileSync(`/proc/${entry}/cmdline`, 'latin1');
      if (!command.includes('--type=renderer')) continue;
      const stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (+fields[1] !== browserPid && !command.includes(`optik-web-measure`)) continue;
      const use = {ms: 0, wakeups: 0};
      for (const task of readdirSync(`/proc/${entry}/task`)) {
        const [running, , runs] = readFileSync(`/proc/${entry}/task/${task}/schedstat`, 'latin1').split(' ');
        use.ms += running / 1e6;
        use.wakeups += +runs;
      }
      uses.set(entry, use);
    } catch {
      // the process or thread has gone
    }
  }
  return uses;
}

// What the renderers in after took since before: of all together and of the one that took most.
function rendererGrowth(before, after) {
  const all = {ms: 0, wakeups: 0};
  let busiest = {pid: '', ms: -1, wakeups: 0};
  for (const [pid, use] of after) {
    const ms = use.ms - (before.get(pid)?.ms ?? 0);
    const wakeups = use.wakeups - (before.get(pid)?.wakeups ?? 0);
    all.ms += ms;
    all.wakeups += wakeups;
    if (ms > busiest.ms) busiest = {pid, ms, wakeups};
  }
  return {all, busiest};
}

const rendererCpuMs = (browserPid) => [...rendererUses(browserPid).values()].reduce((sum, use) => sum + use.ms, 0);

// Runs in the page before its own scripts: counts the callbacks of timers, intervals and
// animation frames that fire, so that an idle page can show that nothing wakes it.
function countTimerCallbacks() {
  const fired = {setTimeout: 0, setInterval: 0, requestAnimationFrame: 0, MessageChannel: 0};
  window.optikTimersFired = fired;
  const wrap = (name) => {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      if (typeof callback !== 'function') return original.call(this, callback, ...rest);
      return original.call(this, function (...args) {
        fired[name] += 1;
        return callback.apply(this, args);
      }, ...rest);
    };
  };
  ['setTimeout', 'setInterval', 'requestAnimationFrame'].forEach(wrap);
  // Zero-delay wake-ups by message (some runtimes schedule with them instead of timers).
  const port = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
  Object.defineProperty(MessagePort.prototype, 'onmessage', {
    configurable: true,
    get() { return port.get.call(this); },
    set(handler) {
      port.set.call(this, typeof handler !== 'function' ? handler : function (...args) {
        fired.MessageChannel += 1;
        return handler.apply(this, args);
      });
    },
  });
}

// The renderer's processor time and wake-ups while the page at url sits untouched, in three
// windows of 10 s from 2 s after its first frame (the browser has chores of its own some
// seconds after a load, an empty page as much as ours), and the page's callbacks that fire
// meanwhile. The page's renderer is the one that worked most while the page loaded; the
// others (the first tab's, a spare one) count only in the figure for all renderers. The
// browser is asked nothing during a window, so that the asking is not counted.
async function measureIdle(page, pid, url, what) {
  const beforeLoad = rendererUses(pid);
  await page.goto(url);
  await page.waitForFunction(() => !window.optikPage || performance.getEntriesByName('optik-first-frame').length > 0);
  const pageRenderer = rendererGrowth(beforeLoad, rendererUses(pid)).busiest.pid;
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async (name) => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const pageState = () => page.evaluate(() => ({fired: {...window.optikTimersFired},
                                                  frames: +(document.querySelector('canvas').dataset.frames ?? 0)}));
  const seconds = 10;
  for (let window = 1; window <= 3; ++window) {
    const load = loadAverage();
    const taskBefore = await metric('TaskDuration');
    const before = await pageState();
    const usesBefore = rendererUses(pid);
    const begin = performance.now();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const usesAfter = rendererUses(pid);
    const elapsed = (performance.now() - begin) / 1000;
    const after = await pageState();
    const task = (await metric('TaskDuration')) - taskBefore;
    const {all} = rendererGrowth(usesBefore, usesAfter);
    const own = {ms: usesAfter.get(pageRenderer).ms - usesBefore.get(pageRenderer).ms,
                 wakeups: usesAfter.get(pageRenderer).wakeups - usesBefore.get(pageRenderer).wakeups};
    const fired = Object.keys(after.fired).map((name) => `${name} ${after.fired[name] - before.fired[name]}`);
    const share = (ms) => fixed(ms / (elapsed * 10), 3);
    const perSecond = (count) => fixed(count / elapsed, 1);
    console.log(`idle ${seconds} s (window ${window} of 3), ${what}: the page's renderer ` +
                `${fixed(own.ms, 1)} ms = ${share(own.ms)} % of one core, ${perSecond(own.wakeups)} wake-ups/s; ` +
                `all renderers ${share(all.ms)} %, ${perSecond(all.wakeups)} wake-ups/s; main-thread tasks ` +
                `${fixed(task * 1000, 1)} ms; load average ${load}`);
    console.log(`idle ${seconds} s (window ${window} of 3), ${what}: callbacks fired: ${fired.join(', ')}; ` +
                `frames presented ${after.frames - before.frames}`);
  }
  await session.detach();
}

async function measureKeys(page, label) {
  const keys = await page.evaluate(async () => {
    const canvas = document.querySelector('canvas');
    const results = [];
    for (let i = 0; i < 40; ++i) {
      const key = i % 2 ? 'k' : 'g';
      const changed = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          observer.disconnect();
          resolve(performance.now());
        });
        observer.observe(canvas, {attributes: true, attributeFilter: ['data-frames']});
      });
      const start = performance.now();
      window.dispatchEvent(new KeyboardEvent('keydown', {key, code: 'Key' + key.toUpperCase()}));
      const done = await changed;
      const painted = await new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
      results.push({toCanvas: done - start, toFrame: painted - start, present: optikPage.lastPresentMs,
                    upload: optikPage.lastUploadMs, scale: optikPage.lastScaleMs});
      await new Promise((resolve) => setTimeout(resolve, 30));
    }
    return results;
  });
  const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
  const of = (name) => keys.map((k) => k[name]);
  console.log(`${label}: one present (conversion, upload and scaling): median ${fixed(median(of('present')), 3)} ms, ` +
              `mean ${fixed(mean(of('present')), 3)} ms of 40; the upload alone (putImageData): ` +
              `median ${fixed(median(of('upload')), 3)} ms; the scaling alone (drawImage twice): ` +
              `median ${fixed(median(of('scale')), 3)} ms`);
  console.log(`${label}: key to changed canvas: median ${fixed(median(of('toCanvas')))} ms, ` +
              `max ${fixed(Math.max(...of('toCanvas')))} ms; to the next animation frame: ` +
              `median ${fixed(median(of('toFrame')))} ms, max ${fixed(Math.max(...of('toFrame')))} ms`);
}

// The same for the moves of a drag of the object from the start position: pressed on its trunk,
// moved past the click slop (not counted: the press's own pause holds it), then 40 moves of 4
// page pixels right and left in turn.
async function measureDrag(page, label) {
  const times = await page.evaluate(async () => {
    const canvas = document.querySelector('canvas');
    const [left, top, width] = canvas.dataset.picture.split(' ').map(Number);
    const at = (x, y) => ({clientX: left + (x + 0.5) * width / 800, clientY: top + (y + 0.5) * width / 800});
    const send = (type, x, buttons) => window.dispatchEvent(new PointerEvent(type, {
      ...at(x, 120), buttons, button: 0, isPrimary: true, pointerType: 'mouse', pointerId: 1}));
    const nextFrame = () => new Promise((resolve) => {
      const observer = new MutationObserver(() => {
        observer.disconnect();
        resolve(performance.now());
      });
      observer.observe(canvas, {attributes: true, attributeFilter: ['data-frames']});
    });
    send('pointerdown', 100, 1);
    let changed = nextFrame();
    send('pointermove', 110, 1);
    await changed;
    const results = [];
    for (let i = 0; i < 40; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 30));
      changed = nextFrame();
      const start = performance.now();
      send('pointermove', i % 2 ? 110 : 114, 1);
      results.push(await changed - start);
    }
    send('pointerup', 110, 0);
    return results;
  });
  console.log(`${label}: drag move to changed canvas: median ${fixed(median(times))} ms, max ${fixed(Math.max(...times))} ms`);
}

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, defaultViewport: null,
  args: chromiumArguments(freshProfile('measure')),
});
try {
  sizes();
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
  const url = process.env.OPTIK_MEASURE_URL ?? `file://${dist}/optikbank.html`;
  const firstFrame = [];
  const pid = browser.process().pid;
  await page.goto(url);
  const cpuStart = rendererCpuMs(pid);
  for (let i = 0; i < 15; ++i) {
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('optik-first-frame').length > 0);
    firstFrame.push(await page.evaluate(() => performance.getEntriesByName('optik-first-frame')[0].startTime));
  }
  const cpuPerStart = (rendererCpuMs(pid) - cpuStart) / 15;
  console.log(`navigation to first frame: median ${fixed(median(firstFrame), 1)} ms of 15 ` +
              `(min ${fixed(Math.min(...firstFrame), 1)}, max ${fixed(Math.max(...firstFrame), 1)}); ` +
              `renderer processor time per start ${fixed(cpuPerStart, 1)} ms; load average ${loadAverage()}`);

  // Keys g and k alternate, so that every key changes the picture: one present at the page's
  // own size, and filling larger viewports (a 4:3 picture of 1440 x 1080 and 2880 x 2160, and
  // a 1920 x 1080 screen, whose picture is 1440 x 1080 between bars).
  for (const [width, height] of [[800, 600], [1440, 1080], [1920, 1080], [2880, 2160]]) {
    await page.setViewport({width, height, deviceScaleFactor: 1});
    await page.goto(url);
    await page.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1);
    await measureKeys(page, `${width} x ${height}`);
    await measureDrag(page, `${width} x ${height}`);
  }
  await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});

  await page.evaluateOnNewDocument(countTimerCallbacks);
  const blank = 'data:text/html,<!doctype html><title>blank</title><canvas width="800" height="600"></canvas>';
  await measureIdle(page, pid, blank, 'an empty page with a canvas (the browser\'s floor)');
  await measureIdle(page, pid, url, 'the program');
} finally {
  await browser.close();
}
