#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times vorlofix-cli end to end, on as many threads as there are cores and
# with --jobs 1, beside line_copy (a plain copy of the lines through 1 MiB
# buffers, the baseline) and cp of the same file. The four take turns, RUNS
# times, so that a machine whose speed drifts slows them alike; each figure
# is the median time as a ratio to the copy's, with peak resident memory and
# the median user+system CPU time, since on a shared machine a run may wait
# for a core.
# First in tmpfs, so that the figure is the program's own work, then on disk,
# where the CLI and the copy fsync their output and cp is followed by a sync
# of its copy. Last, SMALL_FILES files of 16 KB on disk in one call of the CLI,
# with and without --jobs 1: small files run on one thread either way.
# In tmpfs, two --jobs 1 runs on two copies of the file also take turns with
# the others, started at once: what two whole runs on two cores gain over one
# is the most any run split between the cores can gain on this machine (a
# virtual machine's cores may be slower when both are busy).
# Builds nothing: pass the built programs.
#
#   throughput.sh VORLOFIX_CLI ZTQ_GENERATE LINE_COPY [DISK_DIR]
#
# Environment: RUNS (default 5), SIZE_MB (default 200), SMALL_MB (default 50),
# SMALL_FILES (default 2000).
set -euo pipefail

if [[ $# -lt 3 || $# -gt 4 ]]; then
  echo "usage: $0 VORLOFIX_CLI ZTQ_GENERATE LINE_COPY [DISK_DIR]" >&2
  exit 2
fi
cli=$(realpath "$1")
generate=$(realpath "$2")
line_copy=$(realpath "$3")
disk_parent=${4:-/tmp}
runs=${RUNS:-5}
size_mb=${SIZE_MB:-200}
small_mb=${SMALL_MB:-50}
small_files=${SMALL_FILES:-2000}

if [[ ! -x /usr/bin/time ]]; then
  echo "$0: /usr/bin/time is needed for peak memory (Debian: apt-get install time)" >&2
  exit 2
fi

shm=$(mktemp -d /dev/shm/vorlofix-bench.XXXXXX)
disk=$(mktemp -d "$disk_parent/vorlofix-bench.XXXXXX")
trap 'rm -rf "$shm" "$disk"' EXIT

now() { date +%s%N; }

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# run_once KIND DIR FILE...: one run of KIND (copy, cp, cli, cli1, or pair:
# two cli1 at once on FILE and its copy pair-FILE) on the FILEs in DIR, the
# log to /dev/null, the outputs removed after; prints "wall_s cpu_s
# max_rss_kib".
run_once() {
  local kind=$1 dir=$2 start end
  shift 2
  local measure=(/usr/bin/time -f '%M %U %S' -o "$dir/time")
  start=$(now)
  case $kind in
  copy) "${measure[@]}" "$line_copy" "$dir/$1" "$dir/copy" ;;
  cp)
    "${measure[@]}" cp "$dir/$1" "$dir/copy"
    if [[ $dir == "$disk" ]]; then sync "$dir/copy"; fi
    ;;
  cli) "${measure[@]}" "$cli" "${@/#/$dir/}" >/dev/null 2>&1 ;;
  cli1) "${measure[@]}" "$cli" --jobs 1 "${@/#/$dir/}" >/dev/null 2>&1 ;;
  pair)
    "${measure[@]}" bash -c '"$0" --jobs 1 "$1" & "$0" --jobs 1 "$2"; wait' \
      "$cli" "$dir/$1" "$dir/pair-$1" >/dev/null 2>&1
    ;;
  esac
  end=$(now)
  rm -f "$dir/copy" "$dir"/*_updated_KK_*.ztq
  awk -v ns=$((end - start)) '{print ns / 1e9, $2 + $3, $1}' "$dir/time"
}

# take_turns DIR KINDS FILE...: RUNS rounds of every kind in KINDS, after one
# untimed round (a fresh file's pages are still being settled by the kernel);
# prints "kind median_wall_s median_cpu_s max_rss_kib" for each kind.
take_turns() {
  local dir=$1 kinds=$2 kind i
  shift 2
  declare -A walls cpus rss
  for kind in $kinds; do run_once "$kind" "$dir" "$@" >/dev/null; done
  for ((i = 0; i < runs; i++)); do
    for kind in $kinds; do
      read -r wall cpu kib < <(run_once "$kind" "$dir" "$@")
      walls[$kind]+="$wall "
      cpus[$kind]+="$cpu "
      if ((kib > ${rss[$kind]:-0})); then rss[$kind]=$kib; fi
    done
  done
  for kind in $kinds; do
    echo "$kind $(tr ' ' '\n' <<<"${walls[$kind]}" | sed '/^$/d' | median)" \
      "$(tr ' ' '\n' <<<"${cpus[$kind]}" | sed '/^$/d' | median) ${rss[$kind]}"
  done
}

# measure WHERE DIR KIND MB: one line of the report; in tmpfs with the pair.
measure() {
  local where=$1 dir=$2 kind=$3 mb=$4 file="$3-$4.ztq" kinds="copy cp cli cli1"
  if [[ $where == tmpfs ]]; then
    kinds+=" pair"
    cp "$dir/$file" "$dir/pair-$file"
  fi
  take_turns "$dir" "$kinds" "$file" |
    awk -v where="$where" -v kind="$kind" -v mb="$mb" -v bytes="$(stat -c %s "$dir/$file")" '
      { wall[$1] = $2; cpu[$1] = $3; rss[$1] = $4 }
      END {
        c = wall["copy"]
        printf "%-5s %-5s %3d MB | copy %.3f s (%.0f MB/s) | cp %.2f | cli %.2f (CPU %.2f s, %.1f MB) | cli --jobs 1 %.2f (CPU %.2f s, %.1f MB) | --jobs 1 / cli %.2f",
          where, kind, mb, c, bytes / 1e6 / c, wall["cp"] / c,
          wall["cli"] / c, cpu["cli"], rss["cli"] / 1024,
          wall["cli1"] / c, cpu["cli1"], rss["cli1"] / 1024, wall["cli1"] / wall["cli"]
        if ("pair" in wall) printf " | two --jobs 1 at once %.2f: at most %.2f", wall["pair"] / c, 2 * wall["cli1"] / wall["pair"]
        printf "\n" }'
  rm -f "$dir/pair-$file"
}

echo "vorlofix-cli: $cli"
echo "median of $runs runs, as a ratio to the time of line_copy; tmpfs: $shm, disk: $disk"
for kind in mixed worst; do
  for mb in "$size_mb" "$small_mb"; do
    "$generate" --kind "$kind" --size-mb "$mb" --seed 1 --output "$shm/$kind-$mb.ztq"
    measure tmpfs "$shm" "$kind" "$mb"
  done
done
for kind in mixed worst; do
  cp "$shm/$kind-$size_mb.ztq" "$disk/"
  measure disk "$disk" "$kind" "$size_mb"
  rm "$disk/$kind-$size_mb.ztq"
done

"$generate" --kind mixed --size-kb 16 --seed 1 --output "$shm/small.ztq"
names=()
for ((i = 1; i <= small_files; i++)); do
  names+=("small-$i.ztq")
  cp "$shm/small.ztq" "$disk/small-$i.ztq"
done
take_turns "$disk" "cli cli1" "${names[@]}" |
  awk -v files="$small_files" -v bytes="$(stat -c %s "$shm/small.ztq")" '
    { wall[$1] = $2 }
    END {
      printf "disk  %d files of %d bytes | cli %.3f s (%.3f ms a file) | cli --jobs 1 %.3f s | cli / --jobs 1 %.3f\n",
        files, bytes, wall["cli"], wall["cli"] * 1000 / files, wall["cli1"], wall["cli"] / wall["cli1"] }'
