// Screenshots compared pixel by pixel; chromium decodes the PNGs.

/**
 * The largest difference of any colour channel between two PNGs of one size,
 * how many pixels differ, and how many differ by more than `slack`.
 */
export async function pixelDifference(browser, a, b, slack = 0) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([pa, pb, slack]) => {
      const pixels = async (base64) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      };
      const [x, y] = [await pixels(pa), await pixels(pb)];
      if (x.length !== y.length) return { max: 255, count: -1, over: -1 };
      let max = 0;
      let count = 0;
      let over = 0;
      for (let i = 0; i < x.length; i += 4) {
        const d = Math.max(Math.abs(x[i] - y[i]), Math.abs(x[i + 1] - y[i + 1]), Math.abs(x[i + 2] - y[i + 2]));
        if (d > 0) count++;
        if (d > slack) over++;
        if (d > max) max = d;
      }
      return { max, count, over };
    }, [a.toString('base64'), b.toString('base64'), slack]);
  } finally {
    await page.close();
  }
}
