#!/usr/bin/env bash
# Folder names as Windows reads them, under Wine: "sim." and "sim " (which
# Windows reads as "sim") and "\\?\" and "\\.\" paths are refused at once as
# bad options, as the Linux build refuses them; a real folder named "sim."
# (made on the Linux side) reaching the convert command is refused there; a
# folder of 238 characters converts again and again, and one of 239 is
# refused as too long. Each case keeps the workbook before where it is
# refused, and the sibling folder "sim" as it was.
# Usage: folder_name_forms.sh SOURCE_DIR CONVERT_EXAMPLE LAUNCHER... KESTRIX
set -euo pipefail
source=$1 convert_example=$2
shift 2
launcher=("${@:1:$#-1}")
program=${!#}
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-windows-names-XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/app/windows/expect.sh
. "$(dirname "$0")/expect.sh"

dir=$work/w
mkdir -p "$dir/sim"
cp "$source/examples/veloran/trains.json" "$dir/trains.json"
cp "$source/examples/veloran/trains.json" "$dir/sim/trains.json"
cp "$source/res/Empty.xlsx" "$dir/Empty.xlsx"
printf 'the previous workbook' >"$dir/sim/trains.xlsx"

# Runs PROGRAM in the working folder; sets out, err and status.
run() {  # PROGRAM ARGUMENT...
  status=0
  (cd "$dir" && env "${launcher[@]}" "$@") </dev/null >"$work/out" 2>"$work/err" || status=$?
  out=$(tr -d '\r' <"$work/out")
  err=$(tr -d '\r' <"$work/err" | sed '/^wine: Read access denied for device/d')
}
# sim as it was: its trains.json and the workbook before, byte for byte.
sim_untouched() {  # CASE
  expect "$1: sim's files" "$(listing "$dir/sim")" "./trains.json ./trains.xlsx "
  expect "$1: sim's workbook" "$(cat "$dir/sim/trains.xlsx")" "the previous workbook"
}

ending="has a name ending in a dot or a space, which Windows drops: \"sim.\" names the folder \"sim\""
prefix="begins with \\\\?\\ or \\\\.\\, which the folder browser cannot select: name the folder from its drive or \
share, as C:\\... or \\\\server\\share\\..."
sim=$(windows_path "$dir/sim")
# The --folder value | the reason it is refused.
cases=(
  "sim.|$ending"
  "sim |$ending"
  "sim..|$ending"
  "$sim.|$ending"
  "\\\\?\\$sim|$prefix"
  "\\\\.\\$sim|$prefix"
  "//?/$sim|$prefix"
)
for entry in "${cases[@]}"; do
  folder=${entry%%|*} reason=${entry#*|}
  run "$program" --folder "$folder" --convert
  expect "--folder '$folder': the exit status" "$status" 2
  expect "--folder '$folder': standard error" "$err" \
    "kestrix: --folder '$folder' cannot be used: it $reason (see kestrix --help)"
  expect "--folder '$folder': standard output" "$out" ""
  sim_untouched "--folder '$folder'"
done

# A folder that is named "sim." (which no Windows program makes) reaches the
# convert command itself: Windows would write into sim.
mkdir -p "$dir/sim."
cp "$dir/trains.json" "$dir/sim./trains.json"
run "$convert_example" "$(windows_path "$dir/sim.")"
expect "the folder sim.: the exit status" "$status" 1
expect "the folder sim.: the status" "$(echo "$out" | sed -n 2p)" "Folder cannot be used: it $ending"
expect "the folder sim.: its files" "$(listing "$dir/sim.")" "./trains.json "
sim_untouched "the folder sim."

# A folder whose Windows path has LENGTH characters, holding trains.json and
# the workbook before.
long_folder() {  # LENGTH
  local path=$dir/
  path+=$(printf 'f%.0s' $(seq $(($1 - 2 - ${#path}))))
  mkdir -p "$path"
  cp "$dir/trains.json" "$path/trains.json"
  printf 'the previous workbook' >"$path/trains.xlsx"
  echo "$path"
}
long=$(long_folder 238)
expect "the long folder's Windows path" "$(windows_path "$long" | wc -c)" 238
for pass in 1 2 3; do
  run "$program" --folder "$(windows_path "$long")" --convert
  expect "238 characters, run $pass: the exit status" "$status" 0
  expect "238 characters, run $pass: the status" "$(echo "$out" | head -1)" "Operation Done"
  expect "238 characters, run $pass: standard error" "$err" ""
  expect "238 characters, run $pass: the folder's files" "$(listing "$long")" "./trains.json ./trains.xlsx "
  [ "$(head -c 2 "$long/trains.xlsx")" = PK ] || fail "238 characters, run $pass: trains.xlsx is no workbook"
done
too_long=$(long_folder 239)
run "$program" --folder "$(windows_path "$too_long")" --convert
expect "239 characters: the exit status" "$status" 1
expect "239 characters: standard error" "$err" "kestrix: Folder path too long"
expect "239 characters: the folder's files" "$(listing "$too_long")" "./trains.json ./trains.xlsx "
expect "239 characters: the workbook" "$(cat "$too_long/trains.xlsx")" "the previous workbook"
sim_untouched "after the long folders"
cmp -s "$dir/trains.json" "$source/examples/veloran/trains.json" || fail "the working folder's trains.json changed"
[ "$failed" = 0 ] && echo "every folder form was refused or converted as it should be"
exit "$failed"
