/*
 * Writes translation rows as a script of INSERT statements and runs such a script on another
 * database. Both commands get their FILE from parseScriptCommand, apply --home, and then open one
 * session. Export hands the work to a TranslationScript and prints the rows per table. Import
 * reads all statements before it connects, runs them with a log beside the script, and then moves
 * the id counters. The first element of the arguments is the command's name, which starts the
 * messages on standard error.
 */
#include "TranslationTransferCommands.h"

#include "CommandLine.h"
#include "Database.h"
#include "OracleSession.h"
#include "TranslationImport.h"
#include "TranslationScript.h"

#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Parses the command line of a command on one script FILE, after --db and --home and the given
// options; returns FILE as an absolute path (a relative name in the current folder), or an
// empty path with *status set after --help or a usage error.
QString parseScriptCommand(QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                           const QStringList& arguments, int* status) {
    // All options have to be registered before the parse, or the parser would reject them as
    // unknown.
    parser.addOptions({DatabaseOption(), HomeOption()});
    parser.addOptions(options);
    parser.addPositionalArgument(u"FILE"_s, u"The script; a relative name is taken in the "
                                            u"current folder."_s);
    *status = ExitSuccess;
    // The empty path is the stop signal here. Callers test the path, not the status, since the
    // status is success after --help.
    if (!ParseCommandLine(parser, arguments, status))
        return QString();
    const QStringList files = parser.positionalArguments();
    // Made absolute here, before the callers apply --home, so a relative name refers to the folder
    // the command was started in.
    if (files.size() == 1)
        return QFileInfo(files.first()).absoluteFilePath();
    *status = UsageError(arguments, files.isEmpty() ? u"the script FILE is missing"_s
                                                    : u"one script FILE only"_s);
    return QString();
}

} // namespace

int RunTranslationsExport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Appends to FILE the script that \"Generate file\" of the translation manager writes: "
        "an INSERT statement per row of prevod_forme, prevod_org and prevod_data, UTF-8 with CR "
        "LF line ends. Without --form every unit of every program; with it the one unit of the "
        "program. Prints the rows per table. The other installation runs the script with "
        "'sorvi translations import' or an IMPORT transfer command."));
    const QCommandLineOption form(u"form"_s, u"Only this unit (form name, any case)."_s, u"NAME"_s);
    const QCommandLineOption program(
        u"program"_s, u"The program of the --form unit (default: SORVI)."_s, u"NAME"_s);
    int status = ExitSuccess;
    const QString path = parseScriptCommand(parser, {form, program}, arguments, &status);
    if (path.isEmpty())
        return status;
    // Without --form the script covers every program and WriteAllForms takes no program name, so
    // --program would be silently ignored. It is refused instead.
    if (parser.isSet(program) && !parser.isSet(form))
        return UsageError(arguments, u"--program names the program of a --form unit"_s);
    ApplyHomeOption(parser);
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        TranslationScript script(*session);
        // An absent or empty --program means SORVI, so '--form MAIN' alone writes the unit MAIN of
        // SORVI.
        const QList<ScriptTableRows> rows =
            parser.isSet(form)
                ? script.WriteForm(
                      path, parser.value(program).isEmpty() ? u"SORVI"_s : parser.value(program),
                      parser.value(form))
                : script.WriteAllForms(path);
        for (const ScriptTableRows& table : rows)
            PrintLine(u"%1: %2 rows"_s.arg(table.table).arg(table.rows));
        PrintLine(u"Script: "_s + script.WrittenPath());
        return ExitSuccess;
    } catch (const EScriptError& error) {
        // Script errors carry their text in message() and are printed here under the command's
        // name; other exceptions go through ReportFailure.
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments.value(0)),
                     qPrintable(error.message()));
        return ExitFailure;
    } catch (const std::exception& failure) {
        return ReportFailure(failure);
    }
}

int RunTranslationsImport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs a translation script (the INSERT statements that \"Generate file\" or 'sorvi "
        "translations export' writes) on the database, as the transfer command IMPORT does at "
        "a program's start: each statement committed on its own, each failing one skipped and "
        "appended to FILE.log with its message. Afterwards the id counters of S_KLJUCI are moved "
        "past the imported ids. Prints the statements run and failed; the exit status is 1 when "
        "any failed. The script may be UTF-8 or Windows-1250, with CR LF or LF line ends."));
    int status = ExitSuccess;
    const QString path = parseScriptCommand(parser, {}, arguments, &status);
    if (path.isEmpty())
        return status;
    ApplyHomeOption(parser);
    // Also turns away a folder of that name. The test comes before the connection, so a mistyped
    // path is reported without needing a database.
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "%s: no script %s\n", qPrintable(arguments.value(0)),
                     qPrintable(path));
        return ExitFailure;
    }
    std::vector<ScriptStatement> statements;
    QString error;
    // The whole script is read into statements first. One that cannot be read ends the command
    // before any statement has run.
    if (!ReadScript(path, statements, error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments.value(0)), qPrintable(error));
        return ExitFailure;
    }
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        // The suffix is added to the full name: 'all.sql' logs to 'all.sql.log' in the same
        // folder.
        const QString logPath = path + ".log"_L1;
        const ScriptRun result = RunScript(*session, statements, logPath);
        // When nothing ran, no new ids can have arrived, so the counters stay as they are.
        if (result.run > 0) {
            // Imported rows bring their own ids. If the highest is 120 and the counter still stood
            // at 80, later rows would be given ids already in use. The commit below is for this
            // change, as the statements are committed one by one while they run.
            RaiseTranslationCounters(*session);
            session->Commit();
        }
        PrintLine(u"%1 statements run, %2 failed"_s.arg(result.run).arg(result.failed));
        // A partial import also ends with the failure status, although the statements that
        // succeeded stay in the database. The log tells which ones are left.
        if (result.failed == 0)
            return ExitSuccess;
        std::fprintf(stderr, "%s: %d statements failed; they and their messages are in %s\n",
                     qPrintable(arguments.value(0)), result.failed, qPrintable(logPath));
        return ExitFailure;
    } catch (const std::exception& failure) {
        return ReportFailure(failure);
    }
}
