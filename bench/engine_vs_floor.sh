#!/usr/bin/env bash
# The engine alone (open, fill N point bookmarks, save) beside the peers' C floor, as whole
# commands side by side (bench/side_by_side.sh), for N = 10, 100, 1000 and 5000: each document
# opened from the template file (the default) and created from a template opened once (--shared).
# Every run writes its documents into a new empty folder, so neither side replaces files of an
# earlier run: replacing a file costs the engine an atomic rename that the floor, which truncates
# the old file in place, does not pay (REPLACE=1 writes over the last run's files instead).
# Then the cost per bookmark at N = 5000 against N = 1000, the same bookmarks in all.
# Usage: bench/engine_vs_floor.sh PEERS [RUNS]
#   PEERS: a copy of shared/peers with templates/ (make_templates.py ... 10 100 1000 5000) and
#   build/floor (cc -O2 floor.c -lz -o build/floor); RUNS: runs of each (default 7)
set -euo pipefail
peers=$(cd "$1" && pwd)
runs=${2:-7}
root=$(cd "$(dirname "$0")/.." && pwd)
fill=$root/build/bench/bench_automation_fill
floor=$peers/build/floor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ ${REPLACE:-0} == 1 ]]; then
  mkdir "$work/out"
  out() { echo "$work/out"; }
else
  out() { echo "\$(mktemp -d -p $work)"; }
fi
side() { "$root/bench/side_by_side.sh" "$runs" "$1" "$2" | tail -1; }
declare -A documents=([10]=4000 [100]=2000 [1000]=300 [5000]=60)
for n in 10 100 1000 5000; do
  template=$peers/templates/bm_$n.docx
  k=${documents[$n]}
  for path in open shared; do
    flag=$([[ $path == shared ]] && echo --shared || true)
    echo "N=$n $path: $(side "$fill $template $n $k $(out) $flag" "$floor $template $n $k $(out)")"
  done
done
# One million bookmarks both ways: 200 documents of 5000 against 1000 documents of 1000.
for path in open shared; do
  flag=$([[ $path == shared ]] && echo --shared || true)
  echo "per bookmark, N=5000 / N=1000, $path: $(side \
    "$fill $peers/templates/bm_5000.docx 5000 200 $(out) $flag" \
    "$fill $peers/templates/bm_1000.docx 1000 1000 $(out) $flag")"
done
