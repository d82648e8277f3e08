/*
 * Fills empty tables with the rows of a small demo office. AddDemoData asks isEmpty about a table
 * and passes it to fill, which builds one INSERT from the table's name and columns and runs it
 * once per row. The office tables are judged one by one, the translation tables as a group. The
 * session belongs to the caller and is used for every statement.
 */
#include "DemoData.h"

#include "DemoTable.h"
#include "DemoTranslations.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "Schema.h"

#include <QDate>
#include <algorithm>

namespace {

// The values of a row are matched to the column names by position, so both lists must change
// together. The letters refer to customers 1 and 2 by ID.
QList<DemoTable> demoTables() {
    const QDate today = QDate::currentDate();
    return {
        {QStringLiteral("KUPCI"),
         {"ID", "IME", "PRIIMEK", "NASLOV", "MESTO", "POSTA", "NDRZAVA"},
         {{1, "Janez", "Novak", "Prešernova cesta 12", "Ljubljana", "1000", "SLO"},
          {2, "Marija", "Kovačič", "Šmartinska ulica 5", "Maribor", "2000", "SLO"},
          {3, "Žiga", "Šuštaršič", "Obala 8", "Portorož", "6320", "SLO"},
          {4, "Nataša", "Žagar", "Čopova ulica 7", "Koper", "6000", "SLO"},
          {5, "Tomaž", "Hočevar", "Trg svobode 3", "Izola", "6310", "SLO"}}},
        {QStringLiteral("NPISMO"),
         {"NPISMO", "OPIS"},
         {{"OP1", "Prvi opomin"}, {"OP2", "Drugi opomin"}, {"DOP", "Dopis"}}},
        {QStringLiteral("PREVOD_JEZIKI"),
         {"KODA_JEZIKA", "OPIS"},
         {{"SLO", "Slovenščina"}, {"CRO", "Hrvatski"}, {"ENG", "English"}}},
        {QStringLiteral("S_NASTAVITVE"),
         {"FILTER", "SEKCIJA", "NAZIV", "VREDNOST"},
         {{"VELMOR", "BARVE", "OZADJECOLOR", "12632256"},
          {"VELMOR", "BARVE", "OZADJEFONT", "0"},
          {"VELMOR", "BARVE", "CONTROLFONTCOLOR", "12632256"}}},
        // The letters name their templates (1, the .docx, prints one letter; 2, the .odt, every
        // letter of the customer) and their customer, as the letters window writes them.
        {QStringLiteral("OPOMINI"),
         {"ID", "ID_KUPCA", "TEKST", "DATUM_KREIRANJA", "DATUM_SPREMEMBE", "USER_KREIRANJA",
          "USER_SPREMEMBE", "ID_VZORCA", "IME", "PRIIMEK", "NASLOV", "MESTO", "POSTA", "NDRZAVA"},
         {{1, 1, "Obveščamo vas, da najemnina za privez v marini še ni poravnana.", today, today,
           "DEMO", "DEMO", 1, "Janez", "Novak", "Prešernova cesta 12", "Ljubljana", "1000", "SLO"},
          {2, 2, "Prosimo, da do konca meseca premaknete plovilo na privez št. 14.", today, today,
           "DEMO", "DEMO", 1, "Marija", "Kovačič", "Šmartinska ulica 5", "Maribor", "2000", "SLO"},
          {3, 1, "Hkrati vas opominjamo na neplačan račun za elektriko & vodo <priključek 7>.",
           today, today, "DEMO", "DEMO", 2, "Janez", "Novak", "Prešernova cesta 12", "Ljubljana",
           "1000", "SLO"}}},
    };
}

bool isEmpty(TOracleSession& session, const QString& table) {
    TOracleQuery count;
    count.SetSession(&session);
    // A table name cannot be a bound variable, so it is joined into the text; the callers pass
    // only names from the demo tables. COUNT gives one row even for an empty table, so field 0 can
    // be read without testing for the end.
    count.SQL() << QStringLiteral("SELECT COUNT(*) N FROM ") + table;
    count.Execute();
    return count.FieldAsInteger(0) == 0;
}

// Adds to OPOMINI the columns the letters window adds, with the library's own statements.
void addLetterColumns(TOracleSession& session) {
    const QStringList alterations = OpominiAlterations();
    // The index, not the text, tells OpominiAlterationChangesNothing which statement is meant, so
    // the list's order matters. The columns are read anew in each round and so include those added
    // by earlier rounds.
    for (int i = 0; i < alterations.size(); ++i) {
        if (OpominiAlterationChangesNothing(i, session.Columns(QStringLiteral("OPOMINI"))))
            continue;
        TOracleQuery alter;
        alter.SetSession(&session);
        alter.SQL() << alterations[i];
        alter.Execute();
    }
}

QString fill(TOracleSession& session, const DemoTable& table) {
    // The INSERT below names all the demo columns of OPOMINI, so the added ones must exist before
    // it runs.
    if (table.name == QLatin1String("OPOMINI"))
        addLetterColumns(session);
    TOracleQuery insert;
    insert.SetSession(&session);
    // For NPISMO this gives INSERT INTO NPISMO (NPISMO, OPIS) VALUES (:NPISMO, :OPIS). The colon
    // before %3 serves the first variable, the separator brings the others.
    insert.SQL() << QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                        .arg(table.name, table.columns.join(QLatin1String(", ")),
                             table.columns.join(QLatin1String(", :")));
    for (const QVariantList& row : table.rows) {
        // Every variable is set again for each row, so nothing carries over from the row before. A
        // row needs at least as many values as there are columns.
        for (qsizetype c = 0; c < table.columns.size(); ++c)
            insert.SetVariable(table.columns[c], row[c]);
        insert.Execute();
    }
    return QStringLiteral("%1: %2 demo rows").arg(table.name).arg(table.rows.size());
}

} // namespace

QStringList AddDemoData(TOracleSession& session) {
    QStringList report;
    for (const DemoTable& table : demoTables())
        if (isEmpty(session, table.name))
            report << fill(session, table);
    // The translations' ids and their counters belong together: all of them or none.
    const QList<DemoTable> translations = DemoTranslationTables();
    // All the tables are tested before the first is filled; testing one at a time would let rows
    // with ids from 1 join existing translations whose counters say otherwise.
    if (std::all_of(translations.begin(), translations.end(),
                    [&](const DemoTable& table) { return isEmpty(session, table.name); }))
        for (const DemoTable& table : translations)
            report << fill(session, table);
    return report;
}
