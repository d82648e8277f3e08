/*
 * Brings a database to the point where the library can use it: each table listed by HostTables()
 * that the session does not report is created, then missing translation indexes are added, and
 * with --demo rows go into empty tables. All steps share one session and run in that order,
 * because indexes and demo rows need their tables. Progress goes to standard output, and an
 * exception from any database step ends the command through ReportFailure.
 */
#include "InitCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "DemoData.h"
#include "DemoTemplates.h"
#include "HostSchema.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "TranslationTables.h"

#include <cstdio>

int RunInitCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates the office tables that the library reads but never creates: "
                       "customers (KUPCI), letter types (NPISMO), reminder letters (OPOMINI) and "
                       "the translation tables (PREVOD_FORME, PREVOD_ORG, PREVOD_DATA, "
                       "PREVOD_JEZIKI, S_NASTAVITVE, S_KLJUCI). Existing tables are kept."));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Also add demo customers, letter types, "
                                                 "languages and letters to empty tables."));
    parser.addOption(DatabaseOption());
    parser.addOption(demo);
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "sorvi init: unexpected argument '%s'\n",
                     qPrintable(parser.positionalArguments().first()));
        return ExitUsage;
    }
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        PrintLine(QStringLiteral("Database: ") + session->DisplayName());
        const QStringList existing = session->TableNames();
        QStringList created, kept;
        // The comparison is exact, case included. A table that is already there is not compared
        // with createStatement, so a kept table may have other columns.
        for (const HostTable& table : HostTables()) {
            if (existing.contains(table.name)) {
                kept << table.name;
                continue;
            }
            // A new query for each table, so that SQL() starts empty and one CREATE statement is
            // not appended to the one before.
            TOracleQuery create;
            create.SetSession(session.get());
            create.SQL() << table.createStatement;
            create.Execute();
            created << table.name;
        }
        if (!created.isEmpty())
            PrintLine(QStringLiteral("Created tables: ") + created.join(QLatin1String(", ")));
        if (!kept.isEmpty())
            PrintLine(QStringLiteral("Existing tables kept: ") + kept.join(QLatin1String(", ")));
        // Runs for kept tables too, so a database from an earlier run gets indexes it lacks.
        // Duplicate rows only prevent the index concerned, and the command still succeeds.
        const IndexReport indexes = AddMissingTranslationIndexes(*session);
        if (!indexes.added.isEmpty())
            PrintLine(QStringLiteral("Added indexes: ") + indexes.added.join(QLatin1String(", ")));
        for (const QString& prevented : indexes.prevented)
            PrintLine(QStringLiteral("Index not added, duplicate rows: ") + prevented);
        if (parser.isSet(demo)) {
            QStringList added = AddDemoData(*session);
            added << AddDemoTemplates(*session, DataFolder());
            // Committed before the report, so the lines printed below describe rows that are
            // stored.
            session->Commit();
            PrintLine(added.isEmpty() ? QStringLiteral("Demo data: already present")
                                      : QStringLiteral("Demo data added:"));
            for (const QString& line : added)
                PrintLine(QStringLiteral("  ") + line);
        }
        // Without --demo this is the one commit made here.
        session->Commit();
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
    return ExitSuccess;
}
