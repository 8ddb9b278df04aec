#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window at a higher scale (120 or 144 DPI: 125 or 150 %), in a Wine
# prefix of its own: Wine takes the DPI when its server starts, and
# restarting the shared one would break the other tests.
#   HighDpi.sh WINDOW_TESTS PREFIX DPI
set -euo pipefail
source "$(dirname "$0")/../../../scripts/wine-prefix.sh"
tests=$1
export WINEPREFIX=$2
dpi=$3
trap 'wineserver -k 2>/dev/null || true' EXIT

if [[ ! -e $WINEPREFIX/made-at-$dpi-dpi ]]; then
  rm -rf "$WINEPREFIX"
  make_wine_prefix
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/made-at-$dpi-dpi"
fi
VORLOFIX_EXPECTED_DPI=$dpi wine "$tests" \
  --gtest_filter='WindowTest.LaidOutAtTheScreensDpi:WindowTest.FitsTheWorkArea:WindowTest.FollowsADpiChange:WindowTest.Fonts:WindowTest.RunFromTheDialog:WindowTest.TextIsTheRowsInView:WindowCaptions.*'
