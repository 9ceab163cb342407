#!/usr/bin/env bash
# The program's two faces under Wine, started as the system's starters start
# them (face_probe): opened as Explorer and the Start menu open a program,
# kestrix.exe shows its dialog and no console window is made for it, where
# kestrix.com, opened so, gets one (the probe sees a console window when
# there is one). Typed into a console, which gives a desktop program no
# standard handles, kestrix.exe writes into that console what kestrix.com
# writes there, with the same exit status. Started with no console at all (a
# shortcut with options), it shows in a message box what kestrix.com writes,
# its first 30 lines, and exits with kestrix.com's status; its conversion is
# done. Each run starts in a fresh working folder of the example.
# Usage: two_faces.sh SOURCE_DIR FACE_PROBE LAUNCHER... KESTRIX_EXE KESTRIX_COM
set -euo pipefail
source=$1 probe=$2
shift 2
gui=${*: -2:1} console=${*: -1}
launcher=("${@:1:$#-2}")
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-windows-faces-XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/app/windows/expect.sh
. "$(dirname "$0")/expect.sh"
dir=$work/run

# Runs the command in a fresh working folder; its standard output and error
# (CR LF read as LF, Wine's notices dropped) in $out, its exit status in $status.
fresh() {
  rm -rf "$dir"
  mkdir -p "$dir/sim"
  cp "$source/examples/veloran/trains.json" "$dir/sim/trains.json"
  cp "$source/res/Empty.xlsx" "$dir/Empty.xlsx"
  status=0
  (cd "$dir" && env "${launcher[@]}" "$@") </dev/null >"$work/out" 2>&1 || status=$?
  out=$(tr -d '\r' <"$work/out" | sed '/^wine: Read access denied for device/d')
}
# The probe's report; it writes nothing else.
probe() {
  fresh "$probe" "$@"
  [ "$status" = 0 ] || fail "face_probe $*: exit status $status: $out"
}

# 1. Opened as Explorer opens it: the desktop program's dialog, no console window.
for face in gui console; do
  probe start "$(windows_path "${!face}")"
  expect "kestrix.$([ $face = gui ] && echo exe || echo com) opened as Explorer opens it" "$out" \
    "dialog: shown
console windows: $([ $face = gui ] && echo 0 || echo 1)
exit status 0"
done

# 2. Typed into a console: kestrix.exe writes there what kestrix.com writes.
# No conversion: Wine's console shows the progress line's controls as text.
cases=(
  "--version"
  "--help"
  "--column Wait=12"
  "--folder nowhere --convert"
  "--column Wait=3 --column Stock=3"
)
for options in "${cases[@]}"; do
  read -r -a words <<<"$options"
  probe console "$(windows_path "$console")" "${words[@]}"
  from_console=$out
  [[ $from_console == *kestrix* ]] || fail "kestrix.com $options in a console: no output there: $from_console"
  probe console "$(windows_path "$gui")" "${words[@]}"
  expect "kestrix.exe $options typed into a console" "$out" "$from_console"
done

# 3. Started with no console: a message box of what kestrix.com writes.
# Each case: options | "cut" where the output is longer than the box's 30
# lines, which then says how many more there are.
cases=(
  "--folder sim --convert|"
  "--column Wait=12|"
  "--column Wait=3 --column Stock=3 --folder sim --convert|"
  "--help|cut"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r options cut <<<"$entry"
  read -r -a words <<<"$options"
  fresh "$console" "${words[@]}"
  more=""
  if [ "$cut" = cut ]; then
    lines=$(wc -l <<<"$out")
    [ "$lines" -gt 30 ] || fail "kestrix.com $options: $lines lines, no more than the box shows"
    more="\n\n($((lines - 30)) more lines: run it in cmd.exe or PowerShell to see them all)"
  fi
  expected="box: kestrix
$(head -n 30 <<<"$out")$(printf '%b' "$more")
exit status $status"
  probe detached "$(windows_path "$gui")" "${words[@]}"
  expect "kestrix.exe $options started with no console" "$out" "$expected"
  if [[ $options == *--convert* ]] && [ ! -f "$dir/sim/trains.xlsx" ]; then
    fail "kestrix.exe $options started with no console wrote no sim/trains.xlsx"
  fi
done

[ "$failed" = 0 ] && echo "both faces start as their starters start them; kestrix.exe's output reaches its user"
exit "$failed"
