#!/usr/bin/env bash
# The batch mode of kestrix.exe under Wine against the Linux build's, option
# for option: the same standard output, standard error and exit status, each
# run in a working directory of its own laid out as a user's. The Windows runs
# name folders with backslashes, as a Windows user does. With --session N, the
# one case is a session of N column commands before the folder and the
# conversion: every command nests one more dialog generation.
# Usage: batch_matches_linux.sh SOURCE_DIR LINUX_KESTRIX [--session N] ENV... WINDOWS_KESTRIX
set -euo pipefail
source=$1 linux=$2
shift 2
session=0
if [ "${1-}" = --session ]; then
  session=$2
  shift 2
fi
if [ -z "$linux" ] || [ ! -x "$linux" ]; then
  echo "no Linux kestrix to compare with (KESTRIX_LINUX_PROGRAM: '$linux')" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-windows-batch-XXXXXX")
trap 'rm -rf "$work"' EXIT

# name | Linux options | Windows options
cases=(
  "example|--folder sims/veloran --convert|--folder sims\\veloran --convert"
  "report|--folder sims/veloran --convert --report=tsv|--folder sims\\veloran --convert --report=tsv"
  "columns|--column Wait=9 --column notes=3 --folder sims/veloran --convert|--column Wait=9 --column notes=3 --folder sims\\veloran --convert"
  "folder without trains.json|--folder sims --convert|--folder sims --convert"
  "folder name ending in a dot|--folder sims. --convert|--folder sims. --convert"
  "no folder|--convert|--convert"
  "bad column|--column Wait=12|--column Wait=12"
  "help|--help|--help"
  "version|--version|--version"
)
if [ "$session" -gt 0 ]; then
  picks=""
  for ((i = 0; i < session; i++)); do picks+="--column Wait=$((i % 11 + 1)) "; done
  cases=("session of $session commands|$picks--folder sims/veloran --convert|$picks--folder sims\\veloran --convert")
fi

# Runs one side in a fresh working directory; its outputs as Linux writes them
# (CR LF read as LF, without Wine's own notices).
run_side() {
  local side=$1 options=$2
  shift 2
  local dir="$work/$side"
  rm -rf "$dir"
  mkdir -p "$dir/sims/veloran"
  cp "$source/examples/veloran/trains.json" "$dir/trains.json"
  cp "$source/examples/veloran/trains.json" "$dir/sims/veloran/trains.json"
  cp "$source/res/Empty.xlsx" "$dir/Empty.xlsx"
  local -a argv
  read -r -a argv <<<"$options"
  local status=0
  (cd "$dir" && "$@" "${argv[@]}") </dev/null >"$work/$side.out" 2>"$work/$side.err" || status=$?
  sed -i 's/\r$//' "$work/$side.out" "$work/$side.err"
  # Wine's notice that the root drive has no volume label is Wine's alone.
  sed -i '/^wine: Read access denied for device/d' "$work/$side.err"
  echo "$status" >"$work/$side.status"
}

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name linux_options windows_options <<<"$entry"
  run_side linux "$linux_options" env -u DISPLAY "$linux"
  run_side windows "$windows_options" env "$@"
  for part in status out err; do
    if ! diff -u "$work/linux.$part" "$work/windows.$part" >"$work/diff"; then
      echo "case \"$name\": the Windows $part differs from the Linux build's (- Linux, + Windows):" >&2
      cat "$work/diff" >&2
      failed=1
    fi
  done
  [ "$failed" = 0 ] && echo "case \"$name\": alike (exit status $(cat "$work/linux.status"))"
done
exit "$failed"
