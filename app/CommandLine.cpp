/*
 * Reads a command's arguments and reports how it ended. ParseCommandLine either lets the command
 * go on, leaving status untouched, or sets the status it should end with. Help goes to standard
 * output, errors to standard error.
 */
#include "CommandLine.h"

#include "OracleError.h"
#include "sorvi/sorvi.h"

#include <QCoreApplication>

#include <cstdio>

bool ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments, int* status) {
    const QCommandLineOption help(QStringList{"h", "help"}, QStringLiteral("Show this help."));
    parser.addOption(help);
    // parse() reports a wrong argument through its result, where process() would end the program
    // itself.
    if (!parser.parse(arguments)) {
        *status = UsageError(arguments, parser.errorText());
        return false;
    }
    if (parser.isSet(help)) {
        // The usage line names the command, not the program's path.
        QString help = parser.helpText();
        // Qt builds the usage line from the application's own arguments, which still start with
        // the program's path; arguments[0] holds a name such as "sorvi document".
        help.replace(QCoreApplication::arguments().value(0), arguments.value(0));
        std::fputs(qPrintable(help), stdout);
        *status = ExitSuccess;
        return false;
    }
    return true;
}

bool AsksForHelp(const QStringList& arguments) {
    return arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
}

int UsageError(const QStringList& arguments, const QString& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(arguments.value(0)),
                 qPrintable(message), qPrintable(arguments.value(0)));
    return ExitUsage;
}

const QCommandLineOption& DatabaseOption() {
    static const QCommandLineOption option(
        QStringLiteral("db"),
        QStringLiteral("Database URL: sqlite:PATH or postgresql://... (default: SORVI_DB, else "
                       "the embedded database in the user's data folder)."),
        QStringLiteral("URL"));
    return option;
}

const QCommandLineOption& HomeOption() {
    static const QCommandLineOption option(
        QStringLiteral("home"),
        QStringLiteral("Program folder for settings, logs and the reprint file."),
        QStringLiteral("DIR"));
    return option;
}

void ApplyHomeOption(const QCommandLineParser& parser) {
    // The UTF-8 buffer is a temporary, so the pointer is good only until this call returns.
    if (parser.isSet(HomeOption()))
        sorvi_set_program_folder(parser.value(HomeOption()).toUtf8().constData());
}

int ReportFailure(const std::exception& error) {
    std::fprintf(stderr, "sorvi: %s\n", error.what());
    // Other exceptions give a null pointer here and print their message alone. simplified() puts a
    // statement of several lines on one.
    if (const auto* database = dynamic_cast<const EOracleError*>(&error);
        database && !database->statement().isEmpty())
        std::fprintf(stderr, "statement: %s\n", qPrintable(database->statement().simplified()));
    return ExitFailure;
}

void PrintLine(const QString& text) {
    std::fputs(qPrintable(text), stdout);
    std::fputc('\n', stdout);
}
