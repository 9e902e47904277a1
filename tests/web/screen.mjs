// What the page's tests expect of the board and of the screen, whatever the browser.
import { decodePng } from "./png.mjs";

// --- The board as the game keeps it: 20 x 20, the level's N x N at the top left.
export function rotated(board, n, { row, column, by }) {
  const out = board.slice();
  for (let i = 0; i < n; ++i) {
    if (row !== undefined) out[row * 20 + i] = board[row * 20 + ((i + by + n) % n)];
    else out[i * 20 + column] = board[((i + by + n) % n) * 20 + column];
  }
  return out;
}
export const rotateRows = (board, n, rows, by) => rows.reduce((b, row) => rotated(b, n, { row, by }), board);

// Where the picture goes in a room of w x h pixels: the largest 4:3 area, or the largest
// with a whole vertical scale when that is at least 90 % as tall.
export function pictureRect(w, h) {
  const centred = (ph) => {
    const pw = Math.min(w, Math.floor((4 * ph + 1) / 3));
    return { x: Math.floor((w - pw) / 2), y: Math.floor((h - ph) / 2), w: pw, h: ph };
  };
  const whole = Math.min(h, Math.floor((3 * w) / 4));
  let s = Math.floor(h / 200);
  while (s > 0 && Math.floor((4 * s * 200 + 1) / 3) > w) --s;
  return centred(s * 200 * 10 >= whole * 9 ? s * 200 : whole);
}

// 0xRRGGBB of the colour the DAC shows for frame buffer byte `index`.
export function dacColour(palette, index) {
  const level = (v) => ((v & 63) << 2) | ((v & 63) >> 4);
  return (level(palette[3 * index]) << 16) | (level(palette[3 * index + 1]) << 8) | level(palette[3 * index + 2]);
}

// The screen pixels that `colourAt(sx, sy)` shows otherwise than the frame buffer in the
// DAC's colours: { wrong, first } with the first described.
export function mismatches(frame, palette, colourAt) {
  let wrong = 0, first = "";
  for (let sy = 0; sy < 200; ++sy) {
    for (let sx = 0; sx < 320; ++sx) {
      const expected = dacColour(palette, frame[sy * 320 + sx]);
      const got = colourAt(sx, sy);
      if (got !== expected) {
        if (!wrong) first = `(${sx}, ${sy}) shows ${got.toString(16)}, not ${expected.toString(16)}`;
        ++wrong;
      }
    }
  }
  return { wrong, first };
}

// The colour at the centre of each screen pixel in a PNG screenshot of the window, the
// picture's box given in CSS pixels and `scale` device pixels to each.
export function screenshotSampler(png, box, scale = 1) {
  const shot = decodePng(png);
  return {
    shot,
    colourAt: (sx, sy) => shot.rgb(Math.floor(scale * (box.x + ((sx + 0.5) * box.w) / 320)),
      Math.floor(scale * (box.y + ((sy + 0.5) * box.h) / 200))),
  };
}
