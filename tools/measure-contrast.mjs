#!/usr/bin/env node
// Contrast ratios measured from a picture of the bench as it came out (a screenshot of a window
// or page, or a print's raster): the rays, the axis, the lens plane and dimension lines, and the
// labels, each against the bench. The headless program's picture of the same moment (a PPM of
// web_reference: first.ppm, key-c.ppm) says which page pixel shows what, by the colours of the
// bench's palettes (records/Appearance.cpp); each such page pixel is read at its centre in the
// picture, and a role's ratio is that of the median luminance of its pixels against the median
// of the bench's.
//
//   node tools/measure-contrast.mjs PICTURE REFERENCE.ppm [X Y WIDTH HEIGHT [PAGE_ROWS]]
//
// PICTURE is a PNG, PPM or PGM. The page lies in the rectangle given, else in the largest 4:3
// rectangle of the picture, centred (the windows' and the page's fit); PAGE_ROWS (600, or 300
// for a print, which shows the bench alone) are the page's rows in it.
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {readPng, readPpm} from '../tests/web/pictures.mjs';

const pageW = 800;
const benchRows = 300;
const root = join(dirname(fileURLToPath(import.meta.url)), '..');

// Relative luminance of an sRGB colour [r, g, b] and the contrast ratio of two luminances.
export const luminance = (p) => {
  const lin = (v) => { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
};
export const ratioOf = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);

const roleNames = ['rays', 'axis', 'lens plane', 'dimension lines', 'labels'];

// The bench's palettes, default first: [{colour (0xRRGGBB): [role names]}].
export function palettes(source = readFileSync(join(root, 'records', 'Appearance.cpp'), 'utf8')) {
  return [...source.matchAll(/\{((?:0xFF[0-9A-F]{6}, ){5})\d+\}/g)].map((m) => {
    const roles = new Map();
    m[1].split(', ').filter(Boolean).forEach((c, i) => {
      const colour = parseInt(c.slice(4), 16);
      roles.set(colour, [...(roles.get(colour) ?? []), roleNames[i]]);
    });
    return roles;
  });
}

const colourAt = (p, x, y) => {
  const i = (y * p.width + x) * 3;
  return (p.rgb[i] << 16) | (p.rgb[i + 1] << 8) | p.rgb[i + 2];
};

// The picture's rectangle that shows the page (or the bench alone, pageRows 300).
export const fitRectangle = (picture) => {
  const scale = Math.min(picture.width / pageW, picture.height / 600);
  const width = Math.round(pageW * scale), height = Math.round(600 * scale);
  return {x: Math.trunc((picture.width - width) / 2), y: Math.trunc((picture.height - height) / 2), width, height, pageRows: 600};
};

// On a printed sheet: the bench's rectangle, the first band of rows from the top most of whose
// pixels are not the paper's white, as far as most of its columns' pixels are not.
export function benchRectangle(sheet) {
  const inked = (x, y) => sheet.rgb[(y * sheet.width + x) * 3] < 250;
  const rowInked = (y) => {
    let count = 0;
    for (let x = 0; x < sheet.width; ++x) count += inked(x, y);
    return count > sheet.width / 2;
  };
  let top = 0;
  while (top < sheet.height && !rowInked(top)) ++top;
  let bottom = top;
  while (bottom + 1 < sheet.height && rowInked(bottom + 1)) ++bottom;
  if (top === sheet.height) return null;
  const columns = [];
  for (let x = 0; x < sheet.width; ++x) {
    let count = 0;
    for (let y = top; y <= bottom; ++y) count += inked(x, y);
    if (count > (bottom - top + 1) / 2) columns.push(x);
  }
  return {x: columns[0], y: top, width: columns[columns.length - 1] - columns[0] + 1, height: bottom - top + 1, pageRows: benchRows};
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};

// [{roles, pixels, ratio}] for the bench of picture in rectangle, read by reference; the
// bench's own luminance as bench.
export function measure(picture, reference, rectangle = fitRectangle(picture)) {
  const rows = Math.min(benchRows, rectangle.pageRows);
  const counts = new Map();
  for (let y = 0; y < rows; ++y)
    for (let x = 0; x < pageW; ++x) counts.set(colourAt(reference, x, y), (counts.get(colourAt(reference, x, y)) ?? 0) + 1);
  const benchColour = [...counts].sort((a, b) => b[1] - a[1])[0][0];
  const roles = palettes().find((p) => [...p.keys()].every((c) => counts.has(c)));
  if (!roles) throw new Error('the reference shows neither palette');
  const seen = (x, y) => {
    const px = rectangle.x + Math.floor((x + 0.5) * rectangle.width / pageW);
    const py = rectangle.y + Math.floor((y + 0.5) * rectangle.height / rectangle.pageRows);
    const i = (py * picture.width + px) * 3;
    return luminance([picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]]);
  };
  const found = new Map([...roles.keys(), benchColour].map((c) => [c, []]));
  for (let y = 1; y < rows - 1; ++y) {
    for (let x = 1; x < pageW - 1; ++x) {
      const colour = colourAt(reference, x, y);
      if (!found.has(colour)) continue;
      // The bench is read away from anything drawn on it.
      if (colour === benchColour && [-1, 0, 1].some((dy) => [-1, 0, 1].some((dx) => colourAt(reference, x + dx, y + dy) !== benchColour))) continue;
      found.get(colour).push(seen(x, y));
    }
  }
  const bench = median(found.get(benchColour));
  return {bench, roles: [...roles].map(([colour, names]) => ({
    roles: names, pixels: found.get(colour).length, ratio: ratioOf(median(found.get(colour)), bench)}))};
}

function main([file, referenceFile, ...rect]) {
  if (!file || !referenceFile) {
    console.error('usage: node tools/measure-contrast.mjs PICTURE REFERENCE.ppm [X Y WIDTH HEIGHT [PAGE_ROWS]]');
    return 2;
  }
  const bytes = readFileSync(file);
  const picture = bytes[0] === 0x89 ? readPng(bytes) : readPpm(bytes);
  const [x, y, width, height, pageRows = 600] = rect.map(Number);
  const rectangle = rect.length >= 4 ? {x, y, width, height, pageRows} : fitRectangle(picture);
  const {roles} = measure(picture, readPpm(readFileSync(referenceFile)), rectangle);
  for (const role of roles)
    console.log(`${role.roles.join(', ').padEnd(40)} ${role.ratio.toFixed(2).padStart(6)}:1  (${role.pixels} page pixels)`);
  return 0;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) process.exitCode = main(process.argv.slice(2));
