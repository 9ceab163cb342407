# What the Windows shell tests share, sourced: a failure noted and the run
# going on, an expectation, a Linux path as Windows names it (Wine's Z: is /),
# and a folder's files.
failed=0
fail() { echo "$*" >&2; failed=1; }
expect() {  # WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1:"$'\n'"  is       \"$2\""$'\n'"  expected \"$3\""
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
listing() { (cd "$1" && find . -type f | sort | tr '\n' ' '); }
