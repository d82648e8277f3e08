#!/usr/bin/env bash
# Times two commands as whole processes, interleaved (A, B, A, B, ...) after one warm-up run of
# each, and prints the minimum, median and maximum wall time of each and the ratio of medians.
# Usage: bench/side_by_side.sh RUNS 'COMMAND A' 'COMMAND B'
set -euo pipefail
runs=$1 a=$2 b=$3
wall_ms() {
  local start end
  start=$(date +%s%N)
  sh -c "$1" >/dev/null 2>&1 || { echo "failed: $1" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
stats() { # microseconds, one per line -> "min median max" in ms
  sort -n | awk '{v[NR]=$1} END {printf "%.1f %.1f %.1f\n", v[1]/1000, v[int((NR+1)/2)]/1000, v[NR]/1000}'
}
wall_ms "$a" >/dev/null
wall_ms "$b" >/dev/null
times_a=() times_b=()
for ((i = 0; i < runs; i++)); do
  times_a+=("$(wall_ms "$a")")
  times_b+=("$(wall_ms "$b")")
done
read -r a_min a_med a_max < <(printf '%s\n' "${times_a[@]}" | stats)
read -r b_min b_med b_max < <(printf '%s\n' "${times_b[@]}" | stats)
printf 'A  min %8s  median %8s  max %8s ms   %s\n' "$a_min" "$a_med" "$a_max" "$a"
printf 'B  min %8s  median %8s  max %8s ms   %s\n' "$b_min" "$b_med" "$b_max" "$b"
awk -v a="$a_med" -v b="$b_med" 'BEGIN {printf "median A / median B = %.2f\n", a / b}'
