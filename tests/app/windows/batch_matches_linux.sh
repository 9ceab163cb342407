#!/usr/bin/env bash
# The batch mode of the console face, kestrix.com, under Wine against the
# Linux build's, option for option: the same standard output, standard error
# and exit status, as Windows writes them (paths with backslashes, a drive
# before the root, the help without an X display). Each side runs in the same
# working directory, made afresh and laid out as a user's, and each line is
# typed as its users type it: the Linux one into a POSIX shell, the Windows
# one into cmd.exe (a batch file) as "kestrix ...", the program's folder on
# the PATH: cmd finds kestrix.com there before kestrix.exe, and its rules make
# the program's arguments of the line. ROOT in a line stands for the working
# directory's full path. With --session N, the one case is a session of N
# column commands before the folder and the conversion (every command nests
# one more dialog generation), its line handed to the program directly: cmd
# takes at most 8191 characters.
# Usage: batch_matches_linux.sh SOURCE_DIR LINUX_KESTRIX [--session N] ENV... KESTRIX_COM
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
# The Windows program, and what runs it (the environment and Wine's launcher).
windows=${*: -1}
launcher=("${@:1:$#-1}")
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-windows-batch-XXXXXX")
trap 'rm -rf "$work"' EXIT
dir=$work/run
# A path of this machine as Wine's Windows side names it: drive Z: is the root.
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

# name | Linux line | Windows line
cases=(
  "example|--folder sims/veloran --convert|--folder sims\\veloran --convert"
  "report|--folder sims/veloran --convert --report=tsv|--folder sims\\veloran --convert --report=tsv"
  "columns|--column Wait=9 --column notes=3 --folder sims/veloran --convert|--column Wait=9 --column notes=3 --folder sims\\veloran --convert"
  "folder without trains.json|--folder sims --convert|--folder sims --convert"
  "folder name ending in a dot|--folder sims. --convert|--folder sims. --convert"
  "no folder|--convert|--convert"
  "bad column|--column Wait=12|--column Wait=12"
  "help|--help|--help"
  "help as Windows programs are asked|--help|/?"
  "version|--version|--version"
  "a trailing backslash|--folder sims/veloran/ --convert|--folder sims\\veloran\\ --convert"
  "the working directory's folder|--folder ./sims/veloran/ --convert|--folder .\\sims\\veloran\\ --convert"
  "a full path with a trailing backslash|--folder ROOT/sims/veloran/ --convert|--folder ROOT\\sims\\veloran\\ --convert"
  "a quoted folder with a blank|--folder 'sims/my route' --convert|--folder \"sims\\my route\" --convert"
  "a quoted folder ending in a backslash|--folder 'sims/my route\" --convert'|--folder \"sims\\my route\\\" --convert"
  "no such folder|--folder sims/nowhere --convert|--folder sims\\nowhere --convert"
  "a file for the folder|--folder trains.json --convert|--folder trains.json --convert"
)
if [ "$session" -gt 0 ]; then
  picks=""
  for ((i = 0; i < session; i++)); do picks+="--column Wait=$((i % 11 + 1)) "; done
  cases=("session of $session commands|$picks--folder sims/veloran --convert|$picks--folder sims\\veloran --convert")
fi

# Runs one side's command in a fresh working directory; its outputs as Linux
# writes them (CR LF read as LF) in $work/SIDE.*.
run_side() {
  local side=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir/sims/veloran" "$dir/sims/my route"
  cp "$source/examples/veloran/trains.json" "$dir/trains.json"
  cp "$source/examples/veloran/trains.json" "$dir/sims/veloran/trains.json"
  cp "$source/examples/veloran/trains.json" "$dir/sims/my route/trains.json"
  cp "$source/res/Empty.xlsx" "$dir/Empty.xlsx"
  local status=0
  (cd "$dir" && "$@") </dev/null >"$work/$side.out" 2>"$work/$side.err" || status=$?
  sed -i 's/\r$//' "$work/$side.out" "$work/$side.err"
  echo "$status" >"$work/$side.status"
}

# The Linux line typed into a POSIX shell.
run_linux() {
  local -a argv
  eval "argv=(${1//ROOT/"$dir"})"
  run_side linux env -u DISPLAY "$linux" "${argv[@]}"
}

# The Windows line typed into cmd.exe: a batch file of it, in the working
# directory, whose exit status is the program's.
run_windows_typed() {
  local root line
  root=$(windows_path "$dir")
  line=${1//ROOT/"$root"}
  run_side windows sh -c 'printf "@set PATH=%s;%%PATH%%\r\n@%s %s\r\n@exit /b %%errorlevel%%\r\n" "$1" "$2" "$3" \
    >typed.cmd && shift 3 && "$@" cmd /c typed.cmd' sh "$(windows_path "$(dirname "$windows")")" \
    "$(basename "$windows" .com)" "$line" env "${launcher[@]}"
}

# The Windows line split as the shell would hand it over, given to the program directly.
run_windows_direct() {
  local -a argv
  read -r -a argv <<<"$1"
  run_side windows env "${launcher[@]}" "$windows" "${argv[@]}"
}

# What the Linux side wrote, as the Windows side writes it: the paths that
# begin in the working directory (its full path, ".", "sims" or the help's
# DIR; a name with a blank where a separator follows it) with backslashes, a
# drive before the full path; the help says nothing of an X display.
as_windows_writes() {
  perl -pe 'BEGIN { ($root, $drive) = splice @ARGV, 0, 2 }
    $name = qr{[^/\s:;,()\x27"]};
    s{(?<![^\s\x27"(])(\Q$root\E|\.|sims|DIR)((?:/(?:$name+(?: $name+)+(?=/)|$name*))+)}{ my $p = ($1 eq $root ? "$drive$1" : $1) . $2; $p =~ tr{/}{\\}; $p }ge;
    s{ \(needs an X display\)}{}' "$dir" "Z:" "$1"
}

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name linux_line windows_line <<<"$entry"
  run_linux "$linux_line"
  if [ "$session" -gt 0 ]; then run_windows_direct "$windows_line"; else run_windows_typed "$windows_line"; fi
  for part in status out err; do
    as_windows_writes "$work/linux.$part" >"$work/expected.$part"
    if ! diff -u "$work/expected.$part" "$work/windows.$part" >"$work/diff"; then
      echo "case \"$name\": the Windows $part differs from the Linux build's (- Linux, as Windows writes it; + Windows):" >&2
      cat "$work/diff" >&2
      failed=1
    fi
  done
  [ "$failed" = 0 ] && echo "case \"$name\": alike (exit status $(cat "$work/linux.status"))"
done
exit "$failed"
