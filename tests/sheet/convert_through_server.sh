#!/usr/bin/env bash
# Where "Excel.Application" is registered (as Excel's setup registers it, but
# naming our spreadsheet application built as a local server), converts three
# of the example's trains through that server, in another process, and
# compares the workbook with the Linux build's (compare_with_linux.sh). The
# server's log shows that it served the application and that it quit.
# Usage: convert_through_server.sh SOURCE_DIR LINUX_KESTRIX PYTHON CLSID SERVER LAUNCHER... WINDOWS_CONVERTER
# LAUNCHER: variables, then the Wine launcher; its WINEPREFIX is a prefix of
# this test's own (the registration must not reach the shared one).
set -euo pipefail
source=$1 linux=$2 python=$3 clsid=$4 server=$5
shift 5
# The launcher's variables (WINEPREFIX and the rest), for Wine's own tools.
launcher=()
for word in "$@"; do
  case $word in
    [A-Z]*=*) launcher+=("$word") ;;
    *) break ;;
  esac
done
wine=/usr/lib/wine/wine64
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-server-XXXXXX")
trap 'rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Every Wine program's output goes to a file or nowhere: Wine's services,
# started with the first, would otherwise hold the test's output open.
register() { env "${launcher[@]}" "$wine" reg add "$1" /ve /d "$2" /f </dev/null >/dev/null 2>&1; }
register 'HKLM\Software\Classes\Excel.Application\CLSID' "{$clsid}"
register "HKLM\\Software\\Classes\\CLSID\\{$clsid}\\LocalServer32" \
  "\"$(windows_path "$server")\" --log $(windows_path "$work/served.log")"

# The example's lead-in, its first three trains (one a line) and its tail.
example=$source/examples/veloran/trains.json
{ head -n 3 "$example"; sed -n '4s/},\r$/}\r/p' "$example"; tail -n 1 "$example"; } >"$work/trains.json"
start=$(date +%s.%N)
"$source/tests/sheet/compare_with_linux.sh" --trains "$work/trains.json" "$source" "$linux" "$python" "$@" \
  >"$work/out" 2>&1 || { cat "$work/out"; exit 1; }
seconds=$(echo "$(date +%s.%N) - $start" | bc)
cat "$work/out"
env "${launcher[@]}" wineserver -w  # the server too has ended
grep -q "^Excel.Application: the system's" "$work/out" || {
  echo "the conversion did not go to the registered server" >&2
  exit 1
}
log=$(tr -d '\r' <"$work/served.log" 2>/dev/null || true)
if [ "$log" != "served an application, which quit" ]; then
  echo "the server's log is not one application that quit: '$log'" >&2
  exit 1
fi
echo "the server served it: $log; the conversion took $seconds s"
