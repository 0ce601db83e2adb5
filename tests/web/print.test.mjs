// The print as a greyscale school printer makes it: Chromium prints the page to PDF on A4
// (DevTools' Page.printToPDF), poppler rasterises the PDF in grey (pdftoppm -gray), and the
// sheet's pixels are checked: one A4 page; the bench alone (8:3), its rays, axis, lens plane
// and dimension lines at least 3:1 and its labels at least 4.5:1 against the bench, in grey;
// nothing solid besides it (no button of the panel or of the page); the worksheet once.
// OPTIK_PRINT_EVIDENCE=FILE.png keeps the sheet's greyscale raster there.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import * as h from './harness.mjs';
import {benchRectangle, measure} from '../../tools/measure-contrast.mjs';

h.requireOutputs();
const reference = h.loadReferences();
// Dots per inch of the raster: a page pixel of the printed bench is about 4.1 raster pixels,
// which poppler draws sharp (it smooths images it enlarges less than four times).
const dpi = 450;
const scratch = mkdtempSync(join(tmpdir(), 'optik-print-'));
let browser;

before(async () => { browser = await h.launchChromium('chromium-print'); });
after(async () => {
  await browser?.close();
  rmSync(scratch, {recursive: true, force: true});
});

const run = (program, args) => {
  try {
    return execFileSync(program, args, {encoding: 'latin1'});
  } catch (error) {
    if (error.code === 'ENOENT') throw new Error(`${program} is missing (Debian package poppler-utils)`);
    throw error;
  }
};

// Whether the sheet has a solid square of side pixels, not white, outside the rectangle: a
// button's face (text's strokes are far thinner).
function solidSquareOutside(sheet, rectangle, side) {
  const {width, height} = sheet;
  // Summed areas of the pixels that are not white and lie outside the rectangle.
  const sums = new Int32Array((width + 1) * (height + 1));
  for (let y = 0; y < height; ++y) {
    let row = 0;
    for (let x = 0; x < width; ++x) {
      const inside = x >= rectangle.x && x < rectangle.x + rectangle.width && y >= rectangle.y && y < rectangle.y + rectangle.height;
      row += !inside && sheet.rgb[(y * width + x) * 3] < 235 ? 1 : 0;
      sums[(y + 1) * (width + 1) + x + 1] = sums[y * (width + 1) + x + 1] + row;
    }
  }
  for (let y = side; y <= height; ++y)
    for (let x = side; x <= width; ++x) {
      const area = sums[y * (width + 1) + x] - sums[(y - side) * (width + 1) + x] -
                   sums[y * (width + 1) + x - side] + sums[(y - side) * (width + 1) + x - side];
      if (area === side * side) return {x: x - side, y: y - side};
    }
  return null;
}

// As the print dialog prints by default, and with its background graphics on.
for (const printBackground of [false, true]) {
  test(`A4 in grey${printBackground ? ', with backgrounds' : ''}: one sheet, the bench readable, no button, the worksheet once`, async (t) => {
    const context = await browser.createBrowserContext();
    t.after(() => context.close());
    const page = await context.newPage();
    await page.setViewport({width: 1366, height: 768, deviceScaleFactor: 1});
    await page.goto(`file://${h.dist}/optikbank.html`);
    await page.waitForFunction(() => +(document.querySelector('canvas')?.dataset.frames ?? 0) >= 1, {timeout: h.patience});
    const session = await page.createCDPSession();
    const {data} = await session.send('Page.printToPDF', {
      paperWidth: 210 / 25.4, paperHeight: 297 / 25.4, printBackground});
    const folder = mkdtempSync(join(scratch, 'sheet-'));
    const pdf = join(folder, 'sheet.pdf');
    writeFileSync(pdf, Buffer.from(data, 'base64'));

    const info = run('pdfinfo', [pdf]);
    assert.match(info, /^Pages:\s+1$/m, 'one sheet');
    const [, w, hgt] = info.match(/^Page size:\s+([\d.]+) x ([\d.]+) pts/m);
    assert.ok(Math.abs(+w - 595.3) < 1 && Math.abs(+hgt - 841.9) < 1, `A4 (${w} x ${hgt} pt)`);

    run('pdftoppm', ['-gray', '-r', String(dpi), pdf, join(folder, 'grey')]);
    const rasters = readdirSync(folder).filter((f) => f.startsWith('grey'));
    assert.deepEqual(rasters.length, 1, 'one page rasterised');
    const sheet = h.readPpm(readFileSync(join(folder, rasters[0])));
    if (!printBackground && process.env.OPTIK_PRINT_EVIDENCE)
      run('pdftoppm', ['-gray', '-r', String(dpi), '-png', '-singlefile', pdf, process.env.OPTIK_PRINT_EVIDENCE.replace(/\.png$/, '')]);

    // The bench alone: 8:3, the panel below it left out.
    const bench = benchRectangle(sheet);
    assert.ok(bench, 'the bench is on the sheet');
    t.diagnostic(`bench ${bench.width} x ${bench.height} at (${bench.x}, ${bench.y}) of ${sheet.width} x ${sheet.height}`);
    assert.ok(Math.abs(bench.width / bench.height - 8 / 3) < 0.02, `the bench alone, 8:3 (${bench.width} x ${bench.height})`);
    assert.ok(bench.width > sheet.width / 3, 'the bench is large on the sheet');

    const {roles} = measure(sheet, reference['key-c'], bench);
    for (const role of roles) {
      t.diagnostic(`${role.roles.join(', ')}: ${role.ratio.toFixed(2)}:1 over ${role.pixels} page pixels`);
      const least = role.roles.includes('labels') ? 4.5 : 3;
      assert.ok(role.ratio >= least, `${role.roles.join(', ')} ${role.ratio.toFixed(2)}:1 in grey, at least ${least}:1`);
    }
    // Nothing solid of 3 mm beside the bench: the program's buttons are 4.4 mm tall when
    // printed, the page's controls larger.
    const solid = solidSquareOutside(sheet, bench, Math.round(3 / 25.4 * dpi));
    assert.equal(solid, null, `something solid at ${JSON.stringify(solid)}: a button`);

    const words = run('pdftotext', [pdf, '-']);
    for (const heading of [/Aufgabe 1:/g, /Aufgabe 2:/g])
      assert.equal(words.match(heading)?.length ?? 0, 1, `${heading.source} once`);
  });
}
