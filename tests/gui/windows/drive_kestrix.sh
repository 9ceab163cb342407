#!/usr/bin/env bash
# The Windows program's dialog driven as a user would (kestrix_dialog_driver,
# under Wine, on the display of the test run), then its workbook read with
# openpyxl on this side: Wine does not pass a check's exit status back.
# The simulation folders lie on the Wine user's Desktop, the root of the
# folder browser's tree: a Desktop that links to the home folder is made a
# folder of the prefix's own first, so that the run leaves nothing outside it.
# Usage: drive_kestrix.sh SOURCE_DIR PYTHON WORK_DIR LAUNCHER... DRIVER KESTRIX_EXE
set -euo pipefail
source=$1 python=$2 work=$3
shift 3
prefix=
for word in "$@"; do
  case $word in WINEPREFIX=*) prefix=${word#WINEPREFIX=} ;; esac
done
[ -d "$prefix/drive_c" ] || { echo "no Wine prefix among the launcher's settings" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: Wine's windows need one (scripts/test-windows starts it)" >&2; exit 1; }
kestrix=${*: -1}
set -- "${@:1:$#-1}"
windows_path() { local path; path=$(realpath "$1"); echo "Z:${path//\//\\}"; }

desktop=$prefix/drive_c/users/${USER:-$(id -un)}/Desktop
if [ -L "$desktop" ]; then
  rm "$desktop"
fi
mkdir -p "$desktop"
empty=EmptySim trains=VeloranSim
rm -rf "${desktop:?}/$empty" "${desktop:?}/$trains" "$work"
mkdir -p "$desktop/$empty" "$desktop/$trains" "$work"
cp "$source/res/Empty.xlsx" "$work/Empty.xlsx"
# The folder's trains.json is only looked for: the trains come from the
# working directory's, which the driver writes (and the status says that
# the folder's differs).
echo '{ "trains": []}' >"$desktop/$trains/trains.json"

(cd "$work" && env "$@" "$(windows_path "$kestrix")" "$work" "$empty" "$trains") </dev/null
# The first conversion's workbook, and the one of the trains.json that replaced it.
"$python" "$source/tests/support/read_workbook.py" conversion "$work/first-trains.xlsx" "$work/first-trains.json" \
  "$work/columns.tsv"
"$python" "$source/tests/support/read_workbook.py" conversion "$desktop/$trains/trains.xlsx" "$work/trains.json" \
  "$work/columns.tsv"
