#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times vorlofix-cli end to end beside cp of the same file: median MB/s over
# RUNS runs (MB = 10^6 bytes), the ratio to cp, and peak resident memory. The
# MB/s over user+system CPU time stands beside the wall-clock figure, since on
# a shared machine a run may wait for a core.
# First in tmpfs, so that the figure is the program's own work, then on disk,
# where the CLI fsyncs its output and cp is followed by a sync of its copy.
# Builds nothing: pass the built programs.
#
#   throughput.sh VORLOFIX_CLI ZTQ_GENERATE [DISK_DIR]
#
# Environment: RUNS (default 5), SIZE_MB (default 200), SMALL_MB (default 50).
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
  echo "usage: $0 VORLOFIX_CLI ZTQ_GENERATE [DISK_DIR]" >&2
  exit 2
fi
cli=$(realpath "$1")
generate=$(realpath "$2")
disk_parent=${3:-/tmp}
runs=${RUNS:-5}
size_mb=${SIZE_MB:-200}
small_mb=${SMALL_MB:-50}

if [[ ! -x /usr/bin/time ]]; then
  echo "$0: /usr/bin/time is needed for peak memory (Debian: apt-get install time)" >&2
  exit 2
fi

shm=$(mktemp -d /dev/shm/vorlofix-bench.XXXXXX)
disk=$(mktemp -d "$disk_parent/vorlofix-bench.XXXXXX")
trap 'rm -rf "$shm" "$disk"' EXIT

now() { date +%s%N; }

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# time_runs DIR FILE KIND: prints "median_wall_s median_cpu_s max_rss_kib" over
# RUNS runs of KIND (cli or cp) on DIR/FILE, removing the output after each.
time_runs() {
  local dir=$1 file=$2 kind=$3 base=${2%.*}
  local times=() cpus=() rss=0 start end kib cpu
  # One untimed run first: a freshly generated file's pages are still being
  # settled by the kernel, which shows as noise in the first runs.
  if [[ $kind == cli ]]; then "$cli" "$dir/$file" >/dev/null; else cp "$dir/$file" "$dir/copy"; fi
  rm -f "$dir/copy" "$dir/${base}_updated_KK_1.ztq"
  for ((i = 0; i < runs; i++)); do
    start=$(now)
    if [[ $kind == cli ]]; then
      /usr/bin/time -f '%M %U %S' -o "$dir/rss" "$cli" "$dir/$file" >/dev/null
    else
      /usr/bin/time -f '%M %U %S' -o "$dir/rss" cp "$dir/$file" "$dir/copy"
      if [[ $dir == "$disk" ]]; then sync "$dir/copy"; fi
    fi
    end=$(now)
    times+=("$(awk -v ns=$((end - start)) 'BEGIN {print ns / 1e9}')")
    read -r kib cpu < <(tail -n 1 "$dir/rss" | awk '{print $1, $2 + $3}')
    cpus+=("$cpu")
    if ((kib > rss)); then rss=$kib; fi
    rm -f "$dir/copy" "$dir/${base}_updated_KK_1.ztq"
  done
  echo "$(printf '%s\n' "${times[@]}" | median) $(printf '%s\n' "${cpus[@]}" | median) $rss"
}

# measure WHERE DIR KIND MB: one line of the report.
measure() {
  local where=$1 dir=$2 kind=$3 mb=$4 file="$3-$4.ztq"
  local bytes cli_result cp_result cli_s cli_cpu cli_rss cp_s cp_cpu cp_rss
  bytes=$(stat -c %s "$dir/$file")
  cli_result=$(time_runs "$dir" "$file" cli)
  cp_result=$(time_runs "$dir" "$file" cp)
  read -r cli_s cli_cpu cli_rss <<<"$cli_result"
  read -r cp_s cp_cpu cp_rss <<<"$cp_result"
  awk -v where="$where" -v kind="$kind" -v mb="$mb" -v bytes="$bytes" \
    -v cs="$cli_s" -v cc="$cli_cpu" -v cr="$cli_rss" -v ps="$cp_s" -v pr="$cp_rss" 'BEGIN {
      cli = bytes / 1e6 / cs; cp = bytes / 1e6 / ps; cpu = cc > 0 ? bytes / 1e6 / cc : 0
      printf "%-5s %-5s %3d MB | cli %6.1f MB/s (%6.3f s; CPU %6.1f MB/s) rss %4.1f MB | cp %6.1f MB/s rss %4.1f MB | cli/cp %.3f\n",
        where, kind, mb, cli, cs, cpu, cr / 1024, cp, pr / 1024, cli / cp }'
}

echo "vorlofix-cli: $cli"
echo "median of $runs runs; tmpfs: $shm, disk: $disk"
for kind in mixed worst; do
  for mb in "$size_mb" "$small_mb"; do
    "$generate" --kind "$kind" --size-mb "$mb" --seed 1 --output "$shm/$kind-$mb.ztq"
    measure tmpfs "$shm" "$kind" "$mb"
  done
done
for kind in mixed worst; do
  cp "$shm/$kind-$size_mb.ztq" "$disk/"
  measure disk "$disk" "$kind" "$size_mb"
done
