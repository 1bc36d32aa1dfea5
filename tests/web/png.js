// Reads the 8-bit RGB and RGBA PNG files a browser driver writes, enough to check pixels.
'use strict';
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

const PNG = {
  read(bytes) {
    let at = 8, width = 0, height = 0, type = 0;
    const idat = [];
    while (at < bytes.length) {
      const length = bytes.readUInt32BE(at), kind = bytes.toString('ascii', at + 4, at + 8);
      const body = bytes.subarray(at + 8, at + 8 + length);
      if (kind === 'IHDR') {
        width = body.readUInt32BE(0); height = body.readUInt32BE(4);
        if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNG');
        type = body[9];
      } else if (kind === 'IDAT') idat.push(body);
      at += 12 + length;
    }
    const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
    if (!channels) throw new Error('only RGB and RGBA PNG');
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels, data = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
      const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      for (let x = 0; x < stride; ++x) {
        const a = x >= channels ? data[y * stride + x - channels] : 0;
        const b = y > 0 ? data[(y - 1) * stride + x] : 0;
        const c = x >= channels && y > 0 ? data[(y - 1) * stride + x - channels] : 0;
        const v = line[x];
        data[y * stride + x] = (filter === 0 ? v : filter === 1 ? v + a : filter === 2 ? v + b
          : filter === 3 ? v + ((a + b) >> 1) : v + paeth(a, b, c)) & 255;
      }
    }
    return {
      width, height,
      at(x, y) { const i = (y * width + x) * channels; return Array.from(data.subarray(i, i + channels)); },
    };
  },
};

module.exports = { PNG };
