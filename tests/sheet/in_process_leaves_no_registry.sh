#!/usr/bin/env bash
# On a machine without Excel, converts the example with our spreadsheet
# application served in process, then shows that the registry (asked from
# another process, and as the wineserver saves it once every process has
# ended) names neither "Excel.Application" nor our CLSID.
# Usage: in_process_leaves_no_registry.sh SOURCE_DIR CLSID LAUNCHER... WINDOWS_CONVERTER
# LAUNCHER: variables, then the Wine launcher; its WINEPREFIX is a prefix of
# this test's own, with no wineserver running.
set -euo pipefail
source=$1 clsid=$2
shift 2
# The launcher's variables (WINEPREFIX and the rest), for Wine's own tools.
launcher=()
for word in "$@"; do
  case $word in
    [A-Z]*=*) launcher+=("$word") ;;
    *) break ;;
  esac
done
wine=/usr/lib/wine/wine64
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-in-process-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/veloran"
cp "$source/examples/veloran/trains.json" "$work/trains.json"
cp "$source/res/Empty.xlsx" "$work/Empty.xlsx"
status=0
(cd "$work" && env "$@" "$work/veloran") </dev/null >"$work/out" 2>&1 || status=$?
cat "$work/out"
[ "$status" = 0 ] || { echo "the conversion failed (exit status $status)" >&2; exit 1; }
grep -q "^Excel.Application: served in this process" "$work/out" || {
  echo "the conversion was not served in process" >&2
  exit 1
}
failed=0
for key in 'HKLM\Software\Classes\Excel.Application' 'HKCR\Excel.Application' "HKCR\\CLSID\\{$clsid}" \
  'HKCU\Software\Classes\Excel.Application' "HKCU\\Software\\Classes\\CLSID\\{$clsid}"; do
  if env "${launcher[@]}" "$wine" reg query "$key" </dev/null >/dev/null 2>&1; then
    echo "the registry holds $key" >&2
    failed=1
  fi
done
env "${launcher[@]}" wineserver -w
prefix=$(env "${launcher[@]}" sh -c 'echo "$WINEPREFIX"')
for hive in "$prefix"/*.reg; do
  if grep -i -n -e "Excel.Application" -e "$clsid" "$hive" >&2; then
    echo "$(basename "$hive") names them" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "no trace in the registry"
exit $failed
