/*
 * Serves the translations command: the first argument picks a subcommand from a table, and
 * anything else goes to the manager, which opens a unit's window or, with no unit asked for, lists
 * the program's units. A separate query tells beforehand, from the raw arguments alone, whether a
 * run makes widgets, so its answers must agree with the choices the run functions make after
 * parsing. Database work goes through a session opened for the run; where a window was used, it is
 * committed after the window's call returns.
 */
#include "TranslationsCommand.h"

#include "CommandLine.h"
#include "CoverageCommand.h"
#include "Database.h"
#include "OraclePrevod.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "ProfileFile.h"
#include "SharedProfiles.h"
#include "TranslationExchange.h"
#include "TranslationFiles.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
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
    // The match is exact: "On", "1" or an empty text give nothing, which runSettings turns into a
    // usage error.
    if (text == u"on"_s)
        return u"1"_s;
    if (text == u"off"_s)
        return u"0"_s;
    return std::nullopt;
}

using Keys = std::vector<std::pair<QString, QString>>;

// Gives the line that reports the settings, for example "LANGUAGE=DE TRANSLATE=1"; the keys keep
// the order they have in the list.
QString written(const Keys& keys) {
    QStringList parts;
    for (const auto& [key, value] : keys)
        parts << key + u'=' + value;
    return parts.join(u' ');
}

// Writes the keys into section VELMOR, keeping the rest of the file.
int writeKeys(const Keys& keys) {
    // The first failed write ends the loop. Release is called only when no error text is set, and
    // its own failure counts as well, so the keys are printed only after both the writes and the
    // release succeeded.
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

// Has two modes: with at least one of the three setting options it writes those keys and opens no
// window, without them it shows the dialog. The list of keys collected on the way decides which.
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
        // The usage line is added only for wrong usage; any other status that stops the command is
        // returned without it.
        if (status == ExitUsage)
            std::fputs(settingsUsage, stderr);
        return status;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(u"unexpected argument '%1'"_s.arg(parser.positionalArguments().first()));
    Keys keys;
    // Both switches are checked before the session is opened, so a wrong value is reported without
    // connecting to the database. The pairs hold pointers, which spares copying the options.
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
        // The session is opened in both modes, even when only a switch is written and no language
        // has to be looked up.
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        if (parser.isSet(language)) {
            const QString code = parser.value(language).toUpper();
            const QStringList known = KnownLanguages(*session);
            if (!known.contains(code))
                return usageError(u"unknown language '%1'; known: %2"_s.arg(parser.value(language),
                                                                            known.join(u", "_s)));
            // Put in front of the switches already collected: "--translate on --language de" is
            // written and printed as "LANGUAGE=DE TRANSLATE=1".
            keys.insert(keys.begin(), {u"LANGUAGE"_s, code});
        }
        // The list is empty only when none of the three options was given, which is the same
        // condition under which the table below asks for widgets. An option added here has to be
        // added there too, or the two would disagree.
        if (!keys.empty())
            return writeKeys(keys);
        // Declared after the session whose pointer it gets, so it is destroyed first. Program name
        // and session are set before the translation data is initialised.
        TOraclePrevod prevod;
        prevod.SetProgramName(u"SORVI"_s);
        prevod.SetSession(session.get());
        prevod.InitTranslationData();
        if (!prevod.Settings()) {
            std::fputs("sorvi translations settings: Velmor.ini was not written\n", stderr);
            return ExitFailure;
        }
        // Reached only when the dialog reported success; otherwise the command has already ended
        // without a commit. The values printed next are read back from the object, not from the
        // command line.
        session->Commit();
        PrintLine(written({{u"LANGUAGE"_s, prevod.Language()},
                           {u"TRANSLATE"_s, prevod.Translation() ? u"1"_s : u"0"_s},
                           {u"WRITE.TRANS"_s, prevod.WriteMode() ? u"1"_s : u"0"_s}}));
        return ExitSuccess;
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}

const char* managerUsage =
    "Usage: sorvi translations [--form NAME | --constants] [--language CODE] [--program NAME] "
    "[--db URL] [--home DIR]\n"
    "       sorvi translations settings|export|import|coverage [OPTIONS] ('--help' explains "
    "them)\n";

// A unit of the program: its name, its entries (source texts) and, per language, its finished
// translations and rows.
struct UnitCounts {
    QString name;
    qint64 entries = 0;
    QStringList languages; // "CODE finished/rows"
};

// Takes two queries: the first gives the units in name order with their entry counts, the second
// the counts per language, which are attached to the units by ID. A program without units gives an
// empty list, missing tables an exception.
std::vector<UnitCounts> programUnits(TOracleSession& session, const QString& program) {
    if (!session.HasTable(u"PREVOD_FORME"_s))
        throw std::runtime_error("the database has no translation tables; 'sorvi init' creates "
                                 "them");
    // The query compares the stored name in capitals and without trailing blanks, so the parameter
    // has to be in capitals as well.
    const QString programName = program.toUpper();
    TOracleQuery units;
    units.SetSession(&session);
    // The left join keeps units without entries. Counting the joined column gives 0 for them,
    // where COUNT(*) would give 1 for the row of nulls.
    units.SQL() << u"SELECT f.ID_PREVODA, f.FORMNAME, COUNT(o.ID_PREVOD_ORG) FROM PREVOD_FORME f "
                   "LEFT JOIN PREVOD_ORG o ON o.ID_PREVODA = f.ID_PREVODA "
                   "WHERE RTRIM(UPPER(f.PROGRAMNAME)) = :PROGRAM "
                   "GROUP BY f.ID_PREVODA, f.FORMNAME ORDER BY f.FORMNAME, f.ID_PREVODA"_s;
    units.SetVariable(u"PROGRAM"_s, programName);
    units.Execute();
    std::vector<UnitCounts> result;
    // Maps a unit's ID to its index in the result. An index stays valid while the vector grows,
    // where a pointer to an element would not.
    QHash<qint64, size_t> byId;
    for (; !units.Eof(); units.Next()) {
        byId.insert(units.FieldAsInteger(0), result.size());
        result.push_back({units.FieldAsString(1), units.FieldAsInteger(2), {}});
    }
    TOracleQuery languages;
    languages.SetSession(&session);
    // The sum counts the rows marked 'Y', COUNT(*) all rows of the language: 10 rows with 7 of
    // them marked become "DE 7/10". Sorting by code puts the languages of each unit in the same
    // order.
    languages.SQL() << u"SELECT d.ID_PREVODA, d.KODA_JEZIKA, "
                       "SUM(CASE WHEN d.TRANSLATED = 'Y' THEN 1 ELSE 0 END), COUNT(*) "
                       "FROM PREVOD_DATA d, PREVOD_FORME f WHERE d.ID_PREVODA = f.ID_PREVODA "
                       "AND RTRIM(UPPER(f.PROGRAMNAME)) = :PROGRAM "
                       "GROUP BY d.ID_PREVODA, d.KODA_JEZIKA ORDER BY d.KODA_JEZIKA"_s;
    languages.SetVariable(u"PROGRAM"_s, programName);
    languages.Execute();
    for (; !languages.Eof(); languages.Next()) {
        // A unit another program added after the first query is not listed.
        const auto unit = byId.constFind(languages.FieldAsInteger(0));
        if (unit == byId.cend())
            continue;
        result[*unit].languages << u"%1 %2/%3"_s.arg(languages.FieldAsString(1).trimmed())
                                       .arg(languages.FieldAsInteger(2))
                                       .arg(languages.FieldAsInteger(3));
    }
    return result;
}

void printUnits(const QString& program, const std::vector<UnitCounts>& units) {
    if (units.empty()) {
        PrintLine(u"%1 has no translation units."_s.arg(program));
        return;
    }
    PrintLine(u"Units of %1: entries, and per language finished translations/rows"_s.arg(program));
    // The names are padded to the longest one, so that the entry counts stand in one column.
    qsizetype width = 0;
    for (const UnitCounts& unit : units)
        width = std::max(width, unit.name.size());
    for (const UnitCounts& unit : units) {
        QString line = u"  "_s + unit.name.leftJustified(width) + u"  "_s +
                       QString::number(unit.entries).rightJustified(5) + u" entries"_s;
        if (!unit.languages.isEmpty())
            line += u"   "_s + unit.languages.join(u"   "_s);
        PrintLine(line);
    }
}

// The stored name of the unit, matched without regard to case; empty when there is none.
QString storedUnitName(const std::vector<UnitCounts>& units, const QString& name) {
    // An exact match goes first, because names may differ in case alone: with "MAIN" and "Main"
    // stored, "Main" finds its own unit, while "main" gets the first of them in the list.
    for (const UnitCounts& unit : units)
        if (unit.name == name)
            return unit.name;
    for (const UnitCounts& unit : units)
        if (unit.name.compare(name, Qt::CaseInsensitive) == 0)
            return unit.name;
    return QString();
}

// Without a unit it lists the units and ends as a usage error; with one it looks up the stored
// name, checks the language and opens the manager. Both paths open their own session.
int runManager(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the translation manager on the entry list of a unit of the program: the form "
        "named by --form, or the constants (--constants), as Ctrl+Shift+Alt+M and "
        "Ctrl+Shift+Alt+K do in write mode. From the list the entries are translated, deleted "
        "and cleared, scripts generated and transfer commands left. The language comes from "
        "Velmor.ini unless --language gives it for this run. Pending transfer commands are "
        "carried out first, as at every start. Without --form or --constants it prints the "
        "program's units with their entries per language, and the usage.\n\n"
        "Subcommands:\n"
        "  settings   switch the language, translation and write mode (Velmor.ini)\n"
        "  export     write the translation script of every form or of one; with --format po|ts "
        "or a .po or .ts file, a language's translations for translators' tools\n"
        "  import     run a translation script on the database, or read a .po or .ts file\n"
        "  coverage   report what is translated, per unit and language\n"
        "'sorvi translations SUBCOMMAND --help' explains each (with --format po for the "
        "translators' files)."));
    const QCommandLineOption form(u"form"_s, u"The unit (form name, any case)."_s, u"NAME"_s);
    const QCommandLineOption constants(u"constants"_s, u"The constants unit ResourceString."_s);
    const QCommandLineOption language(
        u"language"_s, u"Language code of PREVOD_JEZIKI, for this run only."_s, u"CODE"_s);
    const QCommandLineOption program(
        u"program"_s, u"Another program of the family (default: SORVI)."_s, u"NAME"_s);
    parser.addOptions({DatabaseOption(), HomeOption(), form, constants, language, program});
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    // A subcommand is recognised only as the first argument, so any positional argument that gets
    // this far is rejected, even a subcommand's name placed after an option.
    if (!parser.positionalArguments().isEmpty())
        return UsageError(arguments,
                          u"unknown subcommand '%1'"_s.arg(parser.positionalArguments().first()));
    if (parser.isSet(form) && parser.isSet(constants))
        return UsageError(arguments, u"--form and --constants name two units; give one"_s);
    ApplyHomeOption(parser);
    const QString programName =
        parser.isSet(program) ? parser.value(program).toUpper() : u"SORVI"_s;
    if (!parser.isSet(form) && !parser.isSet(constants)) {
        // A database failure is reported but its status is dropped: the usage is printed and
        // ExitUsage returned whether or not the list could be shown.
        try {
            const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
            printUnits(programName, programUnits(*session, programName));
        } catch (const std::exception& error) {
            (void)ReportFailure(error);
        }
        std::fputs(managerUsage, stderr);
        return ExitUsage;
    }
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        // The constants are a unit like the others and take the same lookup, so a program without
        // ResourceString gets the message with its known units.
        const QString wanted = parser.isSet(constants) ? u"ResourceString"_s : parser.value(form);
        const std::vector<UnitCounts> units = programUnits(*session, programName);
        const QString unit = storedUnitName(units, wanted);
        if (unit.isEmpty()) {
            QStringList known;
            for (const UnitCounts& each : units)
                known << each.name;
            std::fprintf(stderr, "%s: %s has no unit '%s'; its units: %s\n",
                         qPrintable(arguments.value(0)), qPrintable(programName),
                         qPrintable(wanted),
                         known.isEmpty() ? "none" : qPrintable(known.join(u", "_s)));
            return ExitFailure;
        }
        QString code;
        if (parser.isSet(language)) {
            // Checked before the manager's object is built, so an unknown code opens no window.
            code = parser.value(language).toUpper();
            const QStringList known = KnownLanguages(*session);
            if (!known.contains(code))
                return UsageError(arguments, u"unknown language '%1'; known: %2"_s.arg(
                                                 parser.value(language), known.join(u", "_s)));
        }
        TOraclePrevod prevod;
        prevod.SetProgramName(programName);
        prevod.SetSession(session.get());
        prevod.InitTranslationData();
        // Comes after the initialisation, so that the code from the command line has the last word
        // over the language set up there.
        if (!code.isEmpty())
            prevod.UseLanguage(code);
        prevod.OpenTranslationManager(unit);
        // Commits once the manager has returned; an exception from it skips this line and is
        // reported below.
        session->Commit();
        return ExitSuccess;
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}

// Whether the arguments hold one of the options, as --name or --name=VALUE.
bool hasOption(const QStringList& arguments, const QStringList& names) {
    // Looks at the raw text, since no parser has run yet: "--form" and "--form=Main" count for the
    // name "form", "--format" does not, because the name must end the argument or be followed by
    // "=".
    for (const QString& argument : arguments)
        for (const QString& name : names)
            if (argument == u"--"_s + name || argument.startsWith(u"--"_s + name + u'='))
                return true;
    return false;
}

// The two functions get different lists: needsWidgets the full arguments with the subcommand still
// at index 1, run the list from which it has been removed.
struct Subcommand {
    QString name;
    int (*run)(const QStringList&);
    bool (*needsWidgets)(const QStringList&);
};

// Export and import are not in this table, as RunTranslationFileCommand runs them; arriving here
// they would be refused by the manager as unknown subcommands.
const Subcommand subcommands[] = {
    {u"settings"_s, &runSettings,
     [](const QStringList& arguments) {
         return !hasOption(arguments, {u"language"_s, u"translate"_s, u"write-mode"_s});
     }},
    {u"coverage"_s, &RunTranslationsCoverageReport, [](const QStringList&) { return true; }},
};

const Subcommand* findSubcommand(const QString& name) {
    for (const Subcommand& subcommand : subcommands)
        if (subcommand.name == name)
            return &subcommand;
    return nullptr;
}

} // namespace

bool TranslationsCommandNeedsWidgets(const QStringList& arguments) {
    // Asked first because help needs no window, not even for coverage, whose own answer is true
    // for any arguments.
    if (AsksForHelp(arguments))
        return false;
    if (const Subcommand* subcommand = findSubcommand(arguments.value(1)))
        return subcommand->needsWidgets(arguments);
    // Has to agree with runManager, which opens the manager only for --form or --constants and
    // otherwise just prints the list of units.
    return hasOption(arguments, {u"form"_s, u"constants"_s});
}

int RunTranslationsCommand(const QStringList& arguments) {
    // With no argument at index 1, value() gives an empty text, which matches no row and so leads
    // to the manager.
    const Subcommand* subcommand = findSubcommand(arguments.value(1));
    if (!subcommand)
        return runManager(arguments);
    // Makes the list look like a command of its own: "settings", "--translate", "on" after the
    // program's name becomes "sorvi translations settings", "--translate", "on". Without the
    // removal runSettings would refuse "settings" as an unexpected argument.
    QStringList rest = arguments;
    rest.removeAt(1);
    rest[0] = u"sorvi translations "_s + subcommand->name;
    return subcommand->run(rest);
}
