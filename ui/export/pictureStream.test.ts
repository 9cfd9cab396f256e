// The picture's stream: the pixels back from its zlib data and PNG "Up" rows,
// and a cancel that arrives while the pixels are read back stops the encoding.
import { inflateSync } from 'node:zlib';
import { describe, expect, it, vi } from 'vitest';
import { encodeCanvas } from './pictureStream';

const WIDTH = 3;
const HEIGHT = 2;
const PIXELS = new Uint8ClampedArray([10, 20, 30, 255, 200, 100, 0, 255, 5, 5, 5, 255, 11, 19, 35, 255, 0, 0, 0, 255, 255, 255, 255, 255]);

/** A canvas whose read-back runs `during` first, as the web view paints the copy there. */
function canvasOf(during: () => void = () => undefined) {
  const context = { getImageData: () => (during(), { data: PIXELS }) };
  return { width: WIDTH, height: HEIGHT, getContext: () => context } as unknown as HTMLCanvasElement;
}

/** The RGB pixels of the stream: each row's filter byte is "Up", each byte the difference to the one above. */
function decoded(bytes: Uint8Array): number[] {
  const rows = inflateSync(bytes);
  const out: number[] = [];
  const row = WIDTH * 3 + 1;
  for (let y = 0; y < HEIGHT; y++) {
    expect(rows[y * row]).toBe(2);
    for (let i = 1; i < row; i++) out.push((rows[y * row + i] + (y > 0 ? out[(y - 1) * WIDTH * 3 + i - 1] : 0)) & 0xff);
  }
  return out;
}

describe('encodeCanvas', () => {
  it('stores the opaque pixels without alpha, losslessly', async () => {
    const stream = await encodeCanvas(canvasOf(), new AbortController().signal);
    expect([stream.width, stream.height]).toEqual([WIDTH, HEIGHT]);
    expect(decoded(stream.bytes)).toEqual([...PIXELS].filter((_, i) => i % 4 !== 3));
  });

  it('stops after the read-back when the dialog was cancelled meanwhile, before any deflating', async () => {
    const cancel = new AbortController();
    const compressor = vi.spyOn(globalThis, 'CompressionStream');
    const encoding = encodeCanvas(canvasOf(() => setTimeout(() => cancel.abort(), 0)), cancel.signal);
    await expect(encoding).rejects.toMatchObject({ name: 'AbortError' });
    expect(compressor).not.toHaveBeenCalled();
  });
});
