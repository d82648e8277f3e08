/*
 * Turns the command line of one command into a list of jobs and a request, has RunDocuments carry
 * them out in one database session, and turns the outcome into an exit status. Arguments are
 * checked in full, and a parameter file is read to its end, before the session is opened, so wrong
 * use never reaches the database. A handler counts the messages shown during the run; the batch
 * reads that counter to tell a document that showed one from a clean success.
 */
#include "DocumentCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "DocumentBatch.h"
#include "Interruption.h"
#include "OracleSession.h"
#include "UserInteraction.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <thread>

namespace {

// The parameter lists of a file, of standard input ("-"), a pipe or a FIFO: one per non-empty
// line, with its line number. Pipes are read until their writer closes them.
std::vector<Job> jobsFromFile(const QString& path, const QString& output, QString* error) {
    QFile file;
    const bool standardInput = path == QLatin1String("-");
    if (!standardInput)
        file.setFileName(path);
    const bool opened =
        standardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    const QString name = standardInput ? QStringLiteral("standard input") : path;
    const QByteArray content = opened ? file.readAll() : QByteArray();
    // Checked after reading too: readAll returns whatever it got when a read fails midway, and a
    // cut-off list must not pass for a whole one.
    if (!opened || file.error() != QFile::NoError) {
        *error = QStringLiteral("cannot read %1: %2").arg(name, file.errorString());
        return {};
    }
    std::vector<Job> jobs;
    int line = 0;
    for (const QByteArray& bytes : content.split('\n')) {
        ++line;
        const QString text = QString::fromUtf8(bytes);
        if (text.trimmed().isEmpty())
            continue;
        QString target = output;
        target.replace(QLatin1String("{n}"), QString::number(line));
        jobs.push_back({line, text, target});
    }
    // An empty list counts as an error, so the caller needs to test only the error text.
    if (jobs.empty())
        *error = QStringLiteral("%1 holds no parameter list").arg(name);
    return jobs;
}

// What the command line asks for, checked.
struct DocumentArguments {
    QString databaseUrl;
    DocumentRequest request;
    std::vector<Job> jobs;
    // An upper limit: RunDocuments lowers it to the number of jobs and to its own bounds.
    int workers;
};

// Reads the arguments into read; returns the exit status when the command ends here
// (help printed, or a wrong use).
std::optional<int> readArguments(const QStringList& arguments, DocumentArguments& read) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Produces a document from template ID of the table SORVI: its query's values go into the "
        "template's bookmarks, the document is saved (printed with --mode 0, shown with --mode "
        "1) and archived in DOKUMENTI_ARHIV. Options given override the template's values."));
    const QCommandLineOption id(QStringLiteral("template"),
                                QStringLiteral("Template number (SORVI.ID)."),
                                QStringLiteral("ID"));
    const QCommandLineOption sql(QStringLiteral("sql"),
                                 QStringLiteral("SQL text instead of the template's."),
                                 QStringLiteral("TEXT"));
    const QCommandLineOption params(QStringLiteral("params"),
                                    QStringLiteral("Parameter values separated by ';'."),
                                    QStringLiteral("LIST"));
    const QCommandLineOption paramsFile(
        QStringLiteral("params-file"),
        QStringLiteral("One document per line of FILE ('-': standard input), each line a "
                       "parameter list; --output may hold {n}, the line number."),
        QStringLiteral("FILE"));
    const QCommandLineOption templateFile(
        QStringLiteral("template-file"), QStringLiteral("Template file instead of the template's."),
        QStringLiteral("PATH"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Output file instead of the template's."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("User name for the archive (default: $USER)."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("0 print, 1 show, 2 save only (default)."),
                                  QStringLiteral("N"), QStringLiteral("2"));
    // hardware_concurrency may return 0 when the number is unknown; the default must still pass
    // the check for at least 1.
    const QCommandLineOption jobs(
        QStringLiteral("jobs"),
        QStringLiteral("Documents of --params-file filled at once (default: the number of "
                       "cores); archived in the file's order. Printed, shown and PDF documents "
                       "are made one by one."),
        QStringLiteral("N"), QString::number(std::max(1U, std::thread::hardware_concurrency())));
    parser.addOptions({DatabaseOption(), HomeOption(), id, sql, params, paramsFile, templateFile,
                       output, user, mode, jobs});
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    // Captures by reference, so it must not outlive this call; its result is returned directly as
    // the exit status.
    auto usage = [&](const QString& message) { return UsageError(arguments, message); };
    bool ok = false;
    const int templateId = parser.value(id).toInt(&ok);
    // A missing option and text that is no number end alike; 0 and negative numbers pass.
    if (!parser.isSet(id) || !ok)
        return usage(QStringLiteral("--template ID (a number) is required"));
    const int modeValue = parser.value(mode).toInt(&ok);
    if (!ok)
        return usage(QStringLiteral("--mode must be a number"));
    read.workers = parser.value(jobs).toInt(&ok);
    if (!ok || read.workers < 1)
        return usage(QStringLiteral("--jobs must be a whole number of at least 1, not '%1'")
                         .arg(parser.value(jobs)));
    if (!parser.positionalArguments().isEmpty())
        return usage(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(params) && parser.isSet(paramsFile))
        return usage(QStringLiteral("--params and --params-file exclude each other"));

    read.jobs = {{0, parser.value(params), parser.value(output)}};
    if (parser.isSet(paramsFile)) {
        QString error;
        read.jobs = jobsFromFile(parser.value(paramsFile), parser.value(output), &error);
        if (!error.isEmpty())
            return usage(error);
        // Otherwise the jobs would share one output name. An omitted --output is refused as well,
        // while a file with a single non-empty line needs no {n}.
        if (read.jobs.size() > 1 && !parser.value(output).contains(QLatin1String("{n}")))
            return usage(QStringLiteral("with several lines, --output must hold {n}"));
    }
    ApplyHomeOption(parser);
    // LOGNAME counts only when USER is not set at all; a USER set to nothing, like an empty
    // --user, is taken as it is.
    const QString userName = parser.isSet(user)
                                 ? parser.value(user)
                                 : qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    read.databaseUrl = parser.value(DatabaseOption());
    read.request =
        DocumentRequest{templateId, parser.value(sql).toUtf8(), parser.value(templateFile).toUtf8(),
                        userName.toUtf8(), modeValue};
    return std::nullopt;
}

// Produces the documents asked for and reports them; the exit status.
int produce(const DocumentArguments& read) {
    // RunDocuments holds this by reference and compares it before and after each document's work
    // on this thread: a rise from 2 to 3 makes that document a failure even if its result was 0.
    // It must outlive the handler below.
    int messages = 0;
    SetUserInteraction([&messages](const UserRequest& request) {
        ++messages;
        return DefaultUserInteraction(request);
    });
    try {
        const auto session = OpenSession(DatabaseUrlFor(read.databaseUrl));
        // Made only for several jobs, as the run looks for an interruption between documents.
        // Declared after the session, it is destroyed before it.
        std::optional<Interruption> interruption;
        if (read.jobs.size() > 1)
            interruption.emplace();
        const BatchOutcome outcome =
            RunDocuments(*session, read.request, read.jobs, read.workers, messages);
        // A run can stop early with no failure: 3 of 5 produced and 2 not tried is no success. A
        // single failed job prints nothing here, because the batch has already given its reason.
        const bool success = outcome.failed.isEmpty() && outcome.notTried == 0;
        if (read.jobs.size() == 1 && success)
            PrintLine(QStringLiteral("Document: ") + outcome.lastDocument);
        else if (read.jobs.size() > 1)
            PrintLine(BatchSummary(outcome));
        // The handler refers to the local counter, so it is removed on both ways out, before that
        // counter goes.
        SetUserInteraction({});
        // Tested before success: an interruption noticed while the last entries waited for their
        // commit gives this status even though every document was produced.
        if (outcome.interrupted)
            return ExitInterrupted;
        return success ? ExitSuccess : ExitFailure;
    } catch (const std::exception& error) {
        // Reached when the session cannot be opened or the run itself throws; failures of single
        // documents are part of the outcome instead.
        SetUserInteraction({});
        return ReportFailure(error);
    }
}

} // namespace

int RunDocumentCommand(const QStringList& arguments) {
    DocumentArguments read;
    if (const std::optional<int> status = readArguments(arguments, read))
        return *status;
    return produce(read);
}
