# Sourced by the batch benchmarks: an embedded office database in $work/office.db whose template 1
# fills the bookmarks F1..F100 of the template file $1 from a row of a table BENCH, and a
# parameter file $work/lines.txt of $2 lines. Needs $sorvi and $work.
bench_office() {
  local template=$1 n=$2
  db="sqlite:$work/office.db"
  "$sorvi" init --db "$db" >/dev/null 2>&1
  local columns values
  columns=$(seq -s, -f 'F%g VARCHAR2(40)' 1 100)
  values=$(seq -s, -f "'Kovač & sin d.o.o. %g'" 1 100)
  sqlite3 "$work/office.db" "CREATE TABLE BENCH (ID INTEGER, $columns); INSERT INTO BENCH VALUES (1, $values);
    CREATE TABLE SORVI (ID INTEGER, OPIS VARCHAR2(50), PARAMETRI VARCHAR2(50), VPRASANJE VARCHAR2(2000), VZOREC VARCHAR2(200), DOKUMENT VARCHAR2(200));
    INSERT INTO SORVI VALUES (1, 'Bench', '1', 'SELECT * FROM BENCH WHERE ID=:ID', '$template', NULL);"
  for ((i = 0; i < n; i++)); do echo 1; done > "$work/lines.txt"
}
