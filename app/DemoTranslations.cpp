/*
 * Builds the demo translations of two windows as rows for four tables. The texts are kept per
 * window and entry, and DemoTranslationTables numbers them while it walks through them, so the ids
 * linking the tables come from the order of the lists. The last table holds counters that continue
 * after the highest ids used. Nothing is written here; the caller inserts the tables.
 */
#include "DemoTranslations.h"

#include <QDate>

namespace {

// One entry of a window: its name, the window's own text, and the two translations; an empty
// Croatian text leaves that entry a placeholder.
struct DemoEntry {
    // Read as Latin-1, unlike the three texts, which are read as UTF-8; names should stay plain
    // ASCII.
    const char* name;
    const char* source;
    const char* croatian;
    // Has no placeholder rule: an empty text here would still be marked as translated.
    const char* english;
};

// One window: its form name and its entries, in the order in which they get their ids.
struct DemoUnit {
    const char* form;
    QList<DemoEntry> entries;
};

QList<DemoUnit> demoUnits() {
    return {
        {"Form2",
         {{"Title", "SQL    -  IMENA POLJ SO BOOKMARKI V IZPISU",
           "SQL    -  IMENA POLJA SU BOOKMARKOVI U ISPISU",
           "SQL    -  FIELD NAMES ARE THE BOOKMARKS OF THE DOCUMENT"},
          {"DBGrid1.Column.ID", "ID", "ID", "ID"},
          {"DBGrid1.Column.OPIS", "OPIS", "OPIS", "DESCRIPTION"},
          {"DBGrid1.Column.PARAMETRI", "PARAMETRI", "PARAMETRI", "PARAMETERS"},
          {"DBGrid1.Column.VPRASANJE", "VPRASANJE", "UPIT", "QUERY"},
          {"DBGrid1.Column.VZOREC", "VZOREC", "PREDLOŽAK", "TEMPLATE"},
          {"DBGrid1.Column.DOKUMENT", "DOKUMENT", "DOKUMENT", "DOCUMENT"},
          {"lblVzorec", "VZOREC", "PREDLOŽAK", "TEMPLATE"},
          {"btnIzberiVzorec", " ... ", " ... ", " ... "},
          {"lblDokument", "DOKUMENT", "DOKUMENT", "DOCUMENT"},
          {"btnIzberiDokument", " ... ", " ... ", " ... "},
          {"lblSqlVprasanje", "SQL VPRAŠANJE", "SQL UPIT", "SQL QUERY"},
          {"lblStevilo", "--------------", "--------------", "--------------"},
          {"btnZapri", "&Zapri", "&Zatvori", "&Close"}}},
        {"Form3",
         {{"Title", "PISARNA", "URED", "OFFICE"},
          {"GridOpomini.Column.DATUM_KREIRANJA", "DATUM", "DATUM", "DATE"},
          {"GridOpomini.Column.PRIIMEK", "PRIIMEK", "PREZIME", "SURNAME"},
          {"GridOpomini.Column.VZOREC", "VZOREC", "PREDLOŽAK", "TEMPLATE"},
          {"GridOpomini.Column.TEKST", "TEKST", "TEKST", "TEXT"},
          {"GridOpomini.Column.USER_SPREMEMBE", "USER", "KORISNIK", "USER"},
          {"GridOpomini.Column.DATUM_SPREMEMBE", "DATUM_SPREMEMBE", "DATUM_IZMJENE", "CHANGED"},
          {"GridOpomini.Column.ID_OPOMINA", "ID", "ID", "ID"},
          {"btnNovDopis", "NOVI DOPIS", "NOVI DOPIS", "NEW LETTER"},
          {"btnArhiviraniIspis", "Arhivirani izpis", "Arhivirani ispis", "Archived copy"},
          {"btnIzpis", "Izpis", "Ispis", "Print"},
          {"btnPriprava", "Pripravljanje izpisa", "", "Prepare the print"},
          {"btnZapri", "&Zapri", "&Zatvori", "&Close"},
          {"lblIzberiVzorec", "Izberi vzorec!", "Odaberi predložak!", "Choose a template!"},
          {"lblVzorec", "VZOREC", "PREDLOŽAK", "TEMPLATE"},
          {"Label3", "TIP DOPISA", "VRSTA DOPISA", "LETTER TYPE"},
          {"lblBesediloDopisa", "TEKST DOPISA", "TEKST DOPISA", "LETTER TEXT"},
          {"lblDolzinaBesedila", "0", "0", "0"},
          {"btnPotrdiTekst", "Potrdi", "Potvrdi", "Confirm"},
          {"btnZapriTekst", "&Zapri", "&Zatvori", "&Close"}}},
    };
}

// One S_KLJUCI row, its values in the order of that table's columns. next is the first id not yet
// used.
QVariantList counter(const char* name, int next) {
    return {QString::fromLatin1(name), next, QString(), QString(), QStringLiteral("1"), 0};
}

} // namespace

QList<DemoTable> DemoTranslationTables() {
    DemoTable units{QStringLiteral("PREVOD_FORME"),
                    {"ID_PREVODA", "FORMNAME", "PROGRAMNAME", "DT_CHANGE"},
                    {}};
    DemoTable sources{
        QStringLiteral("PREVOD_ORG"), {"ID_PREVODA", "ID_PREVOD_ORG", "NAME", "ORGTEXT"}, {}};
    DemoTable translations{QStringLiteral("PREVOD_DATA"),
                           {"ID_PREVODA", "ID_PREVOD_ORG", "ID_PREVOD_DATA", "NAME", "TRANSLTEXT",
                            "TRANSLATED", "KODA_JEZIKA"},
                           {}};
    // Today at midnight, taken once so that both units carry the same time.
    const QDateTime changed(QDate::currentDate(), QTime(0, 0));
    // The counters run on across units and do not start again: Form2 takes source ids 1 to 14,
    // Form3 15 to 34.
    int unitId = 0, sourceId = 0, translationId = 0;
    for (const DemoUnit& unit : demoUnits()) {
        // The id is raised before use, so ids start at 1 and unitId keeps this unit's number for
        // the rows added below.
        units.rows.append({++unitId, QString::fromLatin1(unit.form), QStringLiteral("SORVI"),
                           changed});
        for (const DemoEntry& entry : unit.entries) {
            const QString name = QString::fromLatin1(entry.name);
            const QString source = QString::fromUtf8(entry.source);
            // sourceId is raised here and then shared by both translation rows. Each source gets
            // two translation ids, so source n has 2n-1 for CRO and 2n for ENG.
            sources.rows.append({unitId, ++sourceId, name, source});
            // btnPriprava has no Croatian text: its CRO row, translation id 51, carries the source
            // text and "N", so readers still find a text to show.
            const bool croatianDone = *entry.croatian != '\0';
            translations.rows.append(
                {unitId, sourceId, ++translationId, name,
                 croatianDone ? QString::fromUtf8(entry.croatian) : source,
                 QString::fromLatin1(croatianDone ? "Y" : "N"), QStringLiteral("CRO")});
            translations.rows.append({unitId, sourceId, ++translationId, name,
                                      QString::fromUtf8(entry.english), QStringLiteral("Y"),
                                      QStringLiteral("ENG")});
        }
    }
    // Must be built after the loops, when the ids are final. With 2 units, 34 sources and 68
    // translations the counters stand at 3, 35 and 69.
    DemoTable counters{QStringLiteral("S_KLJUCI"),
                       {"IDKLJUC", "STEVEC", "PREDPONA", "PRIPONA", "TIP", "VIDEN"},
                       {counter("Prevod_forme", unitId + 1), counter("Prevod_org", sourceId + 1),
                        counter("Prevod_data", translationId + 1)}};
    // Tables are filled in this order, so units come before their sources and sources before their
    // translations.
    return {units, sources, translations, counters};
}
