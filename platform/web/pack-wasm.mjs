// Packs the program inside the self-contained page: the linker embeds the wasm as a base64
// data: URL, which gzip can hardly shrink; this takes it out, deflates it and puts it back as
// base64 of the deflated bytes in a script of its own before the program's script, together
// with the fallback decoder (inflate.js). page.js unpacks it before the program starts.
// Deterministic: the same page in gives the same page out. Usage: node pack-wasm.mjs PAGE INFLATE_JS
import {readFileSync, writeFileSync} from 'node:fs';
import {deflateRawSync, inflateRawSync} from 'node:zlib';

const [page, inflater] = process.argv.slice(2);
const html = readFileSync(page, 'utf8');
const embedded = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/g;
const found = [...html.matchAll(embedded)];
if (found.length !== 1) {
  console.error(`${page}: expected one embedded wasm, found ${found.length}`);
  process.exit(1);
}
const wasm = Buffer.from(found[0][1], 'base64');
const packed = deflateRawSync(wasm, {level: 9});
if (!inflateRawSync(packed).equals(wasm)) {
  console.error('the packed program does not unpack to itself');
  process.exit(1);
}
const scriptStart = html.lastIndexOf('<script>', found[0].index);
if (scriptStart < 0) {
  console.error(`${page}: the embedded wasm stands in no <script>`);
  process.exit(1);
}
const carrier = `<script>var optikPackedWasm = '${packed.toString('base64')}';\n` +
                `${readFileSync(inflater, 'utf8')}</script>\n`;
const emptied = html.slice(0, found[0].index) + 'data:application/octet-stream;base64,' +
                html.slice(found[0].index + found[0][0].length);
writeFileSync(page, emptied.slice(0, scriptStart) + carrier + emptied.slice(scriptStart));
console.log(`${page}: program ${wasm.length} bytes, packed ${packed.length}`);
