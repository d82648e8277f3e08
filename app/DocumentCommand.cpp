#include "DocumentCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "OracleSession.h"
#include "Progress.h"
#include "UserInteraction.h"
#include "sorvi/sorvi.h"

#include <QFile>

#include <cstdio>
#include <optional>

namespace {

struct Job {
    int line;
    QString parameters;
    QString output;
};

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
    if (jobs.empty())
        *error = QStringLiteral("%1 holds no parameter list").arg(name);
    return jobs;
}

// What the command passes on to every document.
struct DocumentRequest {
    int templateId;
    QByteArray sql;
    QByteArray templatePath;
    QByteArray user;
    int mode;
};

// How a run of documents went.
struct BatchOutcome {
    int produced = 0;
    QStringList failed;
    int notTried = 0;
    int firstNotTried = 0;
    QString lastDocument;
};

// Produces one document per job, committing each or rolling it back; every failure is printed
// with its reason. A lost connection stops the run at once.
BatchOutcome runJobs(TOracleSession& session, const DocumentRequest& request,
                     const std::vector<Job>& jobs, const int& messages) {
    BatchOutcome outcome;
    Progress progress(int(jobs.size()));
    for (size_t j = 0; j < jobs.size(); ++j) {
        const Job& job = jobs[j];
        if (session.ConnectionLost()) {
            outcome.notTried = int(jobs.size() - j);
            outcome.firstNotTried = job.line;
            break;
        }
        const int before = messages;
        const QByteArray list = job.parameters.toUtf8();
        const QByteArray out = job.output.toUtf8();
        const int result = Sorvi(&session, request.templateId, request.sql.constData(),
                                 list.constData(), request.templatePath.constData(),
                                 out.constData(), request.user.constData(), request.mode);
        QString reason = QString::fromUtf8(sorvi_last_error());
        bool produced = result == 0 && messages == before;
        try {
            if (produced)
                session.Commit();
            else
                session.Rollback();
        } catch (const std::exception& error) {
            produced = false;
            reason = QString::fromUtf8(error.what());
        }
        if (produced) {
            ++outcome.produced;
            outcome.lastDocument = QString::fromUtf8(sorvi_last_document());
        } else {
            if (result == 1 && messages == before && reason.isEmpty())
                reason = QStringLiteral("template %1 has no template file").arg(request.templateId);
            const QString where = job.line ? QStringLiteral("line %1").arg(job.line) : QString();
            // A message shown by the call is a line of its own; this one gives its reason.
            const QString line = where.isEmpty()    ? reason
                                 : reason.isEmpty() ? where + QStringLiteral(" failed")
                                                    : where + QStringLiteral(": ") + reason;
            if (!line.isEmpty())
                std::fprintf(stderr, "sorvi document: %s\n", qPrintable(line));
            outcome.failed << where;
        }
        progress.step();
    }
    progress.finish();
    return outcome;
}

// The last line of a run of several documents.
QString batchSummary(const BatchOutcome& outcome) {
    QString summary = QStringLiteral("%1 documents produced, %2 failed")
                          .arg(outcome.produced)
                          .arg(outcome.failed.size());
    if (!outcome.failed.isEmpty())
        summary += QStringLiteral(": ") + outcome.failed.join(QStringLiteral(", "));
    if (outcome.notTried > 0)
        summary += QStringLiteral("; %1 not tried, from line %2")
                       .arg(outcome.notTried)
                       .arg(outcome.firstNotTried);
    return summary;
}

// What the command line asks for, checked.
struct DocumentArguments {
    QString databaseUrl;
    DocumentRequest request;
    std::vector<Job> jobs;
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
    parser.addOptions({DatabaseOption(), HomeOption(), id, sql, params, paramsFile, templateFile,
                       output, user, mode});
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    auto usage = [&](const QString& message) { return UsageError(arguments, message); };
    bool ok = false;
    const int templateId = parser.value(id).toInt(&ok);
    if (!parser.isSet(id) || !ok)
        return usage(QStringLiteral("--template ID (a number) is required"));
    const int modeValue = parser.value(mode).toInt(&ok);
    if (!ok)
        return usage(QStringLiteral("--mode must be a number"));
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
        if (read.jobs.size() > 1 && !parser.value(output).contains(QLatin1String("{n}")))
            return usage(QStringLiteral("with several lines, --output must hold {n}"));
    }
    ApplyHomeOption(parser);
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
    int messages = 0;
    SetUserInteraction([&messages](const UserRequest& request) {
        ++messages;
        return DefaultUserInteraction(request);
    });
    try {
        const auto session = OpenSession(DatabaseUrlFor(read.databaseUrl));
        const BatchOutcome outcome = runJobs(*session, read.request, read.jobs, messages);
        const bool success = outcome.failed.isEmpty() && outcome.notTried == 0;
        if (read.jobs.size() == 1 && success)
            PrintLine(QStringLiteral("Document: ") + outcome.lastDocument);
        else if (read.jobs.size() > 1)
            PrintLine(batchSummary(outcome));
        SetUserInteraction({});
        return success ? ExitSuccess : ExitFailure;
    } catch (const std::exception& error) {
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
