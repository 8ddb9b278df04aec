#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the setup program of a Windows build tree into SCRATCH and runs it
# under Wine in a prefix of its own, the way a user or a deployment would:
# silent installs for the current user (the default folder, again over it,
# then into another folder), the installed vorlofix-cli.exe fixing a file,
# and the silent uninstall the "Apps & features" entry names. The files, the
# Start-menu shortcut and every registry value under the keys it owns are
# compared with what they should be after each step; an opener of .ztq files
# set beforehand stays the default throughout. Exits 77 (skipped) without
# makensis.
# Usage: WindowsInstaller.sh CPACK BUILD_DIR SCRATCH PREFIX SOURCE_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/../../scripts/wine-prefix.sh"
cpack=$1 build=$2 scratch=$3 source_dir=$5 version=$6
export WINEPREFIX=$4

if ! command -v makensis >/dev/null; then
  echo "makensis is not installed"
  exit 77
fi
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$cpack" -G NSIS -B "$scratch" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack could not build the setup program"
fi
setup=$scratch/vorlofix-$version-win64-setup.exe
[ -f "$setup" ] || fail "no $setup"

# A prefix a failed run left installs in is made afresh, so that nothing
# found there comes from an earlier run.
if [[ ! -e $WINEPREFIX/made || -e $WINEPREFIX/in-use ]]; then
  rm -rf "$WINEPREFIX"
  make_wine_prefix
  touch "$WINEPREFIX/made"
fi
touch "$WINEPREFIX/in-use"
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -p

profile=$(wine cmd /c 'echo %LOCALAPPDATA%^|%APPDATA%^|%USERPROFILE%' | tr -d '\r')
IFS='|' read -r local_appdata appdata user_profile <<<"$profile"
unix_path() {
  local path=${1#[Cc]:\\}
  echo "$WINEPREFIX/drive_c/${path//\\//}"
}
shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\VorloFix.lnk")
classes='HKEY_CURRENT_USER\Software\Classes'
entry='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\VorloFix'

# Every key and value under the keys the installer owns or touches, one a
# line, as KEY or KEY: NAME = TYPE DATA.
registry() {
  local key line
  for key in "$classes\\.ztq" "$classes\\VorloFix.ztq" "$classes\\Applications\\VorloFix.exe" "$entry"; do
    { wine reg query "$key" /s 2>/dev/null || true; } | tr -d '\r' | while IFS= read -r line; do
      if [[ $line == HKEY_* ]]; then
        key=$line
        echo "$key"
      elif [[ $line =~ ^\ {4}(.+)\ {4}(REG_[A-Z_]+)(\ {4}(.*))?$ ]]; then
        echo "$key: ${BASH_REMATCH[1]} = ${BASH_REMATCH[2]}${BASH_REMATCH[4]:+ ${BASH_REMATCH[4]}}"
      fi
    done
  done
}
# The file type's opener before any install; VorloFix must never take it.
opener_only="$classes\\.ztq
$classes\\.ztq: (Default) = REG_SZ Other.ztq"
installed_registry() {
  local dir=$1 exe="$1\\VorloFix.exe"
  cat <<EOF
$opener_only
$classes\\.ztq\\OpenWithProgids
$classes\\.ztq\\OpenWithProgids: VorloFix.ztq = REG_NONE
$classes\\VorloFix.ztq
$classes\\VorloFix.ztq: (Default) = REG_SZ Vorlo ZTQ file
$classes\\VorloFix.ztq\\DefaultIcon
$classes\\VorloFix.ztq\\DefaultIcon: (Default) = REG_SZ $exe,0
$classes\\VorloFix.ztq\\shell
$classes\\VorloFix.ztq\\shell\\open
$classes\\VorloFix.ztq\\shell\\open\\command
$classes\\VorloFix.ztq\\shell\\open\\command: (Default) = REG_SZ "$exe" "%1"
$classes\\Applications\\VorloFix.exe
$classes\\Applications\\VorloFix.exe: FriendlyAppName = REG_SZ VorloFix
$classes\\Applications\\VorloFix.exe\\DefaultIcon
$classes\\Applications\\VorloFix.exe\\DefaultIcon: (Default) = REG_SZ $exe,0
$classes\\Applications\\VorloFix.exe\\shell
$classes\\Applications\\VorloFix.exe\\shell\\open
$classes\\Applications\\VorloFix.exe\\shell\\open\\command
$classes\\Applications\\VorloFix.exe\\shell\\open\\command: (Default) = REG_SZ "$exe" "%1"
$classes\\Applications\\VorloFix.exe\\SupportedTypes
$classes\\Applications\\VorloFix.exe\\SupportedTypes: .ztq = REG_SZ
$entry
$entry: DisplayName = REG_SZ VorloFix
$entry: DisplayVersion = REG_SZ $version
$entry: Publisher = REG_SZ The VorloFix authors
$entry: DisplayIcon = REG_SZ $exe
$entry: InstallLocation = REG_SZ $dir
$entry: UninstallString = REG_SZ "$dir\\Uninstall.exe"
$entry: QuietUninstallString = REG_SZ "$dir\\Uninstall.exe" /S
$entry: NoModify = REG_DWORD 0x1
$entry: NoRepair = REG_DWORD 0x1
$entry: EstimatedSize = REG_DWORD $(estimated_size "$(unix_path "$dir")")
EOF
}
# NSIS counts each file's size in whole KB, rounded up.
estimated_size() {
  local file kb=0
  for file in VorloFix.exe vorlofix-cli.exe README.md LICENSE CHANGELOG.md; do
    kb=$((kb + ($(stat -c %s "$1/$file") + 1023) / 1024))
  done
  printf '0x%x\n' "$kb"
}
# Sorted, as Wine lists values in an order of its own.
expect_registry() {
  local expected actual
  expected=$(LC_ALL=C sort <<<"$1")
  actual=$(registry | LC_ALL=C sort)
  [ "$actual" = "$expected" ] || { diff <(echo "$expected") <(echo "$actual") || true; fail "$2"; }
}

expect_installed() {
  local dir_win=$1 dir
  dir=$(unix_path "$dir_win")
  [ "$(LC_ALL=C ls "$dir" | tr '\n' ' ')" = "CHANGELOG.md LICENSE README.md Uninstall.exe VorloFix.exe vorlofix-cli.exe " ] ||
    fail "$dir holds $(ls "$dir" | tr '\n' ' ')"
  for file in README.md LICENSE CHANGELOG.md; do
    cmp "$source_dir/$file" "$dir/$file" || fail "$file is not the project's"
  done
  [ -f "$shortcut" ] || fail "no Start-menu shortcut"
  # The target as the shortcut's link information holds it (in ANSI), the
  # working folder among its UTF-16 strings.
  strings -a "$shortcut" | grep -qxF "$dir_win\\VorloFix.exe" || fail "the shortcut does not start $dir_win\\VorloFix.exe"
  strings -el "$shortcut" | grep -qxF "$user_profile\\Documents" || fail "the shortcut does not start in the Documents folder"
  expect_registry "$(installed_registry "$dir_win")" "the registry after installing into $dir_win differs"
}

wine reg add "$classes\\.ztq" /ve /d Other.ztq /f >/dev/null
expect_registry "$opener_only" "the file type's opener could not be set"

echo "== silent install into the default folder"
wine "$setup" /S
default_dir="$local_appdata\\Programs\\VorloFix"
expect_installed "$default_dir"

echo "== the installed vorlofix-cli.exe fixes a file"
work=$WINEPREFIX/drive_c/ztq
rm -rf "$work"
mkdir -p "$work"
printf '<stones>\r\n<translation m41="12.399999618530273" m42="-0.96000003814697266" m43="3"/>\r\n</stones>\r\n' \
  >"$work/plan.ztq"
printf '<stones>\r\n<translation m41="12.4" m42="-1" m43="3"/>\r\n</stones>\r\n' >"$work/expected.ztq"
wine "$default_dir\\vorlofix-cli.exe" --quiet 'C:\ztq\plan.ztq'
cmp "$work/expected.ztq" "$work/plan_updated_KK_1.ztq" || fail "plan_updated_KK_1.ztq is missing or not fixed"

echo "== silent install over it, after an older version's leftovers"
echo "changed" >"$(unix_path "$default_dir")/README.md"
wine reg add "$entry" /v DisplayVersion /d 0.9.0 /f >/dev/null
wine reg add "$classes\\VorloFix.ztq\\shell\\edit" /f >/dev/null
wine "$setup" /S
expect_installed "$default_dir"

echo "== silent install into another folder"
other_dir="$user_profile\\Tools\\VorloFix"
wine "$setup" /S "/D=$other_dir"
[ ! -e "$(unix_path "$default_dir")" ] || fail "the earlier folder was left: $(ls "$(unix_path "$default_dir")")"
expect_installed "$other_dir"

echo "== silent uninstall as the entry says, a file of the user's in the folder"
dir=$(unix_path "$other_dir")
echo "mine" >"$dir/notes.txt"
quiet=$(registry | sed -n 's/^.*: QuietUninstallString = REG_SZ //p')
[[ $quiet =~ ^\"([^\"]+)\"\ (.+)$ ]] || fail "QuietUninstallString is $quiet"
# NSIS's uninstaller starts a copy of itself and returns at once: the copy's
# last step, deleting the entry, tells that it is done.
read -ra arguments <<<"${BASH_REMATCH[2]}"
wine "${BASH_REMATCH[1]}" "${arguments[@]}"
for ((i = 0; ; i++)); do
  if [ ! -e "$dir/Uninstall.exe" ] && ! wine reg query "$entry" >/dev/null 2>&1; then break; fi
  ((i < 60)) || fail "the uninstaller had not finished after 60 s"
  sleep 1
done
[ "$(ls "$dir")" = notes.txt ] || fail "left in the folder: $(ls "$dir" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left"
expect_registry "$opener_only" "the registry after uninstalling differs"

rm -r "$(unix_path "$user_profile\\Tools")" "$work"
wine reg delete "$classes\\.ztq" /f >/dev/null
wineserver -k
rm "$WINEPREFIX/in-use"
echo "WindowsInstaller: installed, updated, moved and uninstalled cleanly"
