// Packs the program into script form: the linker's wasm deflated and written as base64 in a
// script (var optikPackedWasm) together with the fallback decoder (inflate.js); page.js unpacks
// it before the program starts. Deterministic: the same input gives the same output.
// Usage: node pack-wasm.mjs page PAGE INFLATE_JS
//          the self-contained page: the linker embeds the wasm as a base64 data: URL, which gzip
//          can hardly shrink; this takes it out and puts the packed script before the program's.
//        node pack-wasm.mjs site SITE_DIR INFLATE_JS
//          the site: its program packed as optikbank-program.js, for pages that may load only
//          scripts (a sandboxed frame), and the program's SHA-256 written into optikbank.js,
//          which checks it (site-program.js).
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {deflateRawSync, inflateRawSync} from 'node:zlib';

const [kind, target, inflater] = process.argv.slice(2);

function fail(message) {
  console.error(message);
  process.exit(1);
}

function packed(wasm) {
  const deflated = deflateRawSync(wasm, {level: 9});
  if (!inflateRawSync(deflated).equals(wasm)) fail('the packed program does not unpack to itself');
  console.log(`${target}: program ${wasm.length} bytes, packed ${deflated.length}`);
  return `var optikPackedWasm = '${deflated.toString('base64')}';\n${readFileSync(inflater, 'utf8')}`;
}

function packPage() {
  const html = readFileSync(target, 'utf8');
  const embedded = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/g;
  const found = [...html.matchAll(embedded)];
  if (found.length !== 1) fail(`${target}: expected one embedded wasm, found ${found.length}`);
  const scriptStart = html.lastIndexOf('<script>', found[0].index);
  if (scriptStart < 0) fail(`${target}: the embedded wasm stands in no <script>`);
  const carrier = `<script>${packed(Buffer.from(found[0][1], 'base64'))}</script>\n`;
  const emptied = html.slice(0, found[0].index) + 'data:application/octet-stream;base64,' +
                  html.slice(found[0].index + found[0][0].length);
  writeFileSync(target, emptied.slice(0, scriptStart) + carrier + emptied.slice(scriptStart));
}

function packSite() {
  const wasm = readFileSync(join(target, 'optikbank.wasm'));
  writeFileSync(join(target, 'optikbank-program.js'), packed(wasm));
  const script = join(target, 'optikbank.js');
  const code = readFileSync(script, 'utf8');
  // The placeholder, or the hash of an earlier run over the same script, in either quotes (the
  // linker's minifier chooses).
  const stamp = /(['"])sha256:(%OPTIK_PROGRAM_SHA256%|[0-9a-f]{64})\1/g;
  const stamps = code.match(stamp) ?? [];
  if (stamps.length !== 1) fail(`${script}: expected one place for the program's SHA-256, found ${stamps.length}`);
  const digest = createHash('sha256').update(wasm).digest('hex');
  writeFileSync(script, code.replace(stamp, (found, quote) => `${quote}sha256:${digest}${quote}`));
}

const kinds = {page: packPage, site: packSite};
if (!kinds[kind] || !target || !inflater) fail('usage: node pack-wasm.mjs page PAGE INFLATE_JS | site SITE_DIR INFLATE_JS');
kinds[kind]();
