#pragma once

#include "TraceFile.h"

#include <QString>
#include <QStringList>

// Writes the lines of the last statement to a trace file, a line end after each. A trace is best
// effort: a failure never changes a result and is logged once per file and process.
void WriteTrace(const QString& path, const QStringList& lines, TraceFolder folder);

// The trace files of the translation store.
namespace TracePaths {
// Program folder + "LastQuery.Sql": the select of the last LookupValue.
QString LastLookup();
// Program folder + "Log/LastQuery.sql": the last statement of the SQL-composing dataset.
QString LastComposed();
// "Knjiga.Sql" in the system temporary folder: the statement of the last UpdateColumnValue.
QString LastUpdate();
} // namespace TracePaths
