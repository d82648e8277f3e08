#include "SqlDialect.h"

#include <benchmark/benchmark.h>

namespace {

// Rewrites one Oracle statement for SQLite, as the data layer does before every execution.
void rewriteForSqlite(benchmark::State& state, const char16_t* oracleSql) {
    const QStringView sql(oracleSql);
    for (auto _ : state) {
        SqlDialect::Rewrite rewrite = SqlDialect::rewrite(sql, SqlDialect::Backend::Sqlite);
        benchmark::DoNotOptimize(rewrite);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * sql.size() * int64_t(sizeof(char16_t)));
}

} // namespace

BENCHMARK_CAPTURE(rewriteForSqlite, letters_outer_join,
                  u"SELECT  OPOMINI.ID ID_OPOMINA, OPOMINI.*, OPOMINI.ROWID, SORVI.OPIS VZOREC  "
                  u"FROM OPOMINI, SORVI WHERE OPOMINI.ID_KUPCA=5 AND OPOMINI.ID_VZORCA=SORVI.ID "
                  u"(+) ORDER BY OPOMINI.ID DESC ");
BENCHMARK_CAPTURE(rewriteForSqlite, archive_row,
                  u"SELECT S.ID , S.STEVILKA_VZORCA STEVILKA_VZORCA , S.DOKUMENT DOKUMENT , "
                  u"S.DATOTEKA DATOTEKA , S.USER_KREIRANJA USER_KREIRANJA , S.DATUM_KREIRANJA "
                  u"DATUM_KREIRANJA , S.USER_SPREMEMBE USER_SPREMEMBE , S.DATUM_SPREMEMBE "
                  u"DATUM_SPREMEMBE , S.ROWID FROM DOKUMENTI_ARHIV S WHERE S.ID=1");
BENCHMARK_CAPTURE(rewriteForSqlite, alter_add_seven_columns,
                  u" ALTER TABLE OPOMINI  ADD (IME VARCHAR2(20), PRIIMEK VARCHAR2(40),  NASLOV "
                  u"VARCHAR2(60), MESTO VARCHAR2(20), POSTA VARCHAR2(10), NDRZAVA VARCHAR2(3),  "
                  u"ID_VZORCA INTEGER) ");
BENCHMARK_CAPTURE(rewriteForSqlite, select_with_binds,
                  u"select a.Name, b.OrgText from prevod_data a, prevod_org b where "
                  u"a.id_prevoda=:FORMA and a.koda_jezika=:JEZIK");

BENCHMARK_MAIN();
