/*
 * Times the rewriting of Oracle statements for SQLite and for PostgreSQL, without a database. Five
 * fixed statements, each with different Oracle syntax, go through one shared loop, rewriteFor, by
 * way of a thin wrapper per backend. Each iteration calls SqlDialect::rewrite directly, so no
 * result is reused from the one before.
 */
#include "SqlDialect.h"

#include <benchmark/benchmark.h>

namespace {

using SqlDialect::Backend;

// The (+) stands on the SORVI side, so this is a left outer join that keeps OPOMINI rows without a
// matching template.
const char16_t* const lettersOuterJoin =
    u"SELECT  OPOMINI.ID ID_OPOMINA, OPOMINI.*, OPOMINI.ROWID, SORVI.OPIS VZOREC  FROM OPOMINI, "
    u"SORVI WHERE OPOMINI.ID_KUPCA=5 AND OPOMINI.ID_VZORCA=SORVI.ID (+) ORDER BY OPOMINI.ID DESC ";
const char16_t* const archiveRow =
    u"SELECT S.ID , S.STEVILKA_VZORCA STEVILKA_VZORCA , S.DOKUMENT DOKUMENT , S.DATOTEKA DATOTEKA "
    u", S.USER_KREIRANJA USER_KREIRANJA , S.DATUM_KREIRANJA DATUM_KREIRANJA , S.USER_SPREMEMBE "
    u"USER_SPREMEMBE , S.DATUM_SPREMEMBE DATUM_SPREMEMBE , S.ROWID FROM DOKUMENTI_ARHIV S WHERE "
    u"S.ID=1";
// Oracle adds all seven columns in one ADD list, while SQLite takes a single column per ALTER
// TABLE.
const char16_t* const alterAddSevenColumns =
    u" ALTER TABLE OPOMINI  ADD (IME VARCHAR2(20), PRIIMEK VARCHAR2(40),  NASLOV VARCHAR2(60), "
    u"MESTO VARCHAR2(20), POSTA VARCHAR2(10), NDRZAVA VARCHAR2(3),  ID_VZORCA INTEGER) ";
const char16_t* const selectWithBinds = u"select a.Name, b.OrgText from prevod_data a, prevod_org "
                                        u"b where a.id_prevoda=:FORMA and a.koda_jezika=:JEZIK";
const char16_t* const updateByRowid =
    u"UPDATE DOKUMENTI_ARHIV SET USER_SPREMEMBE=:USR, DATUM_SPREMEMBE=TRUNC(SYSDATE), "
    u"DATUM_KREIRANJA=TO_DATE(:D, 'DD.MM.YYYY') WHERE ROWID=:ROWID RETURNING ROWID";

// Rewrites one Oracle statement, as the data layer does before every execution.
void rewriteFor(benchmark::State& state, Backend backend, const char16_t* oracleSql) {
    // The view only points at the literal, which lives as long as the program; its length is found
    // once, outside the loop.
    const QStringView sql(oracleSql);
    for (auto _ : state) {
        SqlDialect::Rewrite rewrite = SqlDialect::rewrite(sql, backend);
        benchmark::DoNotOptimize(rewrite);
    }
    // size() counts UTF-16 units, so it is multiplied by their two bytes to give the rate in bytes
    // of source text.
    state.SetBytesProcessed(int64_t(state.iterations()) * sql.size() * int64_t(sizeof(char16_t)));
}

void rewriteForSqlite(benchmark::State& state, const char16_t* oracleSql) {
    rewriteFor(state, Backend::Sqlite, oracleSql);
}

void rewriteForPostgres(benchmark::State& state, const char16_t* oracleSql) {
    rewriteFor(state, Backend::Postgres, oracleSql);
}

} // namespace

// The second argument becomes the suffix of the reported name, here
// rewriteForSqlite/letters_outer_join. Both backends use the same suffixes, so their results can
// be paired.
BENCHMARK_CAPTURE(rewriteForSqlite, letters_outer_join, lettersOuterJoin);
BENCHMARK_CAPTURE(rewriteForSqlite, archive_row, archiveRow);
BENCHMARK_CAPTURE(rewriteForSqlite, alter_add_seven_columns, alterAddSevenColumns);
BENCHMARK_CAPTURE(rewriteForSqlite, select_with_binds, selectWithBinds);
BENCHMARK_CAPTURE(rewriteForSqlite, update_by_rowid, updateByRowid);

BENCHMARK_CAPTURE(rewriteForPostgres, letters_outer_join, lettersOuterJoin);
BENCHMARK_CAPTURE(rewriteForPostgres, archive_row, archiveRow);
BENCHMARK_CAPTURE(rewriteForPostgres, alter_add_seven_columns, alterAddSevenColumns);
BENCHMARK_CAPTURE(rewriteForPostgres, select_with_binds, selectWithBinds);
BENCHMARK_CAPTURE(rewriteForPostgres, update_by_rowid, updateByRowid);

BENCHMARK_MAIN();
