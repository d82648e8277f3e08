#pragma once

struct sqlite3;

// Oracle functions on an SQLite connection: Unicode-aware UPPER and LOWER, TO_DATE with Oracle
// format masks, TRUNC of a date or a number. Dates are texts 'YYYY-MM-DD HH:MM:SS'.
// Returns false when SQLite refused a registration.
[[nodiscard]] bool registerOracleFunctions(sqlite3* db);
