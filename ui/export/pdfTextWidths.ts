// The table library measures every cell's text, word by word, and asks the
// writer for its font list each time. The fonts are fixed while one table is
// drawn and the same texts recur down the columns, so both answers are kept.
import type { jsPDF } from 'jspdf';

interface TextMeasures {
  getFontList(): Record<string, string[]>;
  getTextWidth(text: string): number;
}

/** Runs `draw` with the document's font list and text widths remembered; the document's own methods are put back after. */
export function withRememberedTextWidths<T>(doc: jsPDF, draw: () => T): T {
  const measures = doc as unknown as TextMeasures;
  const own = { getFontList: measures.getFontList, getTextWidth: measures.getTextWidth };
  const fontList = own.getFontList.call(doc);
  const widths = new Map<string, number>();
  measures.getFontList = () => fontList;
  measures.getTextWidth = (text: string) => {
    // A width depends on the face and the size set when it is asked for.
    const key = `${doc.getFont().id}:${doc.getFontSize()}:${text}`;
    let width = widths.get(key);
    if (width === undefined) {
      width = own.getTextWidth.call(doc, text);
      widths.set(key, width);
    }
    return width;
  };
  try {
    return draw();
  } finally {
    measures.getFontList = own.getFontList;
    measures.getTextWidth = own.getTextWidth;
  }
}
