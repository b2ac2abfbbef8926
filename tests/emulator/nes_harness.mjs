// Runs a ROM headless in jsnes and reads back what the console shows: the
// frame, palette memory, name table and sprite memory.
import { readFileSync, writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";
import { NES, Controller } from "jsnes";

export { Controller };

export class Console {
  constructor(romBytes) {
    this.frame = new Uint32Array(256 * 240);
    this.nes = new NES({
      emulateSound: false,
      onFrame: (buffer) => this.frame.set(buffer),
    });
    this.nes.loadROM(Buffer.from(romBytes).toString("binary"));
    this.nes.ppu.clipToTvSize = false;
  }

  run(frames) {
    for (let i = 0; i < frames; i++) this.nes.frame();
  }

  // Holds a button for a few frames, lets go, and gives the program time to
  // redraw.
  press(button, settleFrames = 8) {
    this.nes.buttonDown(1, button);
    this.run(3);
    this.nes.buttonUp(1, button);
    this.run(settleFrames);
  }

  // Palette memory as the console sees it: the sprite backdrop cells
  // $3F10/$3F14/$3F18/$3F1C are the same cells as $3F00/$3F04/$3F08/$3F0C.
  palette() {
    const ram = this.nes.ppu.vramMem;
    const out = [];
    for (let i = 0; i < 32; i++) {
      const cell = i >= 16 && i % 4 === 0 ? i - 16 : i;
      out.push(ram[0x3f00 + cell] & 0x3f);
    }
    return out;
  }

  nameTable(column, row) {
    return this.nes.ppu.vramMem[0x2000 + row * 32 + column];
  }

  // The frame pixel as 0xRRGGBB (jsnes keeps 0x00BBGGRR).
  pixel(x, y) {
    const c = this.frame[y * 256 + x];
    return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
  }

  // jsnes's own master palette as 0xRRGGBB values.
  masterPalette() {
    return Array.from(this.nes.ppu.palTable.emphTable[0], (c) =>
      ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff));
  }

  oam() {
    return Array.from(this.nes.ppu.spriteMem);
  }
}

// Name table text: font tiles $40..$7F stand for the characters $20..$5F.
export function tileText(tiles) {
  return tiles.map((t) => (t >= 0x40 && t < 0x80 ? String.fromCharCode(t - 0x20) : " ")).join("");
}

export function rowText(con, row, from = 0, to = 32) {
  const tiles = [];
  for (let c = from; c < to; c++) tiles.push(con.nameTable(c, row));
  return tileText(tiles);
}

// The editor's data file: section -> key -> value text (keys lower-cased).
export function readDataFile(path) {
  const sections = {};
  let current = null;
  for (const raw of readFileSync(path, "latin1").split(/\r?\n/)) {
    const line = raw.trim();
    const head = /^\[(.+)\]$/.exec(line);
    if (head) {
      current = sections[head[1].toLowerCase()] = {};
    } else if (current && line.includes("=")) {
      const at = line.indexOf("=");
      current[line.slice(0, at).trim().toLowerCase()] = line.slice(at + 1).trim();
    }
  }
  return sections;
}

export const hex = (text) => parseInt(text, 16);

// Reads a 16-bit pointer stored in the first PRG bank as a file offset there.
export function pointerAt(rom, offset) {
  return rom[offset] + 256 * rom[offset + 1] - 0x8000 + 16;
}

// Unpacks a maze stream: one byte per run of 1..4 equal tiles.
export function decodeMaze(rom, start) {
  const cells = [];
  let pos = start;
  while (cells.length < 594) {
    const b = rom[pos++];
    for (let i = 0; i <= b >> 6 && cells.length < 594; i++) cells.push(b & 0x3f);
  }
  return cells;
}

// Writes an RGB frame region as a PNG, for looking at a failure.
export function writePng(path, width, height, rgbAt) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 3 + 1)] = 0;
    for (let x = 0; x < width; x++) {
      const c = rgbAt(x, y);
      const o = y * (width * 3 + 1) + 1 + x * 3;
      raw[o] = (c >> 16) & 0xff;
      raw[o + 1] = (c >> 8) & 0xff;
      raw[o + 2] = c & 0xff;
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([len, body, sum]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  writeFileSync(path, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr), chunk("IDAT", deflateSync(raw)), chunk("IEND", Buffer.alloc(0)),
  ]));
}
