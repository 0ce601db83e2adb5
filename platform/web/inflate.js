// A raw DEFLATE decoder (RFC 1951), for browsers without DecompressionStream: the single page
// carries its program compressed and unpacks it with the browser's own decoder where there is
// one, else with this. Throws on data that is not whole, valid DEFLATE.
var optikInflate = (function () {
  'use strict';
  var lengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83,
                    99, 115, 131, 163, 195, 227, 258];
  var lengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  var distanceBase = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025,
                      1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  var distanceExtra = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11,
                       12, 12, 13, 13];
  var lengthOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  // A canonical Huffman code from its code lengths: how many codes of each length, and the
  // symbols in code order.
  function code(lengths) {
    var counts = new Uint16Array(16);
    var offsets = new Uint16Array(16);
    var symbols = new Uint16Array(lengths.length);
    var i;
    for (i = 0; i < lengths.length; ++i) counts[lengths[i]] += 1;
    counts[0] = 0;
    for (i = 1; i < 16; ++i) offsets[i] = offsets[i - 1] + counts[i - 1];
    for (i = 0; i < lengths.length; ++i) if (lengths[i]) symbols[offsets[lengths[i]]++] = i;
    return {counts: counts, symbols: symbols};
  }

  function fixedCodes() {
    var lengths = new Uint8Array(288);
    for (var i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    var distances = new Uint8Array(30).fill(5);
    return [code(lengths), code(distances)];
  }

  return function inflate(data) {
    var out = new Uint8Array(Math.max(1024, data.length * 4));
    var size = 0;
    var at = 0;
    var held = 0;
    var heldCount = 0;

    function room(n) {
      if (size + n <= out.length) return;
      var bigger = new Uint8Array(Math.max(out.length * 2, size + n));
      bigger.set(out.subarray(0, size));
      out = bigger;
    }
    function bits(n) {
      while (heldCount < n) {
        if (at >= data.length) throw new Error('inflate: the data ends early');
        held |= data[at++] << heldCount;
        heldCount += 8;
      }
      var value = held & ((1 << n) - 1);
      held >>>= n;
      heldCount -= n;
      return value;
    }
    function decode(huffman) {
      var value = 0;
      var first = 0;
      var index = 0;
      for (var length = 1; length < 16; ++length) {
        value |= bits(1);
        var count = huffman.counts[length];
        if (value - count < first) return huffman.symbols[index + (value - first)];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
      }
      throw new Error('inflate: no such code');
    }
    function dynamicCodes() {
      var literals = bits(5) + 257;
      var distances = bits(5) + 1;
      var lengthCodes = bits(4) + 4;
      var lengths = new Uint8Array(19);
      for (var i = 0; i < lengthCodes; ++i) lengths[lengthOrder[i]] = bits(3);
      var lengthCode = code(lengths);
      var all = new Uint8Array(literals + distances);
      for (var n = 0; n < all.length;) {
        var symbol = decode(lengthCode);
        if (symbol < 16) {
          all[n++] = symbol;
          continue;
        }
        var repeat = 0;
        var value = 0;
        if (symbol === 16) {
          if (n === 0) throw new Error('inflate: a repeat with nothing before it');
          value = all[n - 1];
          repeat = 3 + bits(2);
        } else {
          repeat = symbol === 17 ? 3 + bits(3) : 11 + bits(7);
        }
        if (n + repeat > all.length) throw new Error('inflate: too many code lengths');
        while (repeat--) all[n++] = value;
      }
      return [code(all.subarray(0, literals)), code(all.subarray(literals))];
    }

    for (var last = 0; !last;) {
      last = bits(1);
      var type = bits(2);
      if (type === 0) {
        held = 0;
        heldCount = 0;
        if (at + 4 > data.length) throw new Error('inflate: the data ends early');
        var length = data[at] | (data[at + 1] << 8);
        if ((length ^ 0xFFFF) !== (data[at + 2] | (data[at + 3] << 8))) throw new Error('inflate: a damaged stored block');
        at += 4;
        if (at + length > data.length) throw new Error('inflate: the data ends early');
        room(length);
        out.set(data.subarray(at, at + length), size);
        size += length;
        at += length;
        continue;
      }
      if (type === 3) throw new Error('inflate: no such block type');
      var codes = type === 1 ? fixedCodes() : dynamicCodes();
      for (;;) {
        var symbol = decode(codes[0]);
        if (symbol < 256) {
          room(1);
          out[size++] = symbol;
          continue;
        }
        if (symbol === 256) break;
        symbol -= 257;
        if (symbol >= 29) throw new Error('inflate: no such length');
        var count = lengthBase[symbol] + bits(lengthExtra[symbol]);
        var d = decode(codes[1]);
        if (d >= 30) throw new Error('inflate: no such distance');
        var distance = distanceBase[d] + bits(distanceExtra[d]);
        if (distance > size) throw new Error('inflate: a distance before the start');
        room(count);
        for (var k = 0; k < count; ++k, ++size) out[size] = out[size - distance];
      }
    }
    return out.subarray(0, size);
  };
})();
