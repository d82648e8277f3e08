#include "WindowCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "OracleSession.h"
#include "sorvi/sorvi.h"

#include <cstdio>

int RunTemplatesCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the template administration window: the templates of table SORVI (number, "
        "description, default parameters, SQL text, template file, output file), edited in a "
        "grid with a navigator. SORVI is created when it is missing."));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("Database URL (see sorvi --help)."),
                                QStringLiteral("URL"));
    parser.addOption(db);
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "sorvi templates: unexpected argument '%s'\n",
                     qPrintable(parser.positionalArguments().first()));
        return ExitUsage;
    }
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(db)));
        PisarniskiPodatki(session.get());
        if (*sorvi_last_error()) {
            std::fprintf(stderr, "sorvi templates: %s\n", sorvi_last_error());
            session->Rollback();
            return ExitFailure;
        }
        session->Commit();
        return ExitSuccess;
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
