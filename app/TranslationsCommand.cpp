#include "TranslationsCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "OraclePrevod.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "ProfileFile.h"
#include "SharedProfiles.h"
#include "TranslationFiles.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const char* settingsUsage = "Usage: sorvi translations settings [--db URL] [--home DIR] "
                            "[--language CODE] [--translate on|off] [--write-mode on|off]\n";

int usageError(const QString& message) {
    std::fprintf(stderr, "sorvi translations settings: %s\n%s", qPrintable(message), settingsUsage);
    return ExitUsage;
}

// "on" or "off" as "1" or "0"; nothing for any other text.
std::optional<QString> switchValue(const QString& text) {
    if (text == u"on"_s)
        return u"1"_s;
    if (text == u"off"_s)
        return u"0"_s;
    return std::nullopt;
}

// The codes of PREVOD_JEZIKI, in order.
QStringList knownLanguages(TOracleSession& session) {
    TOracleQuery query;
    query.SetSession(&session);
    query.SQL() << u"SELECT KODA_JEZIKA FROM PREVOD_JEZIKI ORDER BY KODA_JEZIKA"_s;
    query.Execute();
    QStringList codes;
    for (; !query.Eof(); query.Next())
        codes << query.FieldAsString(0).trimmed();
    return codes;
}

using Keys = std::vector<std::pair<QString, QString>>;

QString written(const Keys& keys) {
    QStringList parts;
    for (const auto& [key, value] : keys)
        parts << key + u'=' + value;
    return parts.join(u' ');
}

// Writes the keys into section VELMOR, keeping the rest of the file.
int writeKeys(const Keys& keys) {
    const auto file = SharedProfiles::Open(VelmorSettingsPath());
    for (const auto& [key, value] : keys)
        if (!file->WriteString(u"VELMOR"_s, key, value))
            break;
    if (!file->ErrorString().isEmpty() || !SharedProfiles::Release(*file)) {
        std::fprintf(stderr, "sorvi translations settings: %s\n", qPrintable(file->ErrorString()));
        return ExitFailure;
    }
    PrintLine(written(keys));
    return ExitSuccess;
}

int runSettings(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Switches the language, translation and write mode of the program folder's "
        "Velmor.ini. Without --language, --translate or --write-mode it opens the settings "
        "dialog on the current settings and prints what it wrote; with them it opens no "
        "window and writes just those keys, keeping the rest of the file. A language must be "
        "one of PREVOD_JEZIKI."));
    const QCommandLineOption language(u"language"_s, u"Language code of PREVOD_JEZIKI."_s,
                                      u"CODE"_s);
    const QCommandLineOption translate(u"translate"_s, u"Translation on or off."_s, u"on|off"_s);
    const QCommandLineOption writeMode(u"write-mode"_s, u"Write mode on or off."_s, u"on|off"_s);
    parser.addOptions({DatabaseOption(), HomeOption(), language, translate, writeMode});
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status)) {
        if (status == ExitUsage)
            std::fputs(settingsUsage, stderr);
        return status;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(u"unexpected argument '%1'"_s.arg(parser.positionalArguments().first()));
    Keys keys;
    for (const auto& [option, key] :
         {std::pair{&translate, u"TRANSLATE"_s}, std::pair{&writeMode, u"WRITE.TRANS"_s}}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<QString> value = switchValue(parser.value(*option));
        if (!value)
            return usageError(u"--%1 takes on or off, not '%2'"_s.arg(option->names().first(),
                                                                      parser.value(*option)));
        keys.emplace_back(key, *value);
    }
    ApplyHomeOption(parser);
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        if (parser.isSet(language)) {
            const QString code = parser.value(language).toUpper();
            const QStringList known = knownLanguages(*session);
            if (!known.contains(code))
                return usageError(u"unknown language '%1'; known: %2"_s.arg(parser.value(language),
                                                                            known.join(u", "_s)));
            keys.insert(keys.begin(), {u"LANGUAGE"_s, code});
        }
        if (!keys.empty())
            return writeKeys(keys);
        TOraclePrevod prevod;
        prevod.SetProgramName(u"SORVI"_s);
        prevod.SetSession(session.get());
        prevod.InitTranslationData();
        if (!prevod.Settings()) {
            std::fputs("sorvi translations settings: Velmor.ini was not written\n", stderr);
            return ExitFailure;
        }
        session->Commit();
        PrintLine(written({{u"LANGUAGE"_s, prevod.Language()},
                           {u"TRANSLATE"_s, prevod.Translation() ? u"1"_s : u"0"_s},
                           {u"WRITE.TRANS"_s, prevod.WriteMode() ? u"1"_s : u"0"_s}}));
        return ExitSuccess;
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}

void printUsage(FILE* to) {
    std::fputs("Usage: sorvi translations SUBCOMMAND [OPTIONS]\n"
               "The translation of the program's windows.\n\n"
               "Subcommands:\n"
               "  settings   switch the language, translation and write mode (Velmor.ini)\n\n"
               "'sorvi translations settings --help' explains its options.\n",
               to);
}

} // namespace

int RunTranslationsCommand(const QStringList& arguments) {
    const QString subcommand = arguments.value(1);
    if (subcommand == u"settings"_s) {
        QStringList rest = arguments;
        rest.removeAt(1);
        rest[0] = u"sorvi translations settings"_s;
        return runSettings(rest);
    }
    if (subcommand == u"--help"_s || subcommand == u"-h"_s) {
        printUsage(stdout);
        return ExitSuccess;
    }
    if (!subcommand.isEmpty())
        std::fprintf(stderr, "sorvi translations: unknown subcommand '%s'\n\n",
                     qPrintable(subcommand));
    printUsage(stderr);
    return ExitUsage;
}
