#include "CommandLine.h"

#include "OracleError.h"

#include <QCoreApplication>

#include <cstdio>

bool ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments, int* status) {
    const QCommandLineOption help(QStringList{"h", "help"}, QStringLiteral("Show this help."));
    parser.addOption(help);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(arguments.value(0)),
                     qPrintable(parser.errorText()), qPrintable(arguments.value(0)));
        *status = ExitUsage;
        return false;
    }
    if (parser.isSet(help)) {
        // The usage line names the command, not the program's path.
        QString help = parser.helpText();
        help.replace(QCoreApplication::arguments().value(0), arguments.value(0));
        std::fputs(qPrintable(help), stdout);
        *status = ExitSuccess;
        return false;
    }
    return true;
}

int ReportFailure(const std::exception& error) {
    std::fprintf(stderr, "sorvi: %s\n", error.what());
    if (const auto* database = dynamic_cast<const EOracleError*>(&error);
        database && !database->statement().isEmpty())
        std::fprintf(stderr, "statement: %s\n", qPrintable(database->statement().simplified()));
    return ExitFailure;
}

void PrintLine(const QString& text) {
    std::fputs(qPrintable(text), stdout);
    std::fputc('\n', stdout);
}
