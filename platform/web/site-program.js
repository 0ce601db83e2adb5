// How the site's page gets its program (the single page carries its own, page.js): its file
// optikbank.wasm, deflated, which the page has asked for already (the preload link: this
// request, of the same kind, takes that answer). The program runs only when the file's bytes
// are the build's own, by the SHA-256 the build writes into this script (pack-wasm.mjs), with
// the digest the service worker checks the site's files with: a
// program changed on its way (a proxy, a damaged upload) is refused as damaged on the first
// visit too, before any worker has checked it. It compiles while its bytes are checked.
// A page in a frame sandboxed without allow-same-origin has an opaque origin: a request to its
// own server is then cross-origin, and only scripts are answered to it. The program comes then
// packed in a script, as the single page carries it (optikbank-program.js).
(function () {
  'use strict';

  var programSha256 = 'sha256:%OPTIK_PROGRAM_SHA256%'.slice(7);
  var programFile = 'optikbank.wasm';
  var programScript = 'optikbank-program.js';

  // The failure table (page.js) tells the causes by these messages' words.
  function fetched() {
    return fetch(programFile, {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error('failed to load ' + programFile + ': HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }

  function scripted() {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = programScript;
      script.onload = function () {
        if (typeof optikPackedWasm !== 'string') reject(new Error('wasm: ' + programScript + ' holds no program'));
        else resolve(optikPage.bytesOf(optikPackedWasm));
      };
      script.onerror = function () {
        reject(new Error('sandboxed frame: ' + programScript + ' could not be loaded'));
      };
      document.head.appendChild(script);
    });
  }

  function checked(bytes) {
    return optikSha256(bytes).then(function (digest) {
      if (digest !== programSha256) throw new Error('wasm: ' + programFile + ' is not this build\'s program (SHA-256 ' + digest + ')');
    });
  }

  Module['instantiateWasm'] = function (imports, receive) {
    (self.origin === 'null' ? scripted() : fetched())
      .then(function (packed) {
        var program = optikPage.unpack(packed).then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
        return Promise.all([program, checked(packed)]);
      })
      .then(function (done) { receive(done[0].instance, done[0].module); }, optikPage.fail);
    return {};
  };
})();
