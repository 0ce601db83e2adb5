// Measures the browser program in headless Chromium: sizes of the outputs, navigation to the
// first frame, one present (conversion and upload of a page), key to changed canvas, and the
// renderer's processor use while the program idles. Figures only; nothing here passes or fails.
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

// The processor time (ms) of the browser's renderer processes so far, from /proc.
function rendererCpuMs(browserPid) {
  let total = 0;
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = readFileSync(`/proc/${entry}/cmdline`, 'latin1');
      if (!command.includes('--type=renderer')) continue;
      const stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (+fields[1] !== browserPid && !command.includes(`optik-web-measure`)) continue;
      total += (+fields[11] + +fields[12]) * 1000 / clockTick;
    } catch {
      // the process has gone
    }
  }
  return total;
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

  // Keys g and k alternate, so that every key changes the picture.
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
                    upload: optikPage.lastUploadMs});
      await new Promise((resolve) => setTimeout(resolve, 30));
    }
    return results;
  });
  const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
  const presents = keys.map((k) => k.present);
  const uploads = keys.map((k) => k.upload);
  console.log(`one present (conversion and upload): median ${fixed(median(presents), 3)} ms, ` +
              `mean ${fixed(mean(presents), 3)} ms of 40; the upload alone (putImageData): ` +
              `median ${fixed(median(uploads), 3)} ms, mean ${fixed(mean(uploads), 3)} ms`);
  console.log(`key to changed canvas: median ${fixed(median(keys.map((k) => k.toCanvas)))} ms, ` +
              `max ${fixed(Math.max(...keys.map((k) => k.toCanvas)))} ms; to the next animation frame: ` +
              `median ${fixed(median(keys.map((k) => k.toFrame)))} ms`);

  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('optik-first-frame').length > 0);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async (name) => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const seconds = 10;
  const cpuBefore = rendererCpuMs(pid);
  const taskBefore = await metric('TaskDuration');
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const cpu = rendererCpuMs(pid) - cpuBefore;
  const task = (await metric('TaskDuration')) - taskBefore;
  console.log(`idle for ${seconds} s: renderer processor time ${fixed(cpu, 0)} ms = ` +
              `${fixed(cpu / (seconds * 10))} % of one core; main-thread tasks ${fixed(task * 1000, 1)} ms = ` +
              `${fixed(task * 100 / seconds, 3)} %`);
} finally {
  await browser.close();
}
