/*
 * Lists the archived documents or writes one of them to a file. The arguments are checked
 * completely before a session is opened, so a wrong call ends in a usage message without touching
 * the database. RunArchiveCommand then opens one session and lends it to listEntries or getEntry,
 * which run their own query on DOKUMENTI_ARHIV and print the outcome. Standard exceptions raised
 * while the database is in use end in ReportFailure.
 */
#include "ArchiveCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "OracleDataSet.h"
#include "OracleError.h"
#include "OracleSession.h"

#include <cstdio>

namespace {

// An empty letter means no filter. The caller has already checked a given one, because toLongLong
// here has no error flag and would quietly turn "abc" into 0.
void listEntries(TOracleSession& session, const QString& letter) {
    TOracleDataSet entries;
    entries.SetSession(&session);
    // The reads below go by position, so the column order must stay: field 5 is the size, field 6
    // DOKUMENT. LENGTH makes the database report the size, so the files themselves are not
    // selected.
    entries.SQL() << QStringLiteral(
        "SELECT ID, STEVILKA_VZORCA, IDOPOMINA, USER_KREIRANJA, DATUM_KREIRANJA, "
        "LENGTH(DATOTEKA) BYTES, DOKUMENT FROM DOKUMENTI_ARHIV");
    if (!letter.isEmpty()) {
        entries.SQL() << QStringLiteral("WHERE IDOPOMINA = :LETTER");
        entries.SetVariable(QStringLiteral("LETTER"), letter.toLongLong());
    }
    // Appended last because the optional WHERE has to stand before ORDER BY.
    entries.SQL() << QStringLiteral("ORDER BY ID");
    entries.Open();
    // The widths repeat those of the rows below. A negative width pads on the right, so USER and
    // DATE are left-aligned and the numbers right-aligned.
    PrintLine(QStringLiteral("%1 %2 %3 %4 %5 %6  %7")
                  .arg("ID", 6)
                  .arg("TEMPL.", 6)
                  .arg("LETTER", 6)
                  .arg("USER", -20)
                  .arg("DATE", -10)
                  .arg("BYTES", 9)
                  .arg("DOCUMENT"));
    for (; !entries.Eof(); entries.Next()) {
        auto text = [&](int field) { return entries.Fields(field).AsString(); };
        // Older versions could leave an entry without its document.
        const QString bytes =
            entries.Fields(5).AsInteger() > 0 ? text(5) : QStringLiteral("missing");
        PrintLine(QStringLiteral("%1 %2 %3 %4 %5 %6  %7")
                      .arg(text(0), 6)
                      .arg(text(1), 6)
                      .arg(text(2), 6)
                      .arg(text(3), -20)
                      .arg(text(4), -10)
                      .arg(bytes, 9)
                      .arg(text(6)));
    }
    if (entries.IsEmpty())
        PrintLine(QStringLiteral("(no archived documents)"));
}

int getEntry(TOracleSession& session, qint64 id, const QString& file) {
    TOracleDataSet entry;
    entry.SetSession(&session);
    entry.SQL() << QStringLiteral("SELECT DATOTEKA FROM DOKUMENTI_ARHIV WHERE ID = :ID");
    entry.SetVariable(QStringLiteral("ID"), id);
    entry.Open();
    if (entry.IsEmpty()) {
        std::fprintf(stderr, "sorvi archive: there is no archived document number %lld\n",
                     qlonglong(id));
        return ExitFailure;
    }
    // Checked before SaveToFile, so an entry without content leaves an existing file of that name
    // as it was.
    if (entry.Fields(0).AsBytes().isEmpty()) {
        std::fprintf(stderr,
                     "sorvi archive: archived document %lld holds no file: it was filed without "
                     "its document; nothing written\n",
                     qlonglong(id));
        return ExitFailure;
    }
    entry.Fields(0).SaveToFile(file);
    PrintLine(QStringLiteral("Archived document %1 written to %2 (%3 bytes)")
                  .arg(id)
                  .arg(file)
                  .arg(entry.Fields(0).AsBytes().size()));
    return ExitSuccess;
}

} // namespace

int RunArchiveCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The archive of produced documents (DOKUMENTI_ARHIV).\n"
        "  sorvi archive list [--letter N]   lists the entries, or those of one letter\n"
        "  sorvi archive get ID -o FILE      writes entry ID's document to FILE"));
    const QCommandLineOption letter(QStringLiteral("letter"),
                                    QStringLiteral("Only the entries of reminder letter N."),
                                    QStringLiteral("N"));
    const QCommandLineOption output(QStringList{"o", "output"},
                                    QStringLiteral("File to write the document to."),
                                    QStringLiteral("FILE"));
    parser.addOptions({DatabaseOption(), letter, output});
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("list or get"));
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    const QStringList positional = parser.positionalArguments();
    auto usage = [&](const char* message) {
        return UsageError(arguments, QString::fromUtf8(message));
    };
    // value(0) gives an empty string when no action was typed, which falls through to the last
    // usage message.
    const QString action = positional.value(0);
    bool ok = true;
    if (action == QLatin1String("list")) {
        if (positional.size() != 1)
            return usage("list takes no further argument");
        // "--letter 12x" clears ok, and so does an empty value; without the option ok stays true.
        // An empty letter in listEntries therefore means that the option was absent.
        if (parser.isSet(letter))
            parser.value(letter).toLongLong(&ok);
        if (!ok)
            return usage("--letter must be a number");
    } else if (action == QLatin1String("get")) {
        // Only the flag is used here; the number is converted again for getEntry. A lone "get"
        // converts an empty string, which clears ok as well.
        positional.value(1).toLongLong(&ok);
        if (positional.size() != 2 || !ok)
            return usage("get takes one entry number");
        if (!parser.isSet(output))
            return usage("get needs -o FILE");
    } else {
        return usage("say list or get");
    }
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        // A database without the table counts as an empty archive: list succeeds with the same
        // line as for no rows, while get fails because its entry cannot exist.
        if (!session->TableNames().contains(QStringLiteral("DOKUMENTI_ARHIV"))) {
            PrintLine(QStringLiteral("(no archived documents)"));
            return action == QLatin1String("get") ? ExitFailure : ExitSuccess;
        }
        if (action == QLatin1String("list")) {
            listEntries(*session, parser.value(letter));
            return ExitSuccess;
        }
        return getEntry(*session, positional[1].toLongLong(), parser.value(output));
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
