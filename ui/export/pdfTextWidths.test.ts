// The remembered widths against the writer's own, with the real jsPDF and DejaVu Sans.
import { describe, expect, it } from 'vitest';
import { jsPDF } from 'jspdf';
import { PDF_FONT, addPdfFonts, type PdfFontStyle } from './pdfFont';
import { withRememberedTextWidths } from './pdfTextWidths';

async function documentWithFonts() {
  const doc = new jsPDF({ unit: 'pt' });
  await addPdfFonts(doc);
  return doc;
}

describe('withRememberedTextWidths', () => {
  // The same texts asked again in another face or size, in turn, as the head and body cells are.
  const asked: [PdfFontStyle, number, string][] = [
    ['normal', 8, 'Wire_color'], ['bold', 8, 'Wire_color'], ['normal', 10, 'Wire_color'], ['normal', 8, 'Wire_color'],
    ['bold', 8, 'Ω µ ±'], ['normal', 8, 'Ω µ ±'], ['normal', 8, ''], ['bold', 10, 'CONTROL UNIT 2'], ['normal', 8, 'CONTROL UNIT 2'],
  ];

  it('answers what the writer answers for each face, size and text', async () => {
    const doc = await documentWithFonts();
    const measure = ([style, size, text]: (typeof asked)[number]) => {
      doc.setFont(PDF_FONT, style);
      doc.setFontSize(size);
      return doc.getTextWidth(text);
    };
    const own = asked.map(measure);
    expect(new Set(own).size).toBeGreaterThan(5);
    const remembered = withRememberedTextWidths(doc, () => [...asked, ...asked].map(measure));
    expect(remembered).toEqual([...own, ...own]);
    expect(withRememberedTextWidths(doc, () => doc.getFontList())).toEqual(doc.getFontList());
  });

  it("puts the document's own methods back, also when the drawing fails", async () => {
    const doc = await documentWithFonts();
    const { getTextWidth, getFontList } = doc;
    expect(() => withRememberedTextWidths(doc, () => {
      expect(doc.getTextWidth).not.toBe(getTextWidth);
      throw new Error('table failed');
    })).toThrow('table failed');
    expect(doc.getTextWidth).toBe(getTextWidth);
    expect(doc.getFontList).toBe(getFontList);
  });
});
