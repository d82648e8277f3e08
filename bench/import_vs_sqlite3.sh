#!/usr/bin/env bash
# `sorvi translations import` of the 30,000-row script beside the sqlite3 shell running the same
# statements as the session rewrites them for SQLite, each in autocommit, on the same database
# file (WAL) with synchronous=FULL; every run starts from the same empty database.
# Usage: bench/import_vs_sqlite3.sh [RUNS]     (after scripts/build; needs sqlite3)
set -euo pipefail
runs=${1:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
sorvi=$root/build/app/sorvi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$root/build/bench/bench_translationimport" --fixture "$work" >/dev/null
"$root/bench/side_by_side.sh" "$runs" \
  "rm -f $work/a.db-wal $work/a.db-shm $work/Translations.sql.log && cp $work/empty.db $work/a.db && $sorvi translations import --db sqlite:$work/a.db --home $work $work/Translations.sql" \
  "rm -f $work/b.db-wal $work/b.db-shm && cp $work/empty.db $work/b.db && sqlite3 $work/b.db < $work/rewritten.sql"
