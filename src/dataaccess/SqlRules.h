#pragma once

#include "SqlRewriter.h"

namespace SqlDialect::detail {

// What SQLite makes of the Oracle constructs the rewriter recognises.
extern const Rules sqliteRules;
// What PostgreSQL makes of them.
extern const Rules postgresRules;

} // namespace SqlDialect::detail
