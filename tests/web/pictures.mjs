// Reading pictures as {width, height, rgb} with three bytes a pixel: the headless program's
// PPM files, the browsers' PNG screenshots and greyscale rasters of prints. Needs nothing but node, so that tools can use
// it too.
import {inflateSync} from 'node:zlib';

// Binary PPM, or PGM (grey, as a greyscale raster of a print), each grey given as red, green
// and blue alike.
export function readPpm(buffer) {
  const header = buffer.toString('latin1', 0, 32).match(/^P([56])\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error('not a binary PPM or PGM');
  const [width, height] = [+header[2], +header[3]];
  const body = buffer.subarray(header[0].length);
  if (header[1] === '6') return {width, height, rgb: body};
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) rgb.fill(body[i], i * 3, i * 3 + 3);
  return {width, height, rgb};
}

// 8-bit RGB or RGBA PNGs, as the browsers' screenshots are.
export function readPng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('PNG: only 8-bit, not interlaced');
      channels = {2: 3, 6: 4}[body[9]];
      if (!channels) throw new Error(`PNG: colour type ${body[9]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgb = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xFF;
    }
    for (let x = 0; x < width; ++x)
      line.copy(rgb, (y * width + x) * 3, x * channels, x * channels + 3);
    previous = line;
  }
  return {width, height, rgb};
}
