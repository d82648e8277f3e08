#!/usr/bin/env bash
# The whole export per document on PostgreSQL beside the embedded database (bench_export's
# wholeExport: template row, query, fill, save, archive row, durable commit), RUNS times each in
# turn; prints every run, the medians, their ratio and PostgreSQL's round trips per document.
# Every run leaves its files until the end: ext4 passes over inodes freed in the last minutes
# when it allocates one, so a run started right after another run removed its thousands of
# documents would pay for that on every file it creates.
# Usage: bench/postgres_vs_sqlite.sh URL [RUNS]
#   URL: a PostgreSQL database, e.g. postgresql://postgres@/bench?host=/tmp/pg (its tables
#   BENCH, SORVI and DOKUMENTI_ARHIV are dropped); RUNS: runs of each (default 5)
set -euo pipefail
url=$1
runs=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One run on the database $1 ("" for the embedded one): "ms per document, round trips".
run() {
  TMPDIR=$work SORVI_BENCH_KEEP_FILES=1 SORVI_BENCH_DATABASE=$1 \
    "$root/build/bench/bench_export" --benchmark_filter='^wholeExport/min' 2>/dev/null |
    awk '/^wholeExport/ {for (i = 1; i <= NF; i++) if ($i ~ /^trips\/doc=/) rt = substr($i, 11);
                         print $2, rt}'
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
sqlite=() postgres=()
for ((i = 0; i < runs; i++)); do
  read -r ms _ < <(run "")
  sqlite+=("$ms")
  read -r ms rt < <(run "$url")
  postgres+=("$ms")
  echo "run $((i + 1)): embedded ${sqlite[-1]} ms, PostgreSQL ${postgres[-1]} ms, $rt round trips per document"
done
s=$(printf '%s\n' "${sqlite[@]}" | median)
p=$(printf '%s\n' "${postgres[@]}" | median)
echo "median: embedded $s ms, PostgreSQL $p ms per document"
awk -v p="$p" -v s="$s" 'BEGIN {printf "median PostgreSQL / median embedded = %.2f\n", p / s}'
