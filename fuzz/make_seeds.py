"""Writes the fuzzers' seed inputs: small CSV files, and workbook inputs in
both modes of the workbook fuzzer (parts split at b"\\xff\\xff", or whole
files: a small .xlsx, an encrypted-workbook container, CSV text).
Usage: make_seeds.py <out-dir>"""
import io
import os
import struct
import sys
import zipfile

out = sys.argv[1]
os.makedirs(f"{out}/csv", exist_ok=True)
os.makedirs(f"{out}/workbook", exist_ok=True)


def put(kind, name, data):
    with open(f"{out}/{kind}/{name}", "wb") as f:
        f.write(data)


put("csv", "plain", b"ID,From,To\r\nW1,X1,X2\r\nW2,X2,X3\r\n")
put("csv", "quoted", b'\xef\xbb\xbfA,B,\n"x, ""y""\r\nz",2,3\n\n ,\t\n1,2\n')
put("csv", "duplicates", b"ID,Name,ID\n1,x,2\n1\n\xc2\xa0\n")
put("csv", "utf16", "A,B\n1,2\n".encode("utf-16"))

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
sheet = (f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{MAIN}"><dimension ref="A1:D3"/><sheetData>'
         '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1"><v>10</v></c>'
         '<c r="D1" t="inlineStr"><is><t>Inline</t></is></c></row>'
         '<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" s="1"><v>45306.5</v></c><c r="C2" t="b"><v>1</v></c>'
         '<c r="D2" t="e"><v>#N/A</v></c></row>'
         '<row r="3"><c r="A3" t="str"><f>A2</f><v>W1</v></c><c r="B3" t="d"><v>2024-01-15T00:00:00</v></c>'
         '<c r="C3"><v>1E21</v></c><c r="D3" s="2"><v>0.5</v></c></row></sheetData></worksheet>')
shared = (f'<sst xmlns="{MAIN}"><si><t>ID</t></si><si><r><t>Da</t></r><r><t>te</t></r><rPh><t>x</t></rPh></si>'
          '<si><t>W1_x000D_&amp;</t></si></sst>')
styles = (f'<styleSheet xmlns="{MAIN}"><numFmts><numFmt numFmtId="164" formatCode="[h]:mm"/></numFmts>'
          '<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/></cellXfs></styleSheet>')
workbook = (f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets><sheet name="Net" sheetId="1" state="hidden" '
            'r:id="rId1"/></sheets></workbook>')
rels = (f'<Relationships><Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
        f'<Relationship Id="rId3" Type="{REL}/styles" Target="/xl/styles.xml"/></Relationships>')
put("workbook", "parts", b"\x01" + b"\xff\xff".join(p.encode() for p in (sheet, shared, styles, workbook, rels)))

buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("_rels/.rels", f'<Relationships><Relationship Id="r" Type="{REL}/officeDocument" '
                              'Target="xl/workbook.xml"/></Relationships>')
    z.writestr("xl/workbook.xml", workbook)
    z.writestr("xl/_rels/workbook.xml.rels", rels)
    z.writestr("xl/worksheets/sheet1.xml", sheet)
    z.writestr("xl/sharedStrings.xml", shared)
    z.writestr("xl/styles.xml", styles)
put("workbook", "xlsx", b"\x00" + buffer.getvalue())


def compound_document(stream):
    header = bytearray(512)
    header[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
    struct.pack_into("<HHHHH", header, 0x18, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<IIIIIIII", header, 0x2C, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    struct.pack_into("<I", header, 0x4C, 0)
    for k in range(1, 109):
        struct.pack_into("<I", header, 0x4C + 4 * k, 0xFFFFFFFF)
    fat = bytearray(b"\xff" * 512)
    struct.pack_into("<II", fat, 0, 0xFFFFFFFD, 0xFFFFFFFE)
    directory = bytearray(512)
    for index, (name, kind) in enumerate((("Root Entry", 5), (stream, 2))):
        entry = name.encode("utf-16-le") + b"\0\0"
        directory[128 * index:128 * index + len(entry)] = entry
        struct.pack_into("<HB", directory, 128 * index + 0x40, len(entry), kind)
    return bytes(header + fat + directory)


put("workbook", "encrypted", b"\x00" + compound_document("EncryptedPackage"))
put("workbook", "compound", b"\x00" + compound_document("Workbook"))
put("workbook", "csv-text", b"\x00A,B\n1,2\n")
