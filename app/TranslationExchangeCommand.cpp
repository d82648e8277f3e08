/*
 * Moves a program's translations between the database and a .po or .ts file, one language at a
 * time. Both directions parse their options and the single FILE with the same helper, which also
 * settles the format, then go through an ExchangeCatalogue: the export fills it from the tables
 * and turns it into bytes, the import reads it from bytes and hands it to the tables. Wrong usage
 * is reported before a database session is opened, except for an unknown language, which needs the
 * session's list of languages.
 */
#include "TranslationExchangeCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "OracleSession.h"
#include "PoFile.h"
#include "TranslationExchange.h"
#include "TranslationFiles.h"
#include "TsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

enum class FileFormat { Po, Ts };

// The option is built on the first call and shared after that, so the parser's option list and the
// later isSet and value calls work with the same definition.
const QCommandLineOption& formatOption() {
    static const QCommandLineOption option(
        u"format"_s, u"po (GNU gettext) or ts (Qt Linguist); without it the extension decides."_s,
        u"po|ts"_s);
    return option;
}

const QCommandLineOption& programOption() {
    static const QCommandLineOption option(
        u"program"_s, u"Program whose units are meant (PREVOD_FORME.PROGRAMNAME; default SORVI)."_s,
        u"NAME"_s, u"SORVI"_s);
    return option;
}

// The format the option or else the file's extension names; a message when there is none.
std::optional<FileFormat> fileFormat(const QCommandLineParser& parser, const QString& file,
                                     QString& error) {
    // A given --format wins over the extension, so "--format po texts.txt" is read as po. The
    // suffix is what follows the last dot: "sorvi.de.po" gives "po", and a name without a dot
    // gives an empty text that ends in the last message below.
    const QString name =
        parser.isSet(formatOption()) ? parser.value(formatOption()) : QFileInfo(file).suffix();
    if (name.compare(u"po"_s, Qt::CaseInsensitive) == 0)
        return FileFormat::Po;
    if (name.compare(u"ts"_s, Qt::CaseInsensitive) == 0)
        return FileFormat::Ts;
    // Tested before the other messages because --language alone brings a command here: "--language
    // DE forms.sql" has the suffix "sql", and this text tells more than an unknown extension
    // would.
    if (name.compare(u"sql"_s, Qt::CaseInsensitive) == 0)
        error = u"a .sql file is the SQL script of the transfers, which takes neither --format nor "
                "--language; give --format po or ts for a translators' file"_s;
    else if (parser.isSet(formatOption()))
        error = u"--format takes po or ts, not '%1'"_s.arg(name);
    else
        error = u"cannot tell the format of '%1' from its extension; give --format po or ts"_s.arg(
            file);
    return std::nullopt;
}

// Parses the options and the one FILE; false with the status when the command should stop.
bool parseFileCommand(QCommandLineParser& parser, const QStringList& arguments, QString& file,
                      std::optional<FileFormat>& format, int* status) {
    // When this returns false the parser has already set the status, which the callers return as
    // it is; from here on each false return must set it too.
    if (!ParseCommandLine(parser, arguments, status))
        return false;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        *status = UsageError(arguments, files.isEmpty()
                                            ? u"no FILE given"_s
                                            : u"one FILE only, not %1"_s.arg(files.join(u' ')));
        return false;
    }
    file = files.front();
    QString error;
    // On success the format is filled, and both callers dereference it without a further test.
    format = fileFormat(parser, file, error);
    if (!format) {
        *status = UsageError(arguments, error);
        return false;
    }
    return true;
}

// A file's error as FILE:LINE: reason.
int fileFailure(const QString& file, const EExchangeError& error) {
    const QString where = error.line() > 0 ? u"%1:%2"_s.arg(file).arg(error.line()) : file;
    std::fprintf(stderr, "sorvi: %s: %s\n", qPrintable(where), qPrintable(error.reason()));
    return ExitFailure;
}

} // namespace

// Reads the catalogue, renders it to bytes in memory and only then opens the output, so a failure
// in the database or in the rendering leaves an existing file as it was.
int RunTranslatorsFileExport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Writes a program's translations in one language as a file for translators' tools: "
        ".po (GNU gettext: Poedit, Weblate) or .ts (Qt Linguist). Every source text of the "
        "units is an entry, its context FORMNAME|NAME; finished translations are translated, "
        "placeholders with a text of their own fuzzy (unfinished), the rest untranslated. "
        "Units are written by name, entries by name."_s);
    parser.addPositionalArgument(u"FILE"_s, u"The file to write (.po or .ts)."_s);
    const QCommandLineOption form(u"form"_s, u"Only this unit (FORMNAME)."_s, u"NAME"_s);
    const QCommandLineOption language(
        u"language"_s, u"Language code of PREVOD_JEZIKI (default: LANGUAGE of Velmor.ini)."_s,
        u"CODE"_s);
    parser.addOptions(
        {DatabaseOption(), HomeOption(), formatOption(), form, language, programOption()});
    QString file;
    std::optional<FileFormat> format;
    int status = ExitSuccess;
    if (!parseFileCommand(parser, arguments, file, format, &status))
        return status;
    // Applied before the database URL is worked out and Velmor.ini is read, so that the option is
    // in force for both.
    ApplyHomeOption(parser);
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        // A typed code is trimmed and put in capitals, so "de" becomes "DE"; the code from the
        // settings is taken as it stands. Both must then be found in the known languages.
        const QString code = parser.isSet(language) ? parser.value(language).trimmed().toUpper()
                                                    : ReadVelmorSettings().Language;
        const QStringList known = KnownLanguages(*session);
        if (!known.contains(code))
            return UsageError(arguments,
                              u"unknown language '%1'; known: %2"_s.arg(code, known.join(u", "_s)));
        const QString program = parser.value(programOption());
        const ExchangeCatalogue catalogue =
            ReadCatalogue(*session, program, parser.value(form), code);
        // An empty catalogue is an error only when --form asked for a unit. Without it a program
        // that has no entries still gets its file, reported with 0 entries.
        if (parser.isSet(form) && catalogue.entries.empty()) {
            std::fprintf(stderr, "sorvi: the program %s has no unit %s with entries\n",
                         qPrintable(program), qPrintable(parser.value(form)));
            return ExitFailure;
        }
        const QByteArray bytes =
            *format == FileFormat::Po ? WritePoFile(catalogue, program) : WriteTsFile(catalogue);
        // QSaveFile writes to a temporary file and puts it in place of FILE on commit. The order
        // of the tests matters: after a failed open or a short write commit is not reached, and
        // the old file stays.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            std::fprintf(stderr, "sorvi: cannot write %s: %s\n", qPrintable(file),
                         qPrintable(out.errorString()));
            return ExitFailure;
        }
        int finished = 0;
        for (const ExchangeEntry& entry : catalogue.entries)
            finished += entry.finished ? 1 : 0;
        PrintLine(u"%1: %2 entries in %3, %4 of them translated"_s.arg(file)
                      .arg(catalogue.entries.size())
                      .arg(code)
                      .arg(finished));
        return ExitSuccess;
    } catch (const EExchangeError& error) {
        // Handlers are tried in order, so this one stands before the general one to keep the file
        // and line in the message.
        return fileFailure(file, error);
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}

// Runs in the order file, parse, session, language, tables: a file that cannot be opened or parsed
// ends the command before the database is touched.
int RunTranslatorsFileImport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Reads a .po or .ts file's translations into the tables, in one transaction: missing "
        "units and source texts are created; a translated entry becomes a finished "
        "translation; a fuzzy or unfinished one a placeholder where the entry has none in the "
        "language. A finished translation is never turned back into a placeholder, and a "
        "source text that differs from the file's is kept; both are reported. A file that "
        "does not read changes nothing."_s);
    parser.addPositionalArgument(u"FILE"_s, u"The file to read (.po or .ts)."_s);
    const QCommandLineOption language(
        u"language"_s, u"Language code of PREVOD_JEZIKI (default: the one the file names)."_s,
        u"CODE"_s);
    parser.addOptions({DatabaseOption(), HomeOption(), formatOption(), language, programOption()});
    QString file;
    std::optional<FileFormat> format;
    int status = ExitSuccess;
    if (!parseFileCommand(parser, arguments, file, format, &status))
        return status;
    ApplyHomeOption(parser);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "sorvi: cannot read %s: %s\n", qPrintable(file),
                     qPrintable(in.errorString()));
        return ExitFailure;
    }
    try {
        const QByteArray bytes = in.readAll();
        // The whole file is parsed here; an EExchangeError from the reader goes to the handler
        // below, which names the file and the line.
        ExchangeCatalogue catalogue =
            *format == FileFormat::Po ? ReadPoFile(bytes) : ReadTsFile(bytes);
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        const QStringList known = KnownLanguages(*session);
        const QString given = parser.value(language);
        // Only a language given by option is checked here, without regard to case or outer blanks,
        // and the message quotes it as typed. The one the file names is left to LanguageForFile.
        if (!given.isEmpty() && !known.contains(given.trimmed().toUpper()))
            return UsageError(
                arguments, u"unknown language '%1'; known: %2"_s.arg(given, known.join(u", "_s)));
        // The option goes before the language named in the file, and the file's ISO language is
        // passed along as a further hint. The result replaces the catalogue's language, which the
        // import and the report below then use.
        catalogue.language = LanguageForFile(known, given.isEmpty() ? catalogue.language : given,
                                             catalogue.isoLanguage);
        // No commit follows in this function, so the transaction has to be completed within
        // ImportCatalogue.
        const ImportReport report =
            ImportCatalogue(*session, parser.value(programOption()), catalogue);
        // Each arg() fills the lowest place number left in the text, so the calls must keep the
        // order of the numbers; swapping two of them would put counts under the wrong words.
        PrintLine(u"%1: %2 entries in %3: %4 units and %5 source texts created, %6 translations "
                  "and %7 placeholders added, %8 translations updated, %9 unchanged"_s.arg(file)
                      .arg(catalogue.entries.size())
                      .arg(catalogue.language)
                      .arg(report.unitsCreated)
                      .arg(report.sourcesCreated)
                      .arg(report.translationsInserted)
                      .arg(report.placeholdersInserted)
                      .arg(report.translationsUpdated)
                      .arg(report.unchanged));
        // Kept translations and source texts are listed for the user but are no failure: the
        // command still ends with ExitSuccess.
        if (!report.finishedKept.isEmpty())
            PrintLine(u"%1 finished translations kept, the file has them unfinished: %2"_s
                          .arg(report.finishedKept.size())
                          .arg(report.finishedKept.join(u", "_s)));
        if (!report.sourcesKept.isEmpty())
            PrintLine(u"%1 source texts kept, the file has other ones: %2"_s
                          .arg(report.sourcesKept.size())
                          .arg(report.sourcesKept.join(u", "_s)));
        return ExitSuccess;
    } catch (const EExchangeError& error) {
        return fileFailure(file, error);
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
