"""Writes a hostile or odd template workbook, made from the project's own
Empty.xlsx: make_hostile_template.py CASE OUT SOURCE_DIR [SECRET_FILE].
The cases are the shapes that outside input can take: cells far down and far
right, zip entries that inflate without bound, parts of millions of tiny
elements, a sheet in UTF-16, a damaged entry, external and expanding entities,
entry names that climb out of the package, shared strings named by many
cells, a zip directory that understates what its entries inflate to, a chart
sheet first."""
import struct
import sys
import zipfile
import zlib

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
SHEET = "xl/worksheets/sheet1.xml"


def sheet(data, decl=DECL, doctype=""):
    return (decl + doctype + '<worksheet xmlns="' + MAIN + '"><dimension ref="A1"/>'
            '<sheetViews><sheetView workbookViewId="0"/></sheetViews>'
            "<sheetData>" + data + "</sheetData></worksheet>")


def column_letters(n):
    letters = ""
    while n:
        n, r = divmod(n - 1, 26)
        letters = chr(65 + r) + letters
    return letters


def write(out, parts, extra=()):
    """The parts of Empty.xlsx with some replaced, then extra entries: (name, bytes or a chunk generator)."""
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)
        for name, data in extra:
            if isinstance(data, (bytes, str)):
                z.writestr(name, data)
            else:
                info = zipfile.ZipInfo(name)
                info.compress_type = zipfile.ZIP_DEFLATED
                with z.open(info, "w", force_zip64=True) as entry:
                    for chunk in data:
                        entry.write(chunk)


def zeros(total, chunk=1 << 20):
    while total > 0:
        n = min(chunk, total)
        yield b"\0" * n
        total -= n


def damage_first_crc(out, name):
    """Flips the CRC of one entry in its local header and in the central directory."""
    data = bytearray(open(out, "rb").read())
    with zipfile.ZipFile(out) as z:
        info = z.getinfo(name)
    crc = struct.pack("<I", info.CRC)
    bad = struct.pack("<I", info.CRC ^ 0xFFFFFFFF)
    start = 0
    while True:
        found = data.find(crc, start)
        if found < 0:
            break
        data[found:found + 4] = bad
        start = found + 4
    open(out, "wb").write(bytes(data))


def understate_sizes(out, claimed):
    """Makes the local header and the directory entry of every part whose name
    starts with xl/media/ claim that it inflates to `claimed` bytes."""
    data = bytearray(open(out, "rb").read())
    for signature, size_at, name_length_at, name_at in ((b"PK\x03\x04", 22, 26, 30), (b"PK\x01\x02", 24, 28, 46)):
        start = 0
        while (found := data.find(signature, start)) >= 0:
            name_length = struct.unpack_from("<H", data, found + name_length_at)[0]
            if data[found + name_at:found + name_at + name_length].startswith(b"xl/media/"):
                struct.pack_into("<I", data, found + size_at, claimed)
            start = found + 4
    open(out, "wb").write(bytes(data))


def with_shared_strings(parts, strings):
    """The parts with a shared string table holding the strings."""
    items = "".join("<si><t>%s</t></si>" % text for text in strings)
    parts["xl/sharedStrings.xml"] = (DECL + '<sst xmlns="' + MAIN + '" count="%d" uniqueCount="%d">%s</sst>'
                                     % (len(strings), len(strings), items))
    rels = parts["xl/_rels/workbook.xml.rels"].decode()
    parts["xl/_rels/workbook.xml.rels"] = rels.replace(
        "</Relationships>", '<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    types = parts["[Content_Types].xml"].decode()
    parts["[Content_Types].xml"] = types.replace(
        "</Types>", '<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
        'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')


def shared_string_rows(first_row, cells):
    """Rows from first_row on, 100 cells a row from column M, each naming shared string 0."""
    rows = []
    for r in range(first_row, first_row + (cells + 99) // 100):
        count = min(100, cells - (r - first_row) * 100)
        rows.append('<row r="%d">' % r + "".join(
            '<c r="%s%d" t="s"><v>0</v></c>' % (column_letters(c + 13), r) for c in range(count)) + "</row>")
    return "".join(rows)


def main(case, out, source, secret=None, *_):
    with zipfile.ZipFile(source + "/res/Empty.xlsx") as z:
        parts = {name: z.read(name) for name in z.namelist()}

    if case == "far-rows":
        # 20 empty formatted cells on the last row: a small file.
        cells = "".join('<c r="%s1048576" s="0"/>' % column_letters(c) for c in range(1, 21))
        parts[SHEET] = sheet('<row r="1048576">' + cells + "</row>")
        write(out, parts)
    elif case == "far-cells":
        # 400 cells, each on its own far row and column.
        rows = "".join('<row r="%d"><c r="%s%d" t="inlineStr"><is><t>x</t></is></c></row>'
                       % (1048176 + i, column_letters(16384 - 400 + i), 1048176 + i) for i in range(400))
        parts[SHEET] = sheet(rows)
        write(out, parts)
    elif case == "last-cell":
        parts[SHEET] = sheet('<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>')
        write(out, parts)
    elif case == "part-bomb":
        write(out, parts, [("xl/media/padding.bin", zeros(100 << 20))])
    elif case == "package-bomb":
        write(out, parts, [("xl/media/padding%d.bin" % i, zeros(15 << 20)) for i in range(3)])
    elif case == "tiny-elements":
        # A sheet within a part's limit, but millions of nodes once parsed.
        parts[SHEET] = sheet("") + "<a/>" * (3 << 20)
        write(out, parts)
    elif case == "utf16-sheet":
        text = sheet('<row r="1"><c r="K1" t="inlineStr"><is><t>Ünïcode</t></is></c></row>',
                     decl='<?xml version="1.0" encoding="UTF-16" standalone="yes"?>\n')
        parts[SHEET] = text.encode("utf-16")
        write(out, parts)
    elif case == "bad-crc":
        write(out, parts)
        damage_first_crc(out, SHEET)
    elif case == "entities":
        # An external entity naming a local file, and a billion laughs.
        doctype = ('<!DOCTYPE worksheet [<!ENTITY secret SYSTEM "file://%s">'
                   '<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">'
                   '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">'
                   '<!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">'
                   '<!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;"><!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">]>'
                   % secret)
        parts[SHEET] = sheet('<row r="20"><c r="K20" t="inlineStr"><is><t>&secret;</t></is></c>'
                             '<c r="L20" t="inlineStr"><is><t>&h;</t></is></c></row>', doctype=doctype)
        write(out, parts)
    elif case == "climbing-names":
        write(out, parts, [("../../climbed.txt", b"out of the package"), ("/tmp/kx-absolute-entry.txt", b"absolute")])
    elif case == "most-cells":
        # As many small cells as the limits let in, in a hundred columns.
        count = int(sys.argv[5]) if len(sys.argv) > 5 else 90000
        rows = []
        for r in range(1, count // 100 + 1):
            rows.append('<row r="%d">' % (r + 20) + "".join(
                '<c r="%s%d"><v>%d</v></c>' % (column_letters(c + 12), r + 20, c) for c in range(100)) + "</row>")
        parts[SHEET] = sheet("".join(rows))
        write(out, parts)
    elif case == "most-empty-cells":
        # The smallest cells that are kept (a format and nothing else), as many as the limits let in.
        count = int(sys.argv[5]) if len(sys.argv) > 5 else 350000
        row = '<c s="0"/>' * 16000
        parts[SHEET] = sheet("".join('<row r="%d">%s</row>' % (r, row) for r in range(30, 30 + count // 16000)))
        write(out, parts)
    elif case == "longest-texts":
        # Long texts in a few cells, as large as a part may be.
        text = "t" * (2 << 20)
        parts[SHEET] = sheet("".join('<row r="%d"><c r="M%d" t="inlineStr"><is><t>%s</t></is></c></row>'
                                     % (r, r, text) for r in range(20, 24)))
        write(out, parts)
    elif case == "chart-first":
        # A chart sheet first, the worksheet second: the first sheet takes no cell.
        rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
        parts["xl/chartsheets/sheet1.xml"] = (DECL + '<chartsheet xmlns="' + MAIN + '" xmlns:r="' + rel +
                                              '"><sheetViews><sheetView workbookViewId="0"/></sheetViews></chartsheet>')
        parts["xl/workbook.xml"] = parts["xl/workbook.xml"].decode().replace(
            "<sheets>", '<sheets><sheet name="Chart1" sheetId="2" r:id="rId9"/>').encode()
        parts["xl/_rels/workbook.xml.rels"] = parts["xl/_rels/workbook.xml.rels"].decode().replace(
            "</Relationships>", '<Relationship Id="rId9" Type="' + rel + '/chartsheet" '
            'Target="chartsheets/sheet1.xml"/></Relationships>').encode()
        parts["[Content_Types].xml"] = parts["[Content_Types].xml"].decode().replace(
            "</Types>", '<Override PartName="/xl/chartsheets/sheet1.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml"/></Types>').encode()
        write(out, parts)
    elif case == "largest-parts":
        # Parts just within the limits, kept as they are.
        write(out, parts, [("xl/media/padding%d.bin" % i, zeros((15 << 20))) for i in range(2)])
    elif case == "shared-string-cells":
        # One 4 MB shared string named by 200 cells: 8 KB of file, 1.6 GB as cells.
        with_shared_strings(parts, ["s" * (4 << 20)])
        parts[SHEET] = sheet(shared_string_rows(20, 200))
        write(out, parts)
    elif case == "shared-string-many-cells":
        # A short shared string named by 20,000 cells: well within the limits.
        with_shared_strings(parts, ["shared"])
        parts[SHEET] = sheet(shared_string_rows(20, 20000))
        write(out, parts)
    elif case == "understated-part":
        # A part that inflates to 17 MB, one more than a part may, while the directory claims 1 MB.
        write(out, parts, [("xl/media/padding.bin", b"\0" * (17 << 20))])
        understate_sizes(out, 1 << 20)
    elif case == "understated-package":
        # Three parts of 12 MB each, within a part's limit but beyond the package's, each claiming 1 MB.
        write(out, parts, [("xl/media/padding%d.bin" % i, b"\0" * (12 << 20)) for i in range(3)])
        understate_sizes(out, 1 << 20)
    else:
        sys.exit("unknown case " + case)


if __name__ == "__main__":
    main(*sys.argv[1:])
