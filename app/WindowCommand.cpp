/*
 * Runs the two window commands, templates and letters, from argument parsing to exit status. Both
 * follow the same path: declare the options, parse, refuse stray arguments, then hand a callback
 * that shows the window to runWindow. That function owns the session for the whole life of the
 * window and settles its transaction afterwards. Usage mistakes return before a window opens, and
 * a std::exception raised on the way is turned into the exit status by ReportFailure.
 */
#include "WindowCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "OracleError.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "TranslationExchange.h"
#include "sorvi/sorvi.h"

#include <cstdio>
#include <functional>

namespace {

// The options that translate a window.
struct TranslationOptions {
    QCommandLineOption language{QStringLiteral("language"),
                                QStringLiteral("Translate the windows into this language (a code "
                                               "of PREVOD_JEZIKI) from the translation tables."),
                                QStringLiteral("CODE")};
    QCommandLineOption writeMode{QStringLiteral("write-mode"),
                                 QStringLiteral("With --language: write mode, in which "
                                                "Ctrl+Shift+Alt+T records and asks for every "
                                                "text without a translation.")};
    QCommandLineOption colors{QStringLiteral("colors"),
                              QStringLiteral("With --language: the family's colours.")};

    // The same option objects are registered here and queried later by runWindow, so both commands
    // accept and read the translation options identically.
    void AddTo(QCommandLineParser& parser) const {
        parser.addOptions({language, writeMode, colors});
    }
};

// Opens the session, switches translation on when asked, runs the window's export, commits
// after it (rolls back when it failed).
int runWindow(const QStringList& arguments, const QCommandLineParser& parser,
              const TranslationOptions& translation,
              const std::function<void(TOracleSession*)>& show) {
    // Keeps only the last space-separated word of the first argument, so "sorvi letters" and
    // "letters" both give "letters" for the error line.
    const QByteArray command = arguments.value(0).section(u' ', -1).toUtf8();
    try {
        // The session has to be open before the language can be checked, because the list of known
        // languages is read from it. Opening inside the try lets a failed logon end in
        // ReportFailure.
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        // Upper case makes the check independent of how the code was typed: "cro" is looked up as
        // "CRO". Without the option the value is empty.
        const QByteArray language = parser.value(translation.language).toUpper().toUtf8();
        if (parser.isSet(translation.language)) {
            const QStringList known = KnownLanguages(*session);
            // The message quotes the code as the user typed it, not the upper-case form that was
            // compared.
            if (!known.contains(QString::fromUtf8(language)))
                return UsageError(arguments, QStringLiteral("unknown language '%1'; known: %2")
                                                 .arg(parser.value(translation.language),
                                                      known.join(QStringLiteral(", "))));
        } else if (parser.isSet(translation.writeMode) || parser.isSet(translation.colors)) {
            return UsageError(arguments,
                              QStringLiteral("--write-mode and --colors need --language"));
        }
        // A null language stands for no --language. The bytes belong to a local that lives until
        // the window has closed.
        sorvi_set_translation(language.isEmpty() ? nullptr : language.constData(),
                              parser.isSet(translation.writeMode),
                              parser.isSet(translation.colors));
        show(session.get());
        // The window exports return nothing that is checked here; failure shows as a non-empty
        // error text, so this test must come before the commit.
        if (*sorvi_last_error()) {
            std::fprintf(stderr, "sorvi %s: %s\n", command.constData(), sorvi_last_error());
            session->Rollback();
            return ExitFailure;
        }
        session->Commit();
        return ExitSuccess;
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}

// A window for a customer the office does not know would store letters for nobody.
void requireCustomer(TOracleSession& session, int customerId) {
    // COUNT(*) yields one row even when nothing matches, so field 0 can be read without testing
    // for an empty result; an unknown number gives 0 and throws.
    TOracleQuery query;
    query.SetSession(&session);
    query.SQL() << QStringLiteral("SELECT COUNT(*) FROM KUPCI WHERE ID=:ID");
    query.SetVariable(QStringLiteral("ID"), customerId);
    query.Execute();
    if (query.FieldAsInteger(0) == 0)
        throw EOracleError(
            QStringLiteral("customer %1 does not exist (no row in KUPCI)").arg(customerId));
}

// Names only the first stray argument, then leaves the exit status to the caller.
bool noPositional(const QCommandLineParser& parser, const char* command) {
    if (parser.positionalArguments().isEmpty())
        return true;
    std::fprintf(stderr, "sorvi %s: unexpected argument '%s'\n", command,
                 qPrintable(parser.positionalArguments().first()));
    return false;
}

} // namespace

int RunTemplatesCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the template administration window: the templates of table SORVI (number, "
        "description, default parameters, SQL text, template file, output file), edited in a "
        "grid with a navigator. SORVI is created when it is missing."));
    const TranslationOptions translation;
    parser.addOptions({DatabaseOption(), HomeOption()});
    translation.AddTo(parser);
    int status = ExitSuccess;
    // False means the command ends here, with the status that parsing left behind.
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    if (!noPositional(parser, "templates"))
        return ExitUsage;
    ApplyHomeOption(parser);
    return runWindow(arguments, parser, translation,
                     [](TOracleSession* session) { PisarniskiPodatki(session); });
}

int RunLettersCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the reminder letters window of customer N: the customer's letters, a new letter "
        "written on a template, a letter's text changed, a letter printed through its template "
        "(and archived), the archived copy of a letter reopened. With --vessel the vessel is "
        "recorded in new letters. Each stored letter is committed at once; a customer without a "
        "row in KUPCI is refused."));
    const QCommandLineOption customer(QStringLiteral("customer"),
                                      QStringLiteral("Customer number (KUPCI.ID)."),
                                      QStringLiteral("N"));
    const QCommandLineOption vessel(QStringLiteral("vessel"), QStringLiteral("Vessel number."),
                                    QStringLiteral("N"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("User name (default: $USER)."),
                                  QStringLiteral("NAME"));
    const TranslationOptions translation;
    parser.addOptions({DatabaseOption(), HomeOption(), customer, vessel, user});
    translation.AddTo(parser);
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    if (!noPositional(parser, "letters"))
        return ExitUsage;
    // The starting values differ on purpose. A missing --customer converts an empty string, which
    // fails, so the option is mandatory. A missing --vessel is never converted, so its flag must
    // already be true. "12a" fails for either, while 0 and negative numbers pass this check.
    bool customerOk = false, vesselOk = true;
    const int customerId = parser.value(customer).toInt(&customerOk);
    const bool withVessel = parser.isSet(vessel);
    const int vesselId = withVessel ? parser.value(vessel).toInt(&vesselOk) : 0;
    if (!customerOk || !vesselOk) {
        return UsageError(arguments,
                          QStringLiteral("--customer N (and --vessel N) must be numbers"));
    }
    ApplyHomeOption(parser);
    // The order is --user, then USER, then LOGNAME. LOGNAME counts only when USER is unset; a USER
    // that is set but empty gives an empty name.
    const QByteArray userName =
        (parser.isSet(user) ? parser.value(user)
                            : qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")))
            .toUtf8();
    // Each stored letter is committed at once: an open window holds no lock on the office.
    sorvi_set_commit_confirmed_changes(1);
    // Capturing by reference works because runWindow calls the lambda before it returns, while
    // these locals still exist.
    return runWindow(arguments, parser, translation, [&](TOracleSession* session) {
        // Throws before either window opens, so an unknown customer never reaches the commit.
        requireCustomer(*session, customerId);
        // Tests whether the option was given, not its value, so --vessel 0 still takes the vessel
        // variant.
        if (withVessel)
            IzpisSorvov2(session, customerId, vesselId, userName.constData());
        else
            IzpisSorvov(session, customerId, userName.constData());
    });
}
