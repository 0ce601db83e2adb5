// Packs the program for the pages: the linker writes the wasm as it is, which a plain static
// server sends as it is; deflated it is less than half (page.js unpacks it before the program
// starts, with the browser's own decoder or the fallback, inflate.js). Deterministic: the same
// input gives the same output.
// Usage: node pack-wasm.mjs page PAGE INFLATE_JS
//          the self-contained page: the linker embeds the wasm as a base64 data: URL, which gzip
//          can hardly shrink; this takes it out and puts it back as base64 of the deflated bytes
//          in a script of its own before the program's, together with the fallback decoder.
//        node pack-wasm.mjs site SITE_DIR
//          the site: its wasm file deflated in place (the site's script carries the fallback
//          decoder itself); the same bytes as a script, optikbank-program.js, for pages that may
//          load only scripts (a sandboxed frame); and their SHA-256, the digest the service
//          worker checks the file by, written into optikbank.js, which checks it too
//          (site-program.js).
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {deflateRawSync, inflateRawSync} from 'node:zlib';

const [kind, target, inflater] = process.argv.slice(2);
const wasmMagic = Buffer.from([0, 0x61, 0x73, 0x6d]);

function fail(message) {
  console.error(message);
  process.exit(1);
}

function packed(wasm) {
  if (!wasm.subarray(0, 4).equals(wasmMagic)) fail(`${target}: no wasm (packed already?)`);
  const deflated = deflateRawSync(wasm, {level: 9});
  if (!inflateRawSync(deflated).equals(wasm)) fail(`${target}: the packed program does not unpack to itself`);
  console.log(`${target}: program ${wasm.length} bytes, packed ${deflated.length}`);
  return deflated;
}

const carried = (deflated) => `var optikPackedWasm = '${deflated.toString('base64')}';\n`;

function packPage() {
  const html = readFileSync(target, 'utf8');
  const embedded = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/g;
  const found = [...html.matchAll(embedded)];
  if (found.length !== 1) fail(`${target}: expected one embedded wasm, found ${found.length}`);
  const scriptStart = html.lastIndexOf('<script>', found[0].index);
  if (scriptStart < 0) fail(`${target}: the embedded wasm stands in no <script>`);
  const deflated = packed(Buffer.from(found[0][1], 'base64'));
  const carrier = `<script>${carried(deflated)}${readFileSync(inflater, 'utf8')}</script>\n`;
  const emptied = html.slice(0, found[0].index) + 'data:application/octet-stream;base64,' +
                  html.slice(found[0].index + found[0][0].length);
  writeFileSync(target, emptied.slice(0, scriptStart) + carrier + emptied.slice(scriptStart));
}

function packSite() {
  const file = join(target, 'optikbank.wasm');
  const deflated = packed(readFileSync(file));
  writeFileSync(file, deflated);
  writeFileSync(join(target, 'optikbank-program.js'), carried(deflated));
  const script = join(target, 'optikbank.js');
  const code = readFileSync(script, 'utf8');
  // The placeholder, or the hash of an earlier run over the same script, in either quotes (the
  // linker's minifier chooses).
  const stamp = /(['"])sha256:(%OPTIK_PROGRAM_SHA256%|[0-9a-f]{64})\1/g;
  const stamps = code.match(stamp) ?? [];
  if (stamps.length !== 1) fail(`${script}: expected one place for the program's SHA-256, found ${stamps.length}`);
  const digest = createHash('sha256').update(deflated).digest('hex');
  writeFileSync(script, code.replace(stamp, (found, quote) => `${quote}sha256:${digest}${quote}`));
}

const kinds = {page: [packPage, 3], site: [packSite, 2]};
const [pack, words] = kinds[kind] ?? [];
if (!pack || process.argv.length - 2 !== words) fail('usage: node pack-wasm.mjs page PAGE INFLATE_JS | site SITE_DIR');
pack();
