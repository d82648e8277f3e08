#pragma once

#include "OracleSession.h"

#include <QDir>
#include <QStringList>

// Logs session on to the benchmarks' database: the one SORVI_BENCH_DATABASE names (an empty
// one, e.g. a PostgreSQL server), else a new SQLite file in folder; the tables named are dropped
// first, so each run starts from the same state.
inline void LogOnBenchDatabase(TOracleSession& session, const QString& folder,
                               const QStringList& freshTables) {
    const QString url = qEnvironmentVariable("SORVI_BENCH_DATABASE");
    session.SetLogonDatabase(
        url.isEmpty() ? QStringLiteral("sqlite:") + QDir(folder).filePath("bench.db") : url);
    session.LogOn();
    const QStringList existing = session.TableNames();
    for (const QString& table : freshTables)
        if (existing.contains(table))
            session.Execute(QStringLiteral("DROP TABLE ") + table);
}
