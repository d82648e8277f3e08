#pragma once

#include <QString>

#include <memory>

class TOracleSession;

// The database the program works on: --db, else SORVI_DB, else the embedded database in the
// user's data folder (its folder is created on first use).
QString DatabaseUrlFor(const QString& option);
// The user's data folder of the program (created when missing).
QString DataFolder();
// A session logged on to that database; throws EOracleError naming the database.
std::unique_ptr<TOracleSession> OpenSession(const QString& url);
