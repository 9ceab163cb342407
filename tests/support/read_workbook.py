"""What openpyxl, a reader independent of ours, finds in a workbook, for the
tests to compare, in the form the first argument names. Texts are printed in
UTF-8 whatever the locale; a workbook that openpyxl cannot read ends it with
a non-zero status.

  read_workbook.py cells WORKBOOK
      The first sheet's cells that hold a value or a font colour, one line
      each: REF|value|bold|colour|font name|size|italic, the colour RRGGBB in
      hex or "-" for none, a whole size without its ".0".
  read_workbook.py facts WORKBOOK
      Every sheet, one line per fact:
        sheets Sheet1,Other
        cell Sheet1!B3 str "Train" Arial|10.0|FFFF0000|True|False general
        hex Sheet1!B3 540072006100690006e00   (UTF-16LE of a text value, its
                                               _xHHHH_ escapes undone as
                                               openpyxl's own unescape does)
        selection Sheet1 C2
        width Other!C 25.0
        frozen Sheet1 A2                      (the top left cell below and right
                                               of the frozen panes)
        filter Sheet1 A1:K1
        print Sheet1 landscape 1x0 1:1        (orientation, pages wide x high
                                               when fitted, rows repeated)
        height Other!2 30.0
        name Stations Other!$A$1:$A$3
        title Trains
  read_workbook.py values WORKBOOK REF...
      The values of the named cells of the first sheet, one line each ("" for
      an empty cell). Only those cells are looked at, so a sheet with a cell
      at XFD1048576 takes no longer than any other.
  read_workbook.py column WORKBOOK LETTER
      The values of that column of the first sheet, one line a row from row 1
      to the sheet's last ("" for an empty cell).
  read_workbook.py conversion WORKBOOK TRAINS_JSON COLUMNS_TSV
      Checks a conversion's workbook against the trains it was made from
      (trains.json as JSON, without the program's lead-in): the header row as
      the columns say (number, header, trains.json key, one line each), every
      train in its row, and each Wait and Stock cell's colour: green when a
      train name begins with its text, red when none does; an empty Stock
      cell is red. Prints the faults and exits non-zero when there are any.

Python callers import the functions of the same names.
"""
import json
import sys

import openpyxl
from openpyxl.utils.escape import unescape

GREEN, RED = "00FF00", "FF0000"


def font_rgb(font):
    """The font's colour as AARRGGBB, None when it has none or one of a theme or a palette."""
    colour = font.color
    if colour is None or colour.type != "rgb" or not isinstance(colour.rgb, str):
        return None
    return colour.rgb


def first_sheet(path):
    return openpyxl.load_workbook(path).worksheets[0]


def text_of(value):
    return "" if value is None else str(value)


def cells(path):
    lines = []
    for row in first_sheet(path).iter_rows():
        for cell in row:
            font = cell.font
            rgb = font_rgb(font)
            colour = rgb[-6:].upper() if rgb else "-"
            if cell.value is None and colour == "-":
                continue
            size = font.sz if font.sz is not None else "-"
            if isinstance(size, float) and size.is_integer():
                size = int(size)
            lines.append("|".join([cell.coordinate, text_of(cell.value), "1" if font.b else "0", colour,
                                   font.name or "-", str(size), "1" if font.i else "0"]))
    return lines


def defined_names(workbook):
    names = workbook.defined_names
    if hasattr(names, "definedName"):
        return [(d.name, d.attr_text) for d in names.definedName]
    return [(name, d.attr_text) for name, d in names.items()]


def facts(path):
    workbook = openpyxl.load_workbook(path)
    lines = ["sheets " + ",".join(workbook.sheetnames)]
    for sheet in workbook.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                font = cell.font
                where = f"{sheet.title}!{cell.coordinate}"
                lines.append(f"cell {where} {type(cell.value).__name__} {json.dumps(cell.value)} "
                             f"{font.name}|{font.sz}|{font_rgb(font)}|{bool(font.b)}|{bool(font.i)} "
                             f"{cell.alignment.horizontal}")
                if isinstance(cell.value, str):
                    lines.append(f"hex {where} {unescape(cell.value).encode('utf-16-le', 'surrogatepass').hex()}")
        if sheet.sheet_view.selection:
            lines.append(f"selection {sheet.title} {sheet.sheet_view.selection[0].activeCell}")
        for letter, dimension in sorted(sheet.column_dimensions.items()):
            if dimension.customWidth:
                lines.append(f"width {sheet.title}!{letter} {dimension.width}")
        if sheet.freeze_panes:
            lines.append(f"frozen {sheet.title} {sheet.freeze_panes}")
        if sheet.auto_filter.ref:
            lines.append(f"filter {sheet.title} {sheet.auto_filter.ref}")
        setup = sheet.page_setup
        if setup.orientation or sheet.print_title_rows:
            fit = f"{setup.fitToWidth}x{setup.fitToHeight}" if sheet.sheet_properties.pageSetUpPr.fitToPage else "-"
            lines.append(f"print {sheet.title} {setup.orientation} {fit} {sheet.print_title_rows}")
        for number, dimension in sorted(sheet.row_dimensions.items()):
            if dimension.ht is not None:
                lines.append(f"height {sheet.title}!{number} {dimension.ht}")
    for name, text in defined_names(workbook):
        lines.append(f"name {name} {text}")
    if workbook.properties.title:
        lines.append(f"title {workbook.properties.title}")
    return lines


def values(path, *refs):
    sheet = first_sheet(path)
    return [text_of(sheet[ref].value) for ref in refs]


def column(path, letter):
    sheet = first_sheet(path)
    return [text_of(sheet[f"{letter}{row}"].value) for row in range(1, sheet.max_row + 1)]


def conversion(path, trains_json, columns_tsv):
    """The faults of the workbook, first the header's, then row by row; and a line saying what was right."""
    with open(trains_json, encoding="utf-8") as f:
        trains = json.load(f)["trains"]
    with open(columns_tsv, encoding="utf-8") as f:
        columns = [(int(n), header, key) for n, header, key in (line.rstrip("\n").split("\t") for line in f)]
    sheet = first_sheet(path)
    faults = []
    used = {n for n, _, _ in columns}
    for n in range(1, max(used | {sheet.max_column}) + 1):
        if n not in used and sheet.cell(1, n).value is not None:
            faults.append(f"column {n}: header {sheet.cell(1, n).value!r} where no attribute is")
    for n, header, _ in columns:
        if sheet.cell(1, n).value != header:
            faults.append(f"column {n}: header {sheet.cell(1, n).value!r}, expected {header!r}")
    if sheet.max_row != len(trains) + 1:
        faults.append(f"{sheet.max_row - 1} data rows, expected {len(trains)}")
    names = [train["name"] for train in trains]
    for row, train in enumerate(trains, start=2):
        for n, header, key in columns:
            value = sheet.cell(row, n).value
            if (value or "") != train[key]:
                faults.append(f"row {row} column {n} ({key}): {value!r}, expected {train[key]!r}")
            if key in ("wait", "stock"):
                text = train[key]
                found = any(name.startswith(text) for name in names) and not (key == "stock" and text == "")
                rgb = font_rgb(sheet.cell(row, n).font)
                colour = rgb[-6:].upper() if rgb else None
                if colour != (GREEN if found else RED):
                    faults.append(f"row {row} column {n} ({key} {text!r}): colour {colour}")
    return faults, f"{len(trains)} trains in {len(columns)} columns as expected, Wait and Stock coloured"


def main(form, *arguments):
    sys.stdout.reconfigure(encoding="utf-8")
    if form == "conversion":
        faults, good = conversion(*arguments)
        for fault in faults[:20]:
            print(fault, file=sys.stderr)
        if faults:
            sys.exit(f"{len(faults)} faults in {arguments[0]}")
        print(good)
        return
    forms = {"cells": cells, "facts": facts, "values": values, "column": column}
    if form not in forms:
        sys.exit(f"read_workbook.py: no form {form!r} (cells, facts, values, column or conversion)")
    for line in forms[form](*arguments):
        print(line)


if __name__ == "__main__":
    main(*sys.argv[1:])
