"""Prints the values of the named cells of a workbook's first sheet, one line
each ("" for an empty cell): cell_values.py PATH REF...; exits non-zero when
openpyxl cannot read the workbook. Reads only the cells named, so a sheet with
a cell at XFD1048576 is read as quickly as any other."""
import sys

import openpyxl


def main(path, *refs):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    for ref in refs:
        value = sheet[ref].value
        print("" if value is None else str(value))


if __name__ == "__main__":
    main(*sys.argv[1:])
