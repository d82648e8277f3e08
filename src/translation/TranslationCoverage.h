#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TOracleSession;

// How far the translations of a program's units have come, per unit and language.

// The texts a window shows now, under the names the form walk gives them.
struct WalkedUnit {
    QString formName;
    // Entry name and current source text, a pair each.
    std::vector<std::pair<QString, QString>> entries;
};

// The coverage of one unit in one language.
struct CoverageRow {
    QString unit;
    QString language;
    // Source rows, and walked entries that have none.
    int entries = 0;
    int finished = 0;
    int placeholders = 0;
    // Entries without a row in the language.
    int missing = 0;
    // The entries that are not finished, by name, each with "placeholder", "empty translation"
    // (TRANSLATED 'Y' without a text) or "missing".
    std::vector<std::pair<QString, QString>> unfinished;
    // Walked entries whose source text is no longer their ORGTEXT, by name.
    QStringList changed;

    // The share finished in percent; 100 for a unit without entries.
    double share() const { return entries == 0 ? 100.0 : 100.0 * finished / entries; }
};

// The coverage of a program's units in the languages given (every language of PREVOD_JEZIKI and
// of the units' rows when none is given), with the walked windows' entries: those never
// recorded count as missing, those whose text changed are listed. Units by name, then
// languages by code. Throws EOracleError.
std::vector<CoverageRow> ReadCoverage(TOracleSession& session, const QString& program,
                                      const QStringList& languages,
                                      const std::vector<WalkedUnit>& walked = {});
// The sum of the rows, named unit "Total" and the language when all rows have one; its changed
// entries are named UNIT|NAME.
CoverageRow CoverageTotal(const std::vector<CoverageRow>& rows);
