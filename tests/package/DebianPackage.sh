#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the .deb of a build tree into SCRATCH and holds it to what Debian
# asks: lintian reports no error and no warning, the version and the Debian
# changelog name the project's version, both programs bind at load time
# (lintian only mentions that), and the AppStream data finds its desktop
# entry among the packaged files. Exits 77 (skipped) without lintian.
# Usage: DebianPackage.sh CPACK BUILD_DIR SCRATCH PROJECT_VERSION
set -euo pipefail
cpack=$1 build=$2 scratch=$3 version=$4

if ! command -v lintian >/dev/null; then
  echo "lintian is not installed"
  exit 77
fi
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$cpack" -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack could not build the package"
fi
debs=("$scratch"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $scratch: ${debs[*]}"
deb=${debs[0]}
echo "package: $deb"

deb_version=$(dpkg-deb -f "$deb" Version)
[[ $deb_version == "$version"-* ]] || fail "package version $deb_version is not $version-REVISION"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/vorlofix
for file in "$doc/copyright" "$doc/changelog.Debian.gz" "$doc/changelog.gz"; do
  [ -f "$file" ] || fail "not in the package: ${file#"$root"}"
done
first=$(gzip -dc "$doc/changelog.Debian.gz" | head -n 1)
[[ $first == "vorlofix ($deb_version) "* ]] || fail "the Debian changelog starts \"$first\", not with vorlofix ($deb_version)"

for program in VorloFix vorlofix-cli; do
  readelf -d "$root/usr/bin/$program" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW' ||
    fail "usr/bin/$program does not bind at load time (-z now)"
done

if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli rejects the packaged tree"
fi

report=$scratch/lintian.txt
status=0
lintian --display-info --fail-on error,warning "$deb" >"$report" 2>&1 || status=$?
cat "$report"
if grep -Eq '^[EW]: ' "$report" || [ $status -ne 0 ]; then
  fail "lintian reports errors or warnings (exit status $status)"
fi
echo "lintian: no errors or warnings"
