// Writes a page's content security policy into its meta element (the placeholder
// %OPTIK_POLICY%): only the page's own inline scripts and styles run, by their hashes, and
// WebAssembly may compile. Usage: node page-policy.mjs PAGE single|site
//   single: the self-contained page, which loads nothing (its wasm is a data: URL inside it);
//   site:   the site's page, which loads its own files from its own origin (and carries the
//           styles of its loading message inline, and an empty data: icon until it has started).
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';

const [page, kind] = process.argv.slice(2);
const html = readFileSync(page, 'utf8');
const hashes = (tag) => [...html.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, 'g'))]
  .map((found) => `'sha256-${createHash('sha256').update(found[1], 'utf8').digest('base64')}'`);
const scripts = hashes('script');
const styles = hashes('style');
const policies = {
  single: ["default-src 'none'", ['script-src', "'wasm-unsafe-eval'", ...scripts].join(' '),
           ['style-src', ...styles].join(' '), 'img-src data:', 'connect-src data:'],
  site: ["default-src 'self'", ['script-src', "'self'", "'wasm-unsafe-eval'", ...scripts].join(' '),
         ['style-src', "'self'", ...styles].join(' '), "img-src 'self' data:",
         "object-src 'none'"],
};
if (!policies[kind] || !html.includes('%OPTIK_POLICY%')) {
  console.error(`usage: node page-policy.mjs PAGE single|site (PAGE with %OPTIK_POLICY%)`);
  process.exit(2);
}
const policy = [...policies[kind], "base-uri 'none'", "form-action 'none'"].join('; ');
writeFileSync(page, html.replace('%OPTIK_POLICY%', policy));
