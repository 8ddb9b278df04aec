#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: FatThroughFuse.sh VORLOFIX-CLI
# vorlofix-cli in a folder of a FAT image mounted through FUSE (fusefat),
# which renames only by replacing and has neither hard links nor unnamed
# files: the output is published with the bits every file there has, nothing
# of the run's own stays, and no entry under a numbered name is replaced.
# Exits 77, skipped, where fusefat, mkfs.vfat or FUSE is missing or the image
# cannot be mounted.
set -eu
cli=$1
PATH=$PATH:/usr/sbin:/sbin

skip() {
  echo "SKIP: $*"
  exit 77
}
for tool in fusefat mkfs.vfat fusermount; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
[ -r /dev/fuse ] && [ -w /dev/fuse ] || skip "no FUSE device to use"

work=$(mktemp -d)
mnt=$work/mnt
cleanup() {
  cd /
  if grep -q " $mnt " /proc/mounts; then fusermount -u "$mnt" || umount "$mnt"; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
mkdir "$mnt"
mkfs.vfat -C "$work/fat.img" 4096 >/dev/null
fusefat -o rw+ "$work/fat.img" "$mnt" >/dev/null 2>&1 || skip "fusefat cannot mount an image here"
grep -q " $mnt " /proc/mounts || skip "fusefat did not mount the image"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
entries() { (cd "$mnt" && ls -A | tr '\n' ' '); }
expect_entries() {
  [ "$(entries)" = "$1" ] || fail "after $2 the folder holds: $(entries)"
}

crlf=$(printf '\r')
printf '<stones>\n<translation m41="0.96" m42="0.29" m43="-0.34"/>\n</stones>\n' >"$mnt/house.ztq"
fixed="<stones>$crlf
<translation m41=\"1\" m42=\"0.2\" m43=\"-0.3\"/>$crlf
</stones>$crlf"

cd "$mnt"
err=$("$cli" house.ztq 2>&1 >/dev/null) || fail "the first run failed: $err"
[ "$err" = "vorlofix-cli: house.ztq: written to house_updated_KK_1.ztq" ] ||
  fail "the first run reported: $err"
[ "$(cat house_updated_KK_1.ztq)" = "$fixed" ] || fail "the output holds: $(cat house_updated_KK_1.ztq)"
[ "$(stat -c %a house_updated_KK_1.ztq)" = "$(stat -c %a house.ztq)" ] ||
  fail "the output has bits $(stat -c %a house_updated_KK_1.ztq), the input $(stat -c %a house.ztq)"
expect_entries "house.ztq house_updated_KK_1.ztq " "the first run"

# Numbers taken by the run before, a file and a folder are all passed over.
echo mine >house_updated_KK_2.ztq
mkdir house_updated_KK_3.ztq
err=$("$cli" house.ztq 2>&1 >/dev/null) || fail "the second run failed: $err"
[ "$err" = "vorlofix-cli: house.ztq: written to house_updated_KK_4.ztq" ] ||
  fail "the second run reported: $err"
[ "$(cat house_updated_KK_1.ztq)" = "$fixed" ] || fail "the first output was replaced"
[ "$(cat house_updated_KK_2.ztq)" = mine ] || fail "the file under number 2 was replaced"
[ -d house_updated_KK_3.ztq ] && [ -z "$(ls -A house_updated_KK_3.ztq)" ] ||
  fail "the folder under number 3 was touched"
[ "$(cat house_updated_KK_4.ztq)" = "$fixed" ] || fail "the second output holds: $(cat house_updated_KK_4.ztq)"
expect_entries "house.ztq house_updated_KK_1.ztq house_updated_KK_2.ztq house_updated_KK_3.ztq \
house_updated_KK_4.ztq " "the second run"

# A run that fails after its output was staged leaves nothing.
printf '<stones>\n<translation m41="0.96"/>\nmac\rline\n' >joined.ztq
if err=$("$cli" joined.ztq 2>&1 >/dev/null); then fail "the refused run succeeded"; fi
[ "$err" = "vorlofix-cli: joined.ztq: Lines end in CR alone and would be joined into one." ] ||
  fail "the refused run reported: $err"
expect_entries "house.ztq house_updated_KK_1.ztq house_updated_KK_2.ztq house_updated_KK_3.ztq \
house_updated_KK_4.ztq joined.ztq " "the refused run"
cd /

exit $failed
