// Packs the program for the pages: the linker writes the wasm as it is, which a plain static
// server sends as it is; deflated it is less than half (page.js unpacks it before the program
// starts, with the browser's own decoder or the fallback, inflate.js). Deterministic: the same
// file in gives the same file out.
// Usage: node pack-wasm.mjs PAGE INFLATE_JS   the self-contained page: its wasm is embedded as a
//          base64 data: URL, which gzip can hardly shrink; this takes it out and puts it back as
//          base64 of the deflated bytes in a script of its own before the program's script,
//          together with the fallback decoder;
//        node pack-wasm.mjs --file WASM     the site's wasm file, deflated in place (the site's
//          script carries the fallback decoder itself).
import {readFileSync, writeFileSync} from 'node:fs';
import {deflateRawSync, inflateRawSync} from 'node:zlib';

const wasmMagic = Buffer.from([0, 0x61, 0x73, 0x6d]);

function packed(wasm, what) {
  if (!wasm.subarray(0, 4).equals(wasmMagic)) {
    console.error(`${what}: no wasm (packed already?)`);
    process.exit(1);
  }
  const deflated = deflateRawSync(wasm, {level: 9});
  if (!inflateRawSync(deflated).equals(wasm)) {
    console.error(`${what}: the packed program does not unpack to itself`);
    process.exit(1);
  }
  console.log(`${what}: program ${wasm.length} bytes, packed ${deflated.length}`);
  return deflated;
}

const [first, second] = process.argv.slice(2);
if (first === '--file') {
  writeFileSync(second, packed(readFileSync(second), second));
} else {
  const [page, inflater] = [first, second];
  const html = readFileSync(page, 'utf8');
  const embedded = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/g;
  const found = [...html.matchAll(embedded)];
  if (found.length !== 1) {
    console.error(`${page}: expected one embedded wasm, found ${found.length}`);
    process.exit(1);
  }
  const deflated = packed(Buffer.from(found[0][1], 'base64'), page);
  const scriptStart = html.lastIndexOf('<script>', found[0].index);
  if (scriptStart < 0) {
    console.error(`${page}: the embedded wasm stands in no <script>`);
    process.exit(1);
  }
  const carrier = `<script>var optikPackedWasm = '${deflated.toString('base64')}';\n` +
                  `${readFileSync(inflater, 'utf8')}</script>\n`;
  const emptied = html.slice(0, found[0].index) + 'data:application/octet-stream;base64,' +
                  html.slice(found[0].index + found[0][0].length);
  writeFileSync(page, emptied.slice(0, scriptStart) + carrier + emptied.slice(scriptStart));
}
