// The two picture formats the smoke tests read: XWD screenshots (xwd -id WINDOW) and
// the 8-bit PNG files korvix-cli render writes. Each gives its size and its pixels as
// 0xRRGGBB.
import { readFileSync } from "node:fs";
import { inflateSync } from "node:zlib";

export function readXwd(path) {
  const b = readFileSync(path);
  const u32 = (i) => b.readUInt32BE(i * 4);
  const headerSize = u32(0);
  const width = u32(4);
  const height = u32(5);
  const byteOrder = u32(7);  // 0 LSB first
  const bitsPerPixel = u32(11);
  const bytesPerLine = u32(12);
  const ncolors = u32(19);
  // A window's picture has 32 bits a pixel, the root window's may have 24.
  if (bitsPerPixel !== 32 && bitsPerPixel !== 24) {
    throw new Error(`${path}: ${bitsPerPixel} bits a pixel, not 24 or 32`);
  }
  const bytes = bitsPerPixel / 8;
  const data = headerSize + ncolors * 12;
  return {
    width,
    height,
    pixel(x, y) {
      const o = data + y * bytesPerLine + x * bytes;
      const v = byteOrder === 0 ? b.readUIntLE(o, bytes) : b.readUIntBE(o, bytes);
      return v & 0xffffff;
    },
  };
}

export function readPng(path) {
  const b = readFileSync(path);
  let at = 8;
  let width = 0, height = 0, colourType = 0;
  const idat = [];
  while (at < b.length) {
    const length = b.readUInt32BE(at);
    const type = b.toString("latin1", at + 4, at + 8);
    const body = b.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error(`${path}: not 8-bit non-interlaced`);
      colourType = body[9];
    } else if (type === "IDAT") {
      idat.push(body);
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colourType];
  if (!channels) throw new Error(`${path}: colour type ${colourType}`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const up = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let p;
      switch (filter) {
        case 0: p = 0; break;
        case 1: p = a; break;
        case 2: p = up; break;
        case 3: p = (a + up) >> 1; break;
        case 4: {
          const q = a + up - c;
          const pa = Math.abs(q - a), pb = Math.abs(q - up), pc = Math.abs(q - c);
          p = pa <= pb && pa <= pc ? a : pb <= pc ? up : c;
          break;
        }
        default: throw new Error(`${path}: filter ${filter}`);
      }
      out[y * stride + x] = (v + p) & 0xff;
    }
  }
  return {
    width,
    height,
    pixel(x, y) {
      const o = y * stride + x * channels;
      return (out[o] << 16) | (out[o + 1] << 8) | out[o + 2];
    },
  };
}
