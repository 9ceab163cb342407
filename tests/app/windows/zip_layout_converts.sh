#!/usr/bin/env bash
# The zip's kestrix.com under Wine, unpacked as a user unpacks it: its
# working folder holds no trains.json, so a chosen folder's own trains are
# converted (200 of them, in a folder outside the zip's); started from
# another folder, it copies the template beside it; and a trains.json that
# the user puts beside it is converted instead, the status saying so where
# the chosen folder's differs. Each run's workbook is read with openpyxl; the
# workbook before is replaced whole, and the zip's files stay as they were.
# Usage: zip_layout_converts.sh SOURCE_DIR ZIP PYTHON LAUNCHER...
set -euo pipefail
source=$1 zip=$2 python=$3
shift 3
[ -f "$zip" ] || { echo "no $zip (make windows)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-windows-zip-XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/app/windows/expect.sh
. "$(dirname "$0")/expect.sh"

unzip -q "$zip" -d "$work/zip"
unpacked=$(echo "$work"/zip/*)
program=$unpacked/kestrix.com
zip_files=$(listing "$unpacked")
expect "the zip's files" "$zip_files" "./Empty.xlsx ./README.txt ./kestrix.com ./kestrix.exe ./veloran/trains.json "

# trains.json with COUNT trains named PREFIX000...: the lead-in, the array, the tail.
write_trains() {  # FILE PREFIX COUNT
  "$python" - "$@" <<'PY'
import json, sys
path, prefix, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
trains = [{"name": f"{prefix}{i:03}", "entry": "Veloran", "timeIn": "06:00", "exit": "Ostbridge",
           "timeOut": "06:40", "type": "E", "wait": f"{prefix}{i - 1:03}" if i else "", "stock": "X",
           "notes": ""} for i in range(count)]
open(path, "w", newline="\r\n").write('{ "trains": ' + json.dumps(trains, indent=1) + "\n}")
PY
}
# The first sheet's header, its first and last train names and its row count:
# "A1 A2 A(n+1) rows N".
names_in() {
  local names
  names=$("$python" "$source/tests/support/read_workbook.py" column "$1" A) || return 1
  echo "$(sed -n 1p <<<"$names") $(sed -n 2p <<<"$names") $(tail -n 1 <<<"$names") rows $(wc -l <<<"$names")"
}

route="$work/My Route"
mkdir -p "$route" "$work/elsewhere"
write_trains "$route/trains.json" R 200
cp "$route/trains.json" "$work/route-trains.json"
counts="Wait 199 found, 0 not found, 1 empty; Stock 0 found, 200 not found"

# Runs the program in FOLDER with the options; sets out, err and status.
run_in() {  # FOLDER OPTION...
  local folder=$1
  shift
  status=0
  (cd "$folder" && env "${launcher[@]}" "$program" "$@") </dev/null >"$work/out" 2>"$work/err" || status=$?
  out=$(tr -d '\r' <"$work/out")
  err=$(tr -d '\r' <"$work/err" | sed '/^wine: Read access denied for device/d')
}
launcher=("$@")
# The workbook before each run: replaced whole by the conversion.
previous() { printf 'the previous workbook' >"$route/trains.xlsx"; }

# 1. In the zip's folder: no trains.json there, so the chosen folder's.
previous
run_in "$unpacked" --folder "$(windows_path "$route")" --convert
expect "in the zip's folder: the exit status" "$status" 0
expect "in the zip's folder: the output" "$out" "Operation Done (the folder's trains.json)
Wrote $(windows_path "$route")\\trains.xlsx: 200 trains from $(windows_path "$route")\\trains.json; $counts"
expect "in the zip's folder: standard error" "$err" ""
expect "in the zip's folder: the workbook" "$(names_in "$route/trains.xlsx")" "Train R000 R199 rows 201"

# 2. From another folder, neither trains.json nor Empty.xlsx there: the
# template beside the program.
previous
run_in "$work/elsewhere" --folder "$(windows_path "$route")" --convert
expect "from elsewhere: the exit status" "$status" 0
expect "from elsewhere: the output" "$out" "Operation Done (the folder's trains.json, the installed Empty.xlsx)
Wrote $(windows_path "$route")\\trains.xlsx (a copy of $(windows_path "$unpacked")\\Empty.xlsx): 200 trains from \
$(windows_path "$route")\\trains.json; $counts"
expect "from elsewhere: standard error" "$err" ""
expect "from elsewhere: the workbook" "$(names_in "$route/trains.xlsx")" "Train R000 R199 rows 201"
expect "from elsewhere: its folder afterwards" "$(listing "$work/elsewhere")" ""

# 3. The user's own trains.json beside the program: converted instead of the
# chosen folder's, which differs, and the status says so.
write_trains "$unpacked/trains.json" U 3
cp "$unpacked/trains.json" "$work/user-trains.json"
previous
run_in "$unpacked" --folder "$(windows_path "$route")" --convert
expect "with the user's trains.json: the exit status" "$status" 0
expect "with the user's trains.json: the output" "$out" \
  "Operation Done (the working directory's trains.json, not the folder's)
Wrote $(windows_path "$route")\\trains.xlsx: 3 trains from .\\trains.json (not $(windows_path "$route")\\trains.json); \
Wait 2 found, 0 not found, 1 empty; Stock 0 found, 3 not found"
expect "with the user's trains.json: the workbook" "$(names_in "$route/trains.xlsx")" "Train U000 U002 rows 4"
cmp -s "$unpacked/trains.json" "$work/user-trains.json" || fail "the user's trains.json was changed"
rm "$unpacked/trains.json"

# Nothing left beside the workbook, and the zip's own files as they were.
expect "the chosen folder afterwards" "$(listing "$route")" "./trains.json ./trains.xlsx "
cmp -s "$route/trains.json" "$work/route-trains.json" || fail "the chosen folder's trains.json was changed"
expect "the zip's files afterwards" "$(listing "$unpacked")" "$zip_files"
cmp -s "$unpacked/Empty.xlsx" "$source/res/Empty.xlsx" || fail "the zip's Empty.xlsx was changed"
cmp -s "$unpacked/veloran/trains.json" "$source/examples/veloran/trains.json" ||
  fail "the zip's veloran/trains.json was changed"
[ "$failed" = 0 ] && echo "the zip's kestrix.com converted the chosen folder's trains, from its folder and from another"
exit "$failed"
