"""Checks the workbook of the dialog's conversion against the trains it was
made from: the header row as the columns say (number, header, trains.json key,
one line each), every train in its row, and each Wait and Stock cell's colour:
green when a train name begins with its text, red when none does; an empty
Stock cell is red.
Usage: check_workbook.py WORKBOOK TRAINS_JSON COLUMNS_TSV"""
import json
import sys

import openpyxl

GREEN, RED = "00FF00", "FF0000"


def colour_of(cell):
    rgb = cell.font.color.rgb if cell.font.color is not None else None
    return rgb[-6:].upper() if isinstance(rgb, str) else None


def main(workbook, trains_json, columns_tsv):
    with open(trains_json, encoding="utf-8") as f:
        trains = json.load(f)["trains"]
    with open(columns_tsv, encoding="utf-8") as f:
        columns = [(int(n), header, key) for n, header, key in (line.rstrip("\n").split("\t") for line in f)]
    sheet = openpyxl.load_workbook(workbook).worksheets[0]
    faults = []
    used = {n for n, _, _ in columns}
    width = max(used | {sheet.max_column})
    for n in range(1, width + 1):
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
                colour = colour_of(sheet.cell(row, n))
                if colour != (GREEN if found else RED):
                    faults.append(f"row {row} column {n} ({key} {text!r}): colour {colour}")
    for fault in faults[:20]:
        print(fault, file=sys.stderr)
    if faults:
        sys.exit(f"{len(faults)} faults in {workbook}")
    print(f"{len(trains)} trains in {len(columns)} columns as expected, Wait and Stock coloured")


if __name__ == "__main__":
    main(*sys.argv[1:])
