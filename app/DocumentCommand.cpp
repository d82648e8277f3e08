#include "DocumentCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "OracleSession.h"
#include "Progress.h"
#include "UserInteraction.h"
#include "sorvi/sorvi.h"

#include <QFile>

#include <cstdio>

namespace {

struct Job {
    int line;
    QString parameters;
    QString output;
};

// The parameter lists of a file: one per non-empty line, with its line number.
std::vector<Job> jobsFromFile(const QString& path, const QString& output, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    std::vector<Job> jobs;
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
        if (text.trimmed().isEmpty())
            continue;
        QString target = output;
        target.replace(QLatin1String("{n}"), QString::number(line));
        jobs.push_back({line, text, target});
    }
    if (jobs.empty())
        *error = QStringLiteral("%1 holds no parameter list").arg(path);
    return jobs;
}

} // namespace

int RunDocumentCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Produces a document from template ID of the table SORVI: its query's values go into the "
        "template's bookmarks, the document is saved (printed with --mode 0, shown with --mode "
        "1) and archived in DOKUMENTI_ARHIV. Options given override the template's values."));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("Database URL (see sorvi --help)."),
                                QStringLiteral("URL"));
    const QCommandLineOption home(QStringLiteral("home"),
                                  QStringLiteral("Program folder for settings and logs."),
                                  QStringLiteral("DIR"));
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
        QStringLiteral("One document per line of FILE, each line a parameter list; --output may "
                       "hold {n}, the line number."),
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
    parser.addOptions({db, home, id, sql, params, paramsFile, templateFile, output, user, mode});
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    auto usage = [](const QString& message) {
        std::fprintf(stderr, "sorvi document: %s\nTry 'sorvi document --help'.\n",
                     qPrintable(message));
        return int(ExitUsage);
    };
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

    std::vector<Job> jobs{{0, parser.value(params), parser.value(output)}};
    if (parser.isSet(paramsFile)) {
        QString error;
        jobs = jobsFromFile(parser.value(paramsFile), parser.value(output), &error);
        if (!error.isEmpty())
            return usage(error);
        if (jobs.size() > 1 && !parser.value(output).contains(QLatin1String("{n}")))
            return usage(QStringLiteral("with several lines, --output must hold {n}"));
    }
    if (parser.isSet(home))
        sorvi_set_program_folder(parser.value(home).toUtf8().constData());
    const QString userName = parser.isSet(user)
                                 ? parser.value(user)
                                 : qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));

    int messages = 0;
    SetUserInteraction([&messages](const UserRequest& request) {
        ++messages;
        return DefaultUserInteraction(request);
    });
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(db)));
        const QByteArray sqlText = parser.value(sql).toUtf8();
        const QByteArray templatePath = parser.value(templateFile).toUtf8();
        const QByteArray userText = userName.toUtf8();
        Progress progress(int(jobs.size()));
        QStringList failed;
        int produced = 0;
        QString lastDocument;
        for (const Job& job : jobs) {
            const int before = messages;
            const QByteArray list = job.parameters.toUtf8();
            const QByteArray out = job.output.toUtf8();
            const int result =
                Sorvi(session.get(), templateId, sqlText.constData(), list.constData(),
                      templatePath.constData(), out.constData(), userText.constData(), modeValue);
            if (result == 0 && messages == before) {
                session->Commit();
                ++produced;
                lastDocument = QString::fromUtf8(sorvi_last_document());
            } else {
                session->Rollback();
                if (result < 0)
                    std::fprintf(stderr, "sorvi document: %s\n", sorvi_last_error());
                else if (result == 1 && messages == before)
                    std::fprintf(stderr, "sorvi document: template %d has no template file\n",
                                 templateId);
                failed << (job.line ? QStringLiteral("line %1").arg(job.line) : QString());
            }
            progress.step();
        }
        progress.finish();
        if (jobs.size() == 1 && failed.isEmpty())
            PrintLine(QStringLiteral("Document: ") + lastDocument);
        else if (jobs.size() > 1)
            PrintLine(
                QStringLiteral("%1 documents produced, %2 failed%3")
                    .arg(produced)
                    .arg(failed.size())
                    .arg(failed.isEmpty() ? QString() : QStringLiteral(": ") + failed.join(", ")));
        SetUserInteraction({});
        return failed.isEmpty() ? ExitSuccess : ExitFailure;
    } catch (const std::exception& error) {
        SetUserInteraction({});
        return ReportFailure(error);
    }
}
