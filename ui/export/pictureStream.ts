// The diagram's picture in the form the document stores it: the pixels without
// alpha, each row PNG-filtered ("Up") and the whole deflated by the browser's
// own compressor. A PDF reader undoes the filter itself (FlateDecode with the
// PNG predictor), so the writer copies these bytes as they are: the picture is
// encoded once, losslessly, and never decoded again on its way into the file.

export interface PictureStream {
  /** zlib data of the filtered rows. */
  bytes: Uint8Array;
  width: number;
  height: number;
}

/** The stream's decode parameters, as the PDF image dictionary names them. */
export function pictureDecodeParameters(width: number): string {
  return `/Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns ${width}`;
}

const UP_FILTER = 2;

/** The filtered rows of opaque RGBA pixels: a filter byte, then each byte less the one above it. */
export function filteredRows(rgba: Uint8ClampedArray | Uint8Array, width: number, height: number): Uint8Array<ArrayBuffer> {
  const rowIn = width * 4;
  const rowOut = width * 3 + 1;
  const out = new Uint8Array(rowOut * height);
  for (let y = 0; y < height; y++) {
    const src = y * rowIn;
    let dst = y * rowOut;
    out[dst++] = UP_FILTER;
    if (y === 0) {
      for (let i = src; i < src + rowIn; i += 4) {
        out[dst++] = rgba[i];
        out[dst++] = rgba[i + 1];
        out[dst++] = rgba[i + 2];
      }
    } else {
      for (let i = src; i < src + rowIn; i += 4) {
        out[dst++] = rgba[i] - rgba[i - rowIn];
        out[dst++] = rgba[i + 1] - rgba[i + 1 - rowIn];
        out[dst++] = rgba[i + 2] - rgba[i + 2 - rowIn];
      }
    }
  }
  return out;
}

async function deflate(bytes: Uint8Array<ArrayBuffer>): Promise<Uint8Array> {
  const source = new ReadableStream<BufferSource>({
    start(controller) {
      controller.enqueue(bytes);
      controller.close();
    },
  });
  const stream = source.pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

/** Lets the page take its turn (a cancelled dialog's answer among them); stops there when `cancelled`. */
async function turnUnless(cancelled: AbortSignal | undefined): Promise<void> {
  if (!cancelled) return;
  await new Promise((resolve) => setTimeout(resolve, 0));
  cancelled.throwIfAborted();
}

/** Opaque RGBA pixels (the capture has a background) as the document's picture; a cancel stops it between its steps. */
export async function encodePixels(rgba: Uint8ClampedArray | Uint8Array, width: number, height: number, cancelled?: AbortSignal): Promise<PictureStream> {
  const rows = filteredRows(rgba, width, height);
  await turnUnless(cancelled);
  return { bytes: await deflate(rows), width, height };
}

export async function encodeCanvas(canvas: HTMLCanvasElement, cancelled?: AbortSignal): Promise<PictureStream> {
  const context = canvas.getContext('2d');
  if (!context) throw new Error('The captured picture could not be read.');
  // Reading the pixels back is where the web view paints the copied page: a large harness takes a second or more.
  const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
  await turnUnless(cancelled);
  return encodePixels(data, canvas.width, canvas.height, cancelled);
}
