#pragma once

#include <QString>

// Where a database is: "sqlite:PATH" (or a bare path) for the embedded database,
// "postgresql://user:password@host:port/dbname" or "postgresql://user@/dbname?host=/socket/dir".
struct DatabaseUrl {
    enum class Kind { Sqlite, Postgres };

    Kind kind = Kind::Sqlite;
    QString path; // SQLite file
    QString host; // PostgreSQL host name or socket folder
    int port = -1;
    QString user;
    QString password;
    QString database;

    // Parses a URL; throws EOracleError naming the text (never its password) when it is unusable.
    static DatabaseUrl parse(const QString& text);
    // The URL for messages and logs: the password is never part of it.
    QString displayText() const;
};
