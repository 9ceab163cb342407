#!/usr/bin/env bash
# Where "Excel.Application" names a server that is missing, that exits at
# once, that never registers, that never answers, or that stops answering at
# Quit (our application built as a local server, made to fail so), a
# conversion of three trains ends with the status that says why, and leaves
# the folder as it was: the previous trains.xlsx byte for byte, and nothing
# beside it. The server's log shows that it failed as the case says. The
# cases that wait out the deadline shorten it (KESTRIX_TEST_ANSWER_SECONDS);
# the others keep the 30 seconds, which COM's own failures come well within.
# Usage: convert_through_failing_servers.sh SOURCE_DIR CLSID SERVER LAUNCHER... WINDOWS_CONVERTER
# LAUNCHER: variables, then the Wine launcher; its WINEPREFIX is a prefix of
# this test's own (the registration must not reach the shared one).
set -uo pipefail
source=$1 clsid=$2 server=$3
shift 3
# The launcher's variables (WINEPREFIX and the rest), for Wine's own tools.
launcher=()
for word in "$@"; do
  case $word in
    [A-Z]*=*) launcher+=("$word") ;;
    *) break ;;
  esac
done
wine=/usr/lib/wine/wine64
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-failing-server-XXXXXX")
# A server still waiting is let go before its files go.
trap 'touch "$work/release"; env "${launcher[@]}" wineserver -w; rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Every Wine program's output goes to a file or nowhere: Wine's services,
# started with the first, would otherwise hold the test's output open.
register() { env "${launcher[@]}" "$wine" reg add "$1" /ve /d "$2" /f </dev/null >/dev/null 2>&1; }
register 'HKLM\Software\Classes\Excel.Application\CLSID' "{$clsid}"

# The example's lead-in, its first three trains (one a line) and its tail.
example=$source/examples/veloran/trains.json
{ head -n 3 "$example"; sed -n '4s/},\r$/}\r/p' "$example"; tail -n 1 "$example"; } >"$work/trains.json"

server_command="\"$(windows_path "$server")\" --log $(windows_path "$work/served.log")"
until_released="--until $(windows_path "$work/release")"
# name | LocalServer32 | deadline in seconds | status | the server's log
cases=(
  "missing|\"$(windows_path "$work/no-such-server.exe")\"|30|Cannot start the spreadsheet application|"
  "exits at once|$server_command --exit-at-once|30|Cannot start the spreadsheet application|exited at once"
  "never registers|$server_command --never-register $until_released|3|The spreadsheet application did not answer within 3 seconds|never registered"
  "never answers|$server_command --never-answer $until_released|5|The spreadsheet application did not answer within 5 seconds|never answered a creation"
  "stops answering at Quit|$server_command --stop-answering-at Quit $until_released|5|The spreadsheet application did not answer within 5 seconds|stopped answering at Quit"
)

failed=0
fail() {
  echo "$name: $*" >&2
  failed=1
}
for entry in "${cases[@]}"; do
  IFS='|' read -r name command seconds status log <<<"$entry"
  case_dir=$work/case
  rm -rf "$case_dir" "$work/served.log" "$work/release"
  mkdir -p "$case_dir/veloran"
  cp "$work/trains.json" "$case_dir/trains.json"
  cp "$source/res/Empty.xlsx" "$case_dir/Empty.xlsx"
  printf 'the workbook before the conversion, %s\r\n' "$name" >"$case_dir/veloran/trains.xlsx"
  cp "$case_dir/veloran/trains.xlsx" "$work/previous"
  register "HKLM\\Software\\Classes\\CLSID\\{$clsid}\\LocalServer32" "$command"

  start=$(date +%s.%N)
  exit_status=0
  (cd "$case_dir" && env KESTRIX_TEST_ANSWER_SECONDS="$seconds" "$@" "$case_dir/veloran") </dev/null \
    >"$work/out" 2>&1 || exit_status=$?
  took=$(echo "$(date +%s.%N) - $start" | bc)
  touch "$work/release"
  env "${launcher[@]}" wineserver -w  # the server too has ended

  echo "$name: exit status $exit_status after $took s: $(tr -d '\r' <"$work/out" | sed -n 2p)"
  [ "$exit_status" = 1 ] || fail "the conversion's exit status is $exit_status, not 1"
  last=$(tr -d '\r' <"$work/out" | sed -n 2p)
  [ "$last" = "$status" ] || fail "the status is '$last', not '$status'"
  grep -q "^Excel.Application: the system's" "$work/out" || fail "the conversion did not go to the registered server"
  cmp -s "$work/previous" "$case_dir/veloran/trains.xlsx" || fail "trains.xlsx is not the previous workbook"
  left=$(cd "$case_dir/veloran" && ls -A | tr '\n' ' ')
  [ "$left" = "trains.xlsx " ] || fail "the folder holds $left"
  served=$( (tr -d '\r' <"$work/served.log") 2>/dev/null || true)
  [ "$served" = "$log" ] || fail "the server's log is '$served', not '$log'"
done
exit $failed
