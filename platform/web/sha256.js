// The SHA-256 of the site's files in hexadecimal, as the build writes them: the service worker
// checks each file it keeps with it, the page the program it runs. The browser's own digest
// where it offers one to the page (only secure contexts do: a site over plain http has none),
// else the same digest computed here. Resolves to 64 lower-case hexadecimal digits.
var optikSha256 = (function () {
  'use strict';

  var rounds = new Uint32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2]);
  var start = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];

  function hex(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i++) text += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
    return text;
  }

  function rotate(x, n) {
    return (x >>> n) | (x << (32 - n));
  }

  // FIPS 180-4: the message, a 1 bit, zeros and its length in bits fill whole 64-byte blocks.
  function computed(bytes) {
    var blocks = Math.floor((bytes.length + 8) / 64) + 1;
    var message = new Uint8Array(blocks * 64);
    message.set(bytes);
    message[bytes.length] = 0x80;
    var view = new DataView(message.buffer);
    view.setUint32(message.length - 8, Math.floor(bytes.length / 0x20000000));
    view.setUint32(message.length - 4, (bytes.length * 8) >>> 0);
    var h = new Uint32Array(start);
    var w = new Uint32Array(64);
    for (var at = 0; at < message.length; at += 64) {
      var i;
      for (i = 0; i < 16; i++) w[i] = view.getUint32(at + i * 4);
      for (i = 16; i < 64; i++) {
        var early = w[i - 15];
        var late = w[i - 2];
        w[i] = w[i - 16] + (rotate(early, 7) ^ rotate(early, 18) ^ (early >>> 3)) + w[i - 7] +
               (rotate(late, 17) ^ rotate(late, 19) ^ (late >>> 10));
      }
      var a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
      for (i = 0; i < 64; i++) {
        var t1 = (k + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) + rounds[i] + w[i]) | 0;
        var t2 = ((rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) | 0;
        k = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
      }
      h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += k;
    }
    var digest = new Uint8Array(32);
    var out = new DataView(digest.buffer);
    for (var j = 0; j < 8; j++) out.setUint32(j * 4, h[j]);
    return hex(digest);
  }

  return function (data) {
    var bytes = new Uint8Array(data);
    var subtle = self.crypto && self.crypto.subtle;
    if (!subtle) return Promise.resolve().then(function () { return computed(bytes); });
    return subtle.digest('SHA-256', bytes).then(function (digest) { return hex(new Uint8Array(digest)); });
  };
})();
