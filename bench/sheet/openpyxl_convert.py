#!/usr/bin/env python3
"""The convert command's job done by a short openpyxl script, to set Kestrix's
times beside: read trains.json, copy the template to trains.xlsx, write the
header and one row per train in the default columns, each cell in Arial 10
(the header bold), then colour every Wait and Stock cell bold green when a
train name begins with its text and bold red when none does (an empty Stock
stays red; an empty Wait is green, as every name begins with it). The names
are read back from the sheet once per column checked and searched by
bisection in sorted order, which gives the colours of the program's
name-by-name search in far fewer steps.

  openpyxl_convert.py --trains-tool TOOL --template Empty.xlsx [--compare bench.json]
                      [--kestrix PROGRAM]

TOOL writes the conversion benchmark's trains.json (build/bench-tools/kx_bench_trains);
with --compare, the real times of sheet_convert_bench's JSON output are set
beside the script's, as Kestrix time / script time, for the design's check
and for the quick check. With --kestrix, the program itself, a whole process
(`--folder sim --quick-check --convert`), is timed in pairs with the script's
conversion, one after the other, and the median of the pairs' ratios shown.
"""

import argparse
import bisect
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import openpyxl
from openpyxl.styles import Alignment, Font

# The default columns, the headers and the fields, in the program's order;
# each field is cut to what its fixed-width field holds.
COLUMNS = [
    ("Train", "name", 255, 1), ("Type", "type", 1, 2), ("Wait", "wait", 255, 3),
    ("Enter", "entry", 255, 4), ("Time", "timeIn", 14, 5), ("Exit", "exit", 255, 6),
    ("Time", "timeOut", 14, 7), ("Stock", "stock", 255, 8), ("Notes", "notes", 255, 9),
]
NAME_COLUMN, WAIT_COLUMN, STOCK_COLUMN = 1, 3, 8
RED, GREEN, BLACK = "FFFF0000", "FF00FF00", "FF000000"
CASES = [(1000, "typical"), (10000, "typical"), (10000, "worst")]


def convert(folder, template):
    """One conversion in folder (holding trains.json); the Wait and Stock counts found."""
    with open(os.path.join(folder, "trains.json"), encoding="utf-8") as f:
        trains = json.load(f)["trains"]
    path = os.path.join(folder, "trains.xlsx")
    shutil.copyfile(template, path)
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    general = Alignment(horizontal="general")
    plain, bold = Font(name="Arial", size=10, color=BLACK), Font(name="Arial", size=10, color=BLACK, bold=True)
    for header, _, _, column in COLUMNS:
        cell = sheet.cell(row=1, column=column, value=header)
        cell.font, cell.alignment = bold, general
    for row, train in enumerate(trains, start=2):
        for _, field, width, column in COLUMNS:
            cell = sheet.cell(row=row, column=column, value=str(train.get(field, ""))[:width] or None)
            cell.font, cell.alignment = plain, general
    last = len(trains) + 1
    red, green = Font(name="Arial", size=10, color=RED, bold=True), Font(name="Arial", size=10, color=GREEN, bold=True)
    found = {}
    for column, skip_empty in ((WAIT_COLUMN, False), (STOCK_COLUMN, True)):
        names = []
        for row in range(2, last + 1):  # the search stops at the first empty name
            name = sheet.cell(row=row, column=NAME_COLUMN).value or ""
            if not name:
                break
            names.append(name)
        names.sort()
        found[column] = 0
        for row in range(2, last + 1):
            cell = sheet.cell(row=row, column=column)
            cell.font = red
            reference = cell.value or ""
            if skip_empty and not reference:
                continue
            at = bisect.bisect_left(names, reference)
            if at < len(names) and names[at].startswith(reference):
                cell.font = green
                found[column] += 1
    sheet.sheet_view.selection[0].activeCell = sheet.sheet_view.selection[0].sqref = "%s%d" % ("H", last)
    book.save(path)
    return found[WAIT_COLUMN], found[STOCK_COLUMN]


def timed_case(tool, template, count, mix):
    with tempfile.TemporaryDirectory(prefix="kx-openpyxl-bench-") as folder:
        subprocess.run([tool, str(count), mix, os.path.join(folder, "trains.json")], check=True)
        start = time.perf_counter()
        wait, stock = convert(folder, template)
        return time.perf_counter() - start, wait, stock


def kestrix_times(path):
    """Real seconds of each windowless BM_Convert case: {(trains, mix, quick): seconds}."""
    with open(path, encoding="utf-8") as f:
        report = json.load(f)
    units = {"s": 1.0, "ms": 1e-3, "us": 1e-6, "ns": 1e-9}
    times = {}
    for run in report.get("benchmarks", []):
        parts = dict(p.split(":", 1) for p in run["name"].split("/")[1:] if ":" in p)
        if not run["name"].startswith("BM_Convert/") or parts.get("window") != "0" or run.get("error_occurred"):
            continue
        mix = "worst" if parts.get("worst") == "1" else "typical"
        quick = parts.get("quick") == "1"
        times[(int(parts["trains"]), mix, quick)] = run["real_time"] * units[run.get("time_unit", "ns")]
    return times


def paired_process_times(program, tool, template, count, mix, pairs):
    """Kestrix's whole process with --quick-check and the script's conversion, in
    pairs, each in a fresh folder: the medians of both and of the pairs' ratios."""
    ours, theirs, ratios = [], [], []
    for _ in range(pairs):
        with tempfile.TemporaryDirectory(prefix="kx-openpyxl-pair-") as work:
            sim = os.path.join(work, "sim")
            os.mkdir(sim)
            subprocess.run([tool, str(count), mix, os.path.join(work, "trains.json")], check=True)
            shutil.copyfile(os.path.join(work, "trains.json"), os.path.join(sim, "trains.json"))
            shutil.copyfile(template, os.path.join(work, "Empty.xlsx"))
            env = dict(os.environ)
            env.pop("DISPLAY", None)
            start = time.perf_counter()
            subprocess.run([program, "--folder", "sim", "--quick-check", "--convert"], cwd=work, env=env,
                           check=True, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            ours.append(time.perf_counter() - start)
            start = time.perf_counter()
            convert(sim, template)
            theirs.append(time.perf_counter() - start)
            ratios.append(ours[-1] / theirs[-1])
    return statistics.median(ours), statistics.median(theirs), statistics.median(ratios)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--trains-tool", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--compare")
    parser.add_argument("--kestrix")
    args = parser.parse_args()
    kestrix = kestrix_times(args.compare) if args.compare else {}

    def ratio(ours, seconds):
        return ("%.3f" % ours, "%.2f" % (ours / seconds)) if ours is not None else ("-", "-")

    print("%-18s %10s %12s %8s %10s %8s   %s" % ("case", "design s", "openpyxl s", "ratio", "quick s", "ratio",
                                                "script found (Wait, Stock)"))
    for count, mix in CASES:
        seconds, wait, stock = timed_case(args.trains_tool, args.template, count, mix)
        design = ratio(kestrix.get((count, mix, False)), seconds)
        quick = ratio(kestrix.get((count, mix, True)), seconds)
        print("%-18s %10s %12.3f %8s %10s %8s   %d, %d" % (
            "%d %s" % (count, "typical" if mix == "typical" else "none found"), design[0], seconds, design[1],
            quick[0], quick[1], wait, stock))
    if args.kestrix:
        print()
        print("kestrix --quick-check, whole process, paired with the script's conversion (medians)")
        print("%-18s %6s %10s %12s %8s" % ("case", "pairs", "kestrix s", "openpyxl s", "ratio"))
        for count, mix in CASES:
            pairs = 7 if count <= 1000 else 3
            ours, theirs, paired = paired_process_times(os.path.abspath(args.kestrix), args.trains_tool, args.template, count, mix,
                                                        pairs)
            print("%-18s %6d %10.3f %12.3f %8.2f" % (
                "%d %s" % (count, "typical" if mix == "typical" else "none found"), pairs, ours, theirs, paired))
    return 0


if __name__ == "__main__":
    sys.exit(main())
