// Writes an XWD screenshot (xwd -id WINDOW, or -root) as a PNG file, optionally only
// the rectangle X Y WIDTH HEIGHT of it. A picture of at most 256 colours is written
// with a palette, the rest as RGB, both with one filter per row chosen for the
// smallest result, so the README's pictures stay small.
// Usage: node xwd_to_png.mjs IN.xwd OUT.png [X Y WIDTH HEIGHT]
import { writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";
import { readXwd } from "../tests/ui/smoke_images.mjs";

const [input, output, ...crop] = process.argv.slice(2);
if (!input || !output || (crop.length !== 0 && crop.length !== 4)) {
  console.error("Usage: node xwd_to_png.mjs IN.xwd OUT.png [X Y WIDTH HEIGHT]");
  process.exit(2);
}
const shot = readXwd(input);
let [left, top, width, height] = crop.length ? crop.map(Number) : [0, 0, shot.width, shot.height];
// The rectangle is kept inside the screenshot.
left = Math.max(0, left);
top = Math.max(0, top);
width = Math.min(width, shot.width - left);
height = Math.min(height, shot.height - top);
if (!(width > 0 && height > 0)) {
  console.error(`${input}: the rectangle lies outside the ${shot.width} x ${shot.height} picture`);
  process.exit(1);
}

const pixels = new Uint32Array(width * height);
const colours = new Map();
for (let y = 0; y < height; ++y) {
  for (let x = 0; x < width; ++x) {
    const p = shot.pixel(left + x, top + y);
    pixels[y * width + x] = p;
    if (colours.size <= 256 && !colours.has(p)) colours.set(p, colours.size);
  }
}
const indexed = colours.size <= 256;
const bytesPerPixel = indexed ? 1 : 3;
const stride = width * bytesPerPixel;

// The raw rows, then each filtered with the filter that gives the smallest sum.
const raw = Buffer.alloc(stride * height);
for (let i = 0; i < pixels.length; ++i) {
  const p = pixels[i];
  if (indexed) {
    raw[i] = colours.get(p);
  } else {
    raw[i * 3] = p >> 16;
    raw[i * 3 + 1] = (p >> 8) & 0xff;
    raw[i * 3 + 2] = p & 0xff;
  }
}
const paeth = (a, b, c) => {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
};
const filtered = Buffer.alloc((stride + 1) * height);
const candidate = Buffer.alloc(stride);
for (let y = 0; y < height; ++y) {
  const row = raw.subarray(y * stride, (y + 1) * stride);
  const above = y > 0 ? raw.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
  let bestScore = Infinity;
  for (let type = 0; type < 5; ++type) {
    let score = 0;
    for (let i = 0; i < stride; ++i) {
      const a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
      const b = above[i];
      const c = i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][type];
      const v = (row[i] - predictor) & 0xff;
      candidate[i] = v;
      score += v < 128 ? v : 256 - v;
    }
    if (score < bestScore) {
      bestScore = score;
      filtered[y * (stride + 1)] = type;
      candidate.copy(filtered, y * (stride + 1) + 1);
    }
  }
}

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buffer) => {
  let c = 0xffffffff;
  for (const byte of buffer) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, body) => {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, "latin1");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, tail]);
};

const header = Buffer.alloc(13);
header.writeUInt32BE(width, 0);
header.writeUInt32BE(height, 4);
header[8] = 8;                  // bits per sample
header[9] = indexed ? 3 : 2;    // palette, or RGB
const parts = [Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header)];
if (indexed) {
  const palette = Buffer.alloc(colours.size * 3);
  for (const [p, i] of colours) {
    palette[i * 3] = p >> 16;
    palette[i * 3 + 1] = (p >> 8) & 0xff;
    palette[i * 3 + 2] = p & 0xff;
  }
  parts.push(chunk("PLTE", palette));
}
parts.push(chunk("IDAT", deflateSync(filtered, { level: 9 })), chunk("IEND", Buffer.alloc(0)));
writeFileSync(output, Buffer.concat(parts));
