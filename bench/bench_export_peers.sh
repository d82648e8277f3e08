#!/usr/bin/env bash
# The whole export per document beside the peers, as whole commands side by side (bench/side_by_side.sh):
# `sorvi document --params-file` with K lines on template bm_100.docx (100 point bookmarks,
# the peers' own template) against python-docx and docxtemplater filling the same K documents.
# Usage: bench/bench_export_peers.sh PEERS [K] [RUNS]
#   PEERS: a copy of shared/peers with node_modules (npm ci) and templates/ (make_templates.py)
#   K: documents per command (default 500); RUNS: runs of each (default 5)
# The embedded database by default; SORVI_BENCH_DATABASE=postgresql://... names an empty
# PostgreSQL database instead (set up with psql), and the PostgreSQL batch is also timed against
# the same batch on the embedded database. One core: every command runs under taskset -c 0.
set -euo pipefail
peers=$(cd "$1" && pwd)
k=${2:-500}
runs=${3:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
sorvi=${SORVI:-$root/build/app/sorvi}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
template=$peers/templates/bm_100.docx
sqlite=sqlite:$work/office.db
db=${SORVI_BENCH_DATABASE:-$sqlite}
columns=$(seq -s, -f 'F%g VARCHAR(40)' 1 100)
values=$(seq -s, -f "'Kovač & sin d.o.o. %g'" 1 100)
setup="CREATE TABLE BENCH (ID INTEGER, $columns); INSERT INTO BENCH VALUES (1, $values);
  CREATE TABLE SORVI (ID INTEGER PRIMARY KEY, OPIS VARCHAR(50), PARAMETRI VARCHAR(50),
    VPRASANJE VARCHAR(2000), VZOREC VARCHAR(200), DOKUMENT VARCHAR(200));
  INSERT INTO SORVI VALUES (1, 'Bench', '1', 'SELECT * FROM BENCH WHERE ID=:ID', '$template', NULL);"
XDG_DATA_HOME=$work/data "$sorvi" init --db "$sqlite" >/dev/null 2>&1
sqlite3 "$work/office.db" "$setup"
if [[ $db == postgresql://* ]]; then
  XDG_DATA_HOME=$work/data "$sorvi" init --db "$db" >/dev/null 2>&1
  psql -q "$db" -c 'DROP TABLE IF EXISTS BENCH, SORVI, DOKUMENTI_ARHIV' -c "$setup"
fi
for ((i = 1; i <= k; i++)); do echo 1; done >"$work/lines.txt"
mkdir -p "$work/sorvi" "$work/pd" "$work/dt"
# Each run writes over the previous run's files, as the peers do.
export XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen
batch() { echo "$sorvi document --db $1 --template 1 --params-file $work/lines.txt --output $work/sorvi/doc-{n}.docx --user BENCH"; }
sorvi_cmd=$(batch "$db")
side=$root/bench/side_by_side.sh
if [[ $db == postgresql://* ]]; then
  echo "== sorvi document ($k documents) on $db vs on the embedded database"
  "$side" "$runs" "taskset -c 0 $sorvi_cmd" "taskset -c 0 $(batch "$sqlite")"
fi
echo "== sorvi document ($k documents, $db) vs python-docx fill ($k documents)"
"$side" "$runs" "taskset -c 0 $sorvi_cmd" "taskset -c 0 /usr/bin/python3 $peers/python_docx_fill.py $template 100 $k $work/pd"
echo "== sorvi document ($k documents) vs docxtemplater fill ($k documents)"
"$side" "$runs" "taskset -c 0 $sorvi_cmd" "taskset -c 0 node $peers/docxtemplater_fill.js $peers/templates/tag_100.docx 100 $k $work/dt"
if [[ $db == postgresql://* ]]; then
  echo "archive: $(psql -Atq "$db" -c 'SELECT COUNT(*) FROM DOKUMENTI_ARHIV') rows"
else
  echo "archive: $(sqlite3 "$work/office.db" 'SELECT COUNT(*) FROM DOKUMENTI_ARHIV') rows"
fi
