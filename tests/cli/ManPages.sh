#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: ManPages.sh VORLOFIX-CLI CLI-PAGE OTHER-PAGE...
# Every page renders without a warning and has a NAME line that man's index
# reads; the command's page names every option, mode and exit status that its
# --help lists. Exits 77, skipped, without groff or lexgrog.
set -eu
cli=$1
cli_page=$2
shift

for tool in groff lexgrog; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing"
    exit 77
  fi
done

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

for page in "$@"; do
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
  name=$(basename "$page" .1)
  case $(lexgrog "$page") in
  "$page: \"$name - "*) ;;
  *) fail "lexgrog finds no NAME line for $name in $page: $(lexgrog "$page" 2>&1)" ;;
  esac
done

# One long line per paragraph, no hyphenation: words stand whole.
text=$(LC_ALL=C groff -man -Tascii -P-cbou -rLL=1000n -rHY=0 "$cli_page")
help=$("$cli" --help)
options=$(printf '%s\n' "$help" | sed -n 's/^  \(-[-A-Za-z]*\)\(, \(-[-A-Za-z]*\)\)\{0,1\} .*/\1 \3/p')
modes=$(printf '%s\n' "$help" | sed -n 's/^Usage: .*--mode \([A-Za-z|]*\)\].*/\1/p' | tr '|' ' ')
statuses=$(printf '%s\n' "$help" | sed -n 's/^  \([0-9][0-9+N]*\)  .*/\1/p')
[ -n "$options" ] && [ -n "$modes" ] && [ -n "$statuses" ] || fail "unexpected --help: $help"
for word in $options $modes $statuses; do
  pattern=$(printf '%s' "$word" | sed 's/+/[+]/g')
  printf '%s\n' "$text" | grep -qE -- "(^|[^-+A-Za-z0-9])$pattern([^-+A-Za-z0-9]|\$)" ||
    fail "$cli_page does not mention $word"
done
exit $failed
