"""Prints the cells of a workbook's first sheet, one line per cell that holds a
value or a font colour: REF|value|bold|colour|font name|size|italic.
Colours are RRGGBB in hex; a cell without a colour shows "-". Texts are UTF-8."""
import sys

import openpyxl


def colour_of(font):
    rgb = font.color.rgb if font.color is not None else None
    return rgb[-6:].upper() if isinstance(rgb, str) else "-"


def main(path):
    # The texts are printed in UTF-8, whatever the locale of the test run.
    sys.stdout.reconfigure(encoding="utf-8")
    sheet = openpyxl.load_workbook(path).worksheets[0]
    for row in sheet.iter_rows():
        for cell in row:
            font = cell.font
            colour = colour_of(font)
            if cell.value is None and colour == "-":
                continue
            value = "" if cell.value is None else str(cell.value)
            size = font.sz if font.sz is not None else "-"
            if isinstance(size, float) and size.is_integer():
                size = int(size)
            fields = [cell.coordinate, value, "1" if font.b else "0", colour, font.name or "-", str(size),
                      "1" if font.i else "0"]
            print("|".join(fields))


if __name__ == "__main__":
    main(sys.argv[1])
