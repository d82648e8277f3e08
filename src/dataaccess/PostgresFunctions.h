#pragma once

#include <QString>

// The functions with Oracle's meaning that a PostgreSQL session creates in its pg_temp schema,
// as one script of CREATE FUNCTION statements: TRUNC and ROUND of dates and numbers, date
// arithmetic, the string functions that give NULL for an empty result, TO_CHAR and TO_NUMBER.
[[nodiscard]] const QString& postgresOracleFunctions();

// A query whose one value is true when every function of the script exists in the session.
[[nodiscard]] QString postgresOracleFunctionsCheck();
