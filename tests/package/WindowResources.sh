#!/bin/sh
# SPDX-License-Identifier: MIT
# The window program's compiled Windows resources, read back: one 32 x 32
# 24-bit icon, the description text, a version record with FileVersion and
# ProductVersion only, and the manifest asking for common controls 6, the
# caller's own rights and a scale of its own on each screen.
#
#   WindowResources.sh WINDRES OBJECT VERSION
set -eu
windres=$1
object=$2
version=$3
dump=$(mktemp)
trap 'rm -f "$dump"' EXIT
"$windres" -J coff -i "$object" -O rc -o "$dump"

fail() {
  echo "WindowResources: $1" >&2
  exit 1
}
count() { grep -c -- "$1" "$dump" || true; }

[ "$(count 'RT_ICON \*/')" = 1 ] || fail "not exactly one icon picture"
grep -q '"MAINICON" 14 /\* RT_GROUP_ICON \*/' "$dump" || fail "no MAINICON"
grep -q '^ *"\\040\\040\\000\\000", 1, 24,' "$dump" || fail "the icon is not 32 x 32 with 24 bits"
grep -q '^  1, "This software is designed to fix the mispositioned stones in Vorlo ZTQ file."$' \
  "$dump" || fail "no description text"
[ "$(count '^ *VALUE "')" = 3 ] || fail "the version record holds other values"
grep -q "^ *VALUE \"FileVersion\", \"$version\"$" "$dump" || fail "no FileVersion $version"
grep -q "^ *VALUE \"ProductVersion\", \"$version\"$" "$dump" || fail "no ProductVersion $version"
grep -q '^ *VALUE "Translation", 0x409, 1252$' "$dump" || fail "not US English, code page 1252"
grep -q 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' "$dump" ||
  fail "the manifest asks for no common controls 6"
grep -q 'requestedExecutionLevel level=""asInvoker""' "$dump" || fail "the manifest is not asInvoker"
grep -q '<dpiAwareness [^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' "$dump" &&
  grep -q '<dpiAware [^>]*>true/pm</dpiAware>' "$dump" || fail "the manifest is not per-monitor DPI aware"
echo "WindowResources: as specified"
