#!/usr/bin/env bash
# A `sorvi document --params-file` batch of N documents (default 10000) with --jobs JOBS (default:
# the number of cores) beside python-docx filling the same N documents from the same template in
# one thread (one core), timed as whole processes side by side, in turn. The template is the
# peers' bm_100.docx (100 point bookmarks), each batch on a fresh embedded database.
# Usage: bench/batch_vs_python_docx.sh [N [JOBS [RUNS]]]
#   (after scripts/build; needs sqlite3, python3-docx and ../shared/peers)
set -euo pipefail
n=${1:-10000}
jobs=${2:-$(nproc)}
runs=${3:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
peers=${PEERS:-$root/../shared/peers}
sorvi=$root/build/app/sorvi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$peers/make_templates.py" "$work" 100 >/dev/null
source "$root/bench/batch_office.sh"
bench_office "$work/bm_100.docx" "$n"
cp "$work/office.db" "$work/clean.db"
cat > "$work/sorvi.sh" <<SH
#!/bin/sh
cp "$work/clean.db" "$work/office.db" && rm -rf "$work/out" && mkdir "$work/out" &&
exec "$sorvi" document --db "$db" --template 1 --params-file "$work/lines.txt" \
  --output "$work/out/doc-{n}.docx" --user BENCH --jobs $jobs
SH
cat > "$work/python-docx.sh" <<SH
#!/bin/sh
rm -rf "$work/py" && mkdir "$work/py" &&
exec /usr/bin/python3 "$peers/python_docx_fill.py" "$work/bm_100.docx" 100 $n "$work/py"
SH
chmod +x "$work/sorvi.sh" "$work/python-docx.sh"
"$root/bench/side_by_side.sh" "$runs" "$work/sorvi.sh" "$work/python-docx.sh"
# The last batch's archive: one row per line, one file per row.
echo "archive: $(sqlite3 "$work/office.db" 'SELECT COUNT(*) FROM DOKUMENTI_ARHIV') rows," \
  "$(find "$work/out" -name 'doc-*.docx' | wc -l) files, for $n lines"
