"""Prints what openpyxl, a reader independent of ours, finds in a workbook:
one line per fact, for the tests to compare.

  sheets Sheet1,Other
  cell Sheet1!B3 str "Train" Arial|10.0|FFFF0000|True|False general
  hex Sheet1!B3 540072006100690006e00        (UTF-16LE of a text value, its
                                             _xHHHH_ escapes undone as openpyxl's
                                             own unescape undoes them)
  selection Sheet1 C2
  width Other!C 25.0
  frozen Sheet1 A2                           (the top left cell below and right of the frozen panes)
  filter Sheet1 A1:K1
  print Sheet1 landscape 1x0 1:1              (orientation, pages wide x high when fitted, rows repeated)
  height Other!2 30.0
  name Stations Other!$A$1:$A$3
  title Trains
"""
import json
import sys

import openpyxl
from openpyxl.utils.escape import unescape


def defined_names(workbook):
    names = workbook.defined_names
    if hasattr(names, "definedName"):
        return [(d.name, d.attr_text) for d in names.definedName]
    return [(name, d.attr_text) for name, d in names.items()]


def main(path):
    workbook = openpyxl.load_workbook(path)
    print("sheets " + ",".join(workbook.sheetnames))
    for sheet in workbook.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                font = cell.font
                colour = font.color.rgb if font.color is not None and font.color.type == "rgb" else None
                where = f"{sheet.title}!{cell.coordinate}"
                print(f"cell {where} {type(cell.value).__name__} {json.dumps(cell.value)} "
                      f"{font.name}|{font.sz}|{colour}|{bool(font.b)}|{bool(font.i)} {cell.alignment.horizontal}")
                if isinstance(cell.value, str):
                    print(f"hex {where} {unescape(cell.value).encode('utf-16-le', 'surrogatepass').hex()}")
        if sheet.sheet_view.selection:
            print(f"selection {sheet.title} {sheet.sheet_view.selection[0].activeCell}")
        for letter, dimension in sorted(sheet.column_dimensions.items()):
            if dimension.customWidth:
                print(f"width {sheet.title}!{letter} {dimension.width}")
        if sheet.freeze_panes:
            print(f"frozen {sheet.title} {sheet.freeze_panes}")
        if sheet.auto_filter.ref:
            print(f"filter {sheet.title} {sheet.auto_filter.ref}")
        setup = sheet.page_setup
        if setup.orientation or sheet.print_title_rows:
            fit = f"{setup.fitToWidth}x{setup.fitToHeight}" if sheet.sheet_properties.pageSetUpPr.fitToPage else "-"
            print(f"print {sheet.title} {setup.orientation} {fit} {sheet.print_title_rows}")
        for number, dimension in sorted(sheet.row_dimensions.items()):
            if dimension.ht is not None:
                print(f"height {sheet.title}!{number} {dimension.ht}")
    for name, text in defined_names(workbook):
        print(f"name {name} {text}")
    if workbook.properties.title:
        print(f"title {workbook.properties.title}")


if __name__ == "__main__":
    main(sys.argv[1])
