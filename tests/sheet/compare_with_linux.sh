#!/usr/bin/env bash
# Converts the example (or the trains file given) on Windows (under Wine) and
# with the Linux build, each in a working directory of its own laid out as a
# user's, and compares the two workbooks as openpyxl reads them, cell by cell
# (value, bold, colour, font).
# Usage: compare_with_linux.sh [--trains FILE] SOURCE_DIR LINUX_KESTRIX PYTHON LAUNCHER... WINDOWS_CONVERTER
set -euo pipefail
trains=
if [ "$1" = --trains ]; then
  trains=$2
  shift 2
fi
source=$1 linux=$2 python=$3
shift 3
trains=${trains:-$source/examples/veloran/trains.json}
if [ -z "$linux" ] || [ ! -x "$linux" ]; then
  echo "no Linux kestrix to compare with (KESTRIX_LINUX_PROGRAM: '$linux')" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-windows-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
for side in windows linux; do
  mkdir -p "$work/$side/veloran"
  cp "$trains" "$work/$side/trains.json"
  cp "$trains" "$work/$side/veloran/trains.json"
  cp "$source/res/Empty.xlsx" "$work/$side/Empty.xlsx"
done
(cd "$work/windows" && env "$@" "$work/windows/veloran") </dev/null
(cd "$work/linux" && env -u DISPLAY "$linux" --folder "$work/linux/veloran" --convert) </dev/null >/dev/null
for side in windows linux; do
  "$python" "$source/tests/support/read_workbook.py" cells "$work/$side/veloran/trains.xlsx" >"$work/$side.cells"
done
[ -s "$work/linux.cells" ] || { echo "the Linux workbook has no cells" >&2; exit 1; }
if ! diff -u "$work/linux.cells" "$work/windows.cells"; then
  echo "the Windows workbook differs from the Linux build's (- Linux, + Windows)" >&2
  exit 1
fi
echo "$(wc -l <"$work/linux.cells") cells alike"
