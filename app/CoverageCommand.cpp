/*
 * Reports how complete the translations of a program's units are, as aligned text or as
 * comma-separated values. The options are checked first; then the rows are read through one
 * session, together with the texts of the library's own windows when the program is SORVI. The
 * same rows and their total go to printText or printCsv, which differ in layout only. The exit
 * status is decided last, so the report is printed even when a unit falls below --min.
 */
#include "CoverageCommand.h"

#include "CommandLine.h"
#include "Database.h"
#include "FormEntries.h"
#include "OracleSession.h"
#include "TranslationCoverage.h"
#include "TranslationExchange.h"
#include "Unit2.h"
#include "Unit3.h"

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The program whose windows the library holds.
const QString libraryProgram = u"SORVI"_s;

// The texts of the library's own windows, the template and the letters window, as the walk names
// them; created, never shown.
std::vector<WalkedUnit> walkedWindows() {
    // Both windows are locals and must live until the loop has read them; they are destroyed on
    // return, and the result keeps the collected entries.
    TForm2 templates;
    TForm3 letters;
    std::vector<WalkedUnit> units;
    // The casts give both pointers one type, which the braced list needs.
    for (QWidget* window : {static_cast<QWidget*>(&templates), static_cast<QWidget*>(&letters)})
        for (const FormEntry& entry : FormEntries(window)) {
            // Entries are grouped only while neighbours share a unit: A, A, B gives two units, but
            // A, B, A would give three. empty() has to be tested first, since back() needs an
            // element.
            if (units.empty() || units.back().formName != entry.unit)
                units.push_back({entry.unit, {}});
            units.back().entries.emplace_back(entry.name, entry.text);
        }
    return units;
}

// One decimal, so 66.666 becomes "66.7". QString::number writes a point whatever the locale, so
// the value never brings an extra comma into the CSV line.
QString share(const CoverageRow& row) {
    return QString::number(row.share(), 'f', 1);
}

// The report as aligned columns; details under each unit's line.
void printText(const std::vector<CoverageRow>& rows, const CoverageRow& total, bool details) {
    // The first column grows to the longest unit name, with 5 as its least width. The total's name
    // is not measured, so a longer one would push its own columns to the right.
    qsizetype width = 5;
    for (const CoverageRow& row : rows)
        width = std::max(width, row.unit.size());
    auto line = [width](const CoverageRow& row) {
        // The share takes 6 places and the percent sign one more, which matches the 7 of its
        // heading: 66.7 prints as two spaces and "66.7%".
        return u"%1  %2 %3 %4 %5 %6 %7 %8%"_s.arg(row.unit, -int(width))
            .arg(row.language, -8)
            .arg(row.entries, 7)
            .arg(row.finished, 8)
            .arg(row.placeholders, 12)
            .arg(row.missing, 7)
            .arg(row.changed.size(), 7)
            .arg(share(row), 6);
    };
    PrintLine(u"%1  %2 %3 %4 %5 %6 %7 %8"_s.arg(u"Unit"_s, -int(width))
                  .arg(u"Language"_s, -8)
                  .arg(u"Entries"_s, 7)
                  .arg(u"Finished"_s, 8)
                  .arg(u"Placeholders"_s, 12)
                  .arg(u"Missing"_s, 7)
                  .arg(u"Changed"_s, 7)
                  .arg(u"Share"_s, 7));
    for (const CoverageRow& row : rows) {
        PrintLine(line(row));
        if (!details)
            continue;
        // Each pair holds the name first and the state second, but the state is printed first.
        // Padding to 18 lines the names up with those of the changed entries: "changed:" gets ten
        // spaces.
        for (const auto& [name, state] : row.unfinished)
            PrintLine(u"    %1 %2"_s.arg(state + u':', -18).arg(name));
        for (const QString& name : row.changed)
            PrintLine(u"    %1 %2"_s.arg(u"changed:"_s, -18).arg(name));
    }
    PrintLine(line(total));
}

// Quotes a field only when a comma, quote or line feed would break the line, and doubles the
// quotes inside: 5" pipe becomes "5"" pipe". The text is copied first because replace changes the
// string it is called on.
QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    return u'"' + QString(text).replace(u'"', u"\"\""_s) + u'"';
}

// The report as comma-separated values: kind, unit, language, entry, the counts and the share;
// with details a line per entry whose kind is its state.
void printCsv(const std::vector<CoverageRow>& rows, const CoverageRow& total, bool details) {
    // Ten columns. The lines built by counts and entry must keep that number, or the values slide
    // under the wrong heading.
    PrintLine(u"kind,unit,language,entry,entries,finished,placeholders,missing,changed,share"_s);
    // The empty fourth field is the entry column, which has no value on a unit or total line.
    auto counts = [](const QString& kind, const CoverageRow& row) {
        return QStringList{kind,
                           csvField(row.unit),
                           row.language,
                           QString(),
                           QString::number(row.entries),
                           QString::number(row.finished),
                           QString::number(row.placeholders),
                           QString::number(row.missing),
                           QString::number(row.changed.size()),
                           share(row)}
            .join(u',');
    };
    // Four filled fields joined by three commas, then six more commas for the empty counts and
    // share: nine commas, ten columns.
    auto entry = [](const QString& kind, const CoverageRow& row, const QString& name) {
        return QStringList{csvField(kind), csvField(row.unit), row.language, csvField(name)}.join(
                   u',') +
               u",,,,,,"_s;
    };
    for (const CoverageRow& row : rows) {
        PrintLine(counts(u"unit"_s, row));
        if (!details)
            continue;
        for (const auto& [name, state] : row.unfinished)
            PrintLine(entry(state, row, name));
        for (const QString& name : row.changed)
            PrintLine(entry(u"changed"_s, row, name));
    }
    PrintLine(counts(u"total"_s, total));
}

} // namespace

int RunTranslationsCoverageReport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Reports per unit and language the entries, the finished translations, the "
        "placeholders, the missing ones (no row in the language), the source texts that "
        "changed and the share finished, then a total line. For the program SORVI it also walks "
        "the library's own windows (template and letters window, never shown): their texts that "
        "were never recorded count as missing, those whose source text changed are listed. "
        "Exits with 1 when a unit is below --min."_s);
    const QCommandLineOption language(u"language"_s, u"Only this language code."_s, u"CODE"_s);
    const QCommandLineOption program(u"program"_s,
                                     u"Program whose units are reported (default SORVI)."_s,
                                     u"NAME"_s, u"SORVI"_s);
    const QCommandLineOption minimum(u"min"_s, u"Exit with 1 when a unit's share is below it."_s,
                                     u"PERCENT"_s);
    const QCommandLineOption details(u"details"_s, u"Name the entries that are not finished."_s);
    const QCommandLineOption format(u"format"_s, u"text (default) or csv."_s, u"text|csv"_s,
                                    u"text"_s);
    parser.addOptions({DatabaseOption(), language, program, minimum, details, format});
    int status = ExitSuccess;
    if (!ParseCommandLine(parser, arguments, &status))
        return status;
    if (!parser.positionalArguments().isEmpty())
        return UsageError(arguments,
                          u"unexpected argument '%1'"_s.arg(parser.positionalArguments().first()));
    const QString form = parser.value(format);
    if (form != u"text"_s && form != u"csv"_s)
        return UsageError(arguments, u"--format takes text or csv, not '%1'"_s.arg(form));
    // Stays 0 without --min, and the comparison at the end is strict, so a share of 0 does not
    // fail then.
    double least = 0;
    if (parser.isSet(minimum)) {
        bool ok = false;
        least = parser.value(minimum).toDouble(&ok);
        if (!ok || least < 0 || least > 100)
            return UsageError(arguments, u"--min takes a percentage from 0 to 100, not '%1'"_s.arg(
                                             parser.value(minimum)));
    }
    try {
        const auto session = OpenSession(DatabaseUrlFor(parser.value(DatabaseOption())));
        // Left empty without --language; otherwise it holds the one checked code.
        QStringList languages;
        if (parser.isSet(language)) {
            // " cro" is accepted as "CRO". KnownLanguages trims its codes too, so padding on
            // either side does not spoil the comparison.
            const QString code = parser.value(language).trimmed().toUpper();
            const QStringList known = KnownLanguages(*session);
            if (!known.contains(code))
                return UsageError(arguments, u"unknown language '%1'; known: %2"_s.arg(
                                                 code, known.join(u", "_s)));
            languages << code;
        }
        // The comparison is case-sensitive: "--program sorvi" does not walk the windows. For other
        // programs an empty list is passed and the windows are not even created.
        const bool library = parser.value(program) == libraryProgram;
        const std::vector<CoverageRow> rows =
            ReadCoverage(*session, parser.value(program), languages,
                         library ? walkedWindows() : std::vector<WalkedUnit>{});
        const CoverageRow total = CoverageTotal(rows);
        if (form == u"csv"_s)
            printCsv(rows, total, parser.isSet(details));
        else
            printText(rows, total, parser.isSet(details));
        // Each row is judged by itself, not the total: with --min 80, rows of 100 and 75 give exit
        // status 1, while a row of exactly 80 passes. Without rows the result is success.
        const bool below = std::any_of(rows.begin(), rows.end(), [least](const CoverageRow& row) {
            return row.share() < least;
        });
        return below ? ExitFailure : ExitSuccess;
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
