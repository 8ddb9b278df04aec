#!/bin/bash
# SPDX-License-Identifier: MIT
# Usage: Completion.sh COMPLETION-FILE VORLOFIX-CLI
# What the bash completion offers for a few command lines, in a folder with
# ZTQ files, other files and a folder. The options and modes it offers are
# those that the program's --help lists. Exits 77, skipped, in a bash
# without programmable completion.
set -u
type compgen complete >/dev/null 2>&1 || {
  echo "this bash has no programmable completion"
  exit 77
}
# shellcheck source=/dev/null
source "$1"
help=$("$2" --help) || exit 1

mapfile -t options < <(sed -n 's/^  \(-[-A-Za-z]*\)\(, \(-[-A-Za-z]*\)\)\{0,1\} .*/\1\n\3/p' <<<"$help" |
  sed '/^$/d')
read -ra modes <<<"$(sed -n 's/^Usage: .*--mode \([A-Za-z|]*\)\].*/\1/p' <<<"$help" | tr '|' ' ')"
long_options=()
for option in "${options[@]}"; do [[ $option == --* ]] && long_options+=("$option"); done
if ((${#options[@]} < 2 || ${#modes[@]} < 2)); then
  echo "FAIL: unexpected --help: $help" >&2
  exit 1
fi

dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
mkdir sub
touch -- a.ztq B.ZTQ 'c d.ztq' b.txt ztq -x.ztq sub/e.ztq sub/f.txt

failed=0
# expect LINE [WORD...]: completing the last word of LINE, split at spaces (a
# trailing space starts an empty word), offers exactly the WORDs.
expect() {
  local line=$1
  shift
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _vorlofix_cli
  local got want
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
  want=$(printf '%s\n' "$@" | sort)
  if [[ $got != "$want" ]]; then
    printf 'FAIL: "%s"\n  offers: %s\n  wanted: %s\n' "$line" "${got//$'\n'/ | }" \
      "${want//$'\n'/ | }" >&2
    failed=1
  fi
}

expect 'vorlofix-cli -' "${options[@]}"
expect 'vorlofix-cli a.ztq --' "${long_options[@]}"
expect 'vorlofix-cli --m' --mode
expect 'vorlofix-cli -q --mode ' "${modes[@]}"
expect 'vorlofix-cli -m g' GK
expect 'vorlofix-cli --mode =' "${modes[@]}"
expect 'vorlofix-cli --mode = k' KK
expect 'vorlofix-cli -j '
expect 'vorlofix-cli --jobs = '
expect 'vorlofix-cli --jobs = 2 ' a.ztq B.ZTQ 'c d.ztq' sub -x.ztq
expect 'vorlofix-cli ' a.ztq B.ZTQ 'c d.ztq' sub -x.ztq
expect 'vorlofix-cli --check s' sub
expect 'vorlofix-cli -m KK sub/' sub/e.ztq
expect 'vorlofix-cli -- -' -x.ztq
expect 'vorlofix-cli -- -m ' a.ztq B.ZTQ 'c d.ztq' sub -x.ztq
exit $failed
