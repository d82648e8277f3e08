#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <stdexcept>
#include <vector>

// Rewriting of the Oracle SQL subset the system speaks into a backend's own SQL.
namespace SqlDialect {

// The database engine a statement is rewritten for.
enum class Backend { Sqlite, Postgres };

// What a statement does, which decides its transaction handling.
enum class StatementKind {
    Query, // SELECT, WITH: returns rows
    Dml,   // INSERT, UPDATE, DELETE, MERGE: changes rows
    Ddl,   // CREATE, ALTER, DROP, TRUNCATE, RENAME, COMMENT: commits implicitly
    Other  // anything else (PRAGMA, transaction control, ...)
};

// One backend statement; ':NAME' bind variables became '?' placeholders, names listed in order.
struct Statement {
    QString text;
    QStringList bindNames; // upper case, one per '?', repeated when a name is used twice
};

// The statements that together perform one Oracle statement, to run in one savepoint.
struct Rewrite {
    StatementKind kind = StatementKind::Other;
    std::vector<Statement> statements;
};

// A statement outside the supported subset, or malformed (unclosed quote, unbalanced parentheses).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rewrites one Oracle statement for the backend. Pure; throws SqlDialect::Error.
[[nodiscard]] Rewrite rewrite(QStringView oracleSql, Backend backend);

} // namespace SqlDialect
