#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window program must use Qt's own data, not copies of it in the
# program: with a copied class description (as code built for a PIE rather
# than with -fPIC gets), qobject_cast no longer recognises Qt's objects and
# the open-file dialog loses its name box. Exits 77 (skipped) without readelf.
#   QtDataNotCopied.sh PROGRAM
set -euo pipefail
command -v readelf >/dev/null || { echo "readelf is not installed"; exit 77; }
copied=$(readelf -rW "$1" | awk '$3 ~ /_COPY$/ && $5 ~ /@Qt_/ {print $5}')
if [[ -n "$copied" ]]; then
  echo "$1 holds copies of Qt's data:"
  echo "$copied"
  exit 1
fi
echo "no Qt data copied into $1"
