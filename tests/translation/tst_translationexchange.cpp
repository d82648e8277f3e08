/*
 * Imports translators' catalogues into the translation tables, exports them again, and checks the
 * choice of language code and the reading of .po escapes. The import tests build a catalogue with
 * entry() and english(), hand it to ImportCatalogue, and compare its report and the tables read
 * back through dataRow(), everything() or direct queries. init() gives every test row a new
 * database with known ids and counters, on which the expected numbers depend. The language and
 * escape tests work on values alone and leave the tables untouched.
 */
#include "OracleError.h"
#include "PoFile.h"
#include "TestDatabase.h"
#include "TranslationExchange.h"
#include "TranslationTables.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ExchangeEntry)

// The rules by which a translators' file changes the tables, the language a file names, and the
// escapes of a .po file's strings.
class tst_TranslationExchange : public QObject {
    Q_OBJECT

private slots:
    void init();
    void importRules_data();
    void importRules();
    void newUnitsAndSourcesDrawTheirIds();
    void differingSourceIsKeptAndReported();
    void onlyChangedUnitsAreStamped();
    void failedImportChangesNothing_data();
    void failedImportChangesNothing();
    void exportHoldsEverySourceRow();
    void languageForFile_data();
    void languageForFile();
    void poEscapes_data();
    void poEscapes();

private:
    // TRANSLATED|TRANSLTEXT of an entry of Form3 in ENG; empty when there is no row.
    QString dataRow(const QString& name);
    // Every row of the tables and the counters, for comparing before and after.
    QStringList everything();

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

namespace {

// The form is fixed to Form3; entries of other forms are written out as braces in the tests. The
// line number matters just where an error has to name it, so it defaults to 1.
ExchangeEntry entry(const QString& name, const QString& source, const QString& translation,
                    bool finished, int line = 1) {
    return {u"Form3"_s, name, source, translation, finished, line};
}

// Takes the entries by value and moves them on, so a caller's list stays intact.
ExchangeCatalogue english(std::vector<ExchangeEntry> entries) {
    return {u"ENG"_s, u"en"_s, std::move(entries)};
}

} // namespace

void tst_TranslationExchange::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    CreateTranslationTables(*session_);
    // Form3 exists in both SORVI and VELMOR with the same btnZapri, so an import or export that
    // ignored the program would touch or show unit 3. PREVOD_DATA starts empty and DT_CHANGE is
    // NULL throughout. The counters stand at 5, 20 and 30, above the ids in use; the tests expect
    // these very numbers as the first ids drawn.
    for (const char* statement :
         {"INSERT INTO PREVOD_JEZIKI VALUES ('SLO', 'Slovenščina')",
          "INSERT INTO PREVOD_JEZIKI VALUES ('ENG', 'English')",
          "INSERT INTO PREVOD_FORME VALUES (1, 'Form3', 'SORVI', NULL)",
          "INSERT INTO PREVOD_FORME VALUES (2, 'Form2', 'SORVI', NULL)",
          "INSERT INTO PREVOD_FORME VALUES (3, 'Form3', 'VELMOR', NULL)",
          "INSERT INTO PREVOD_ORG VALUES (1, 10, 'btnZapri', 'Zapri')",
          "INSERT INTO PREVOD_ORG VALUES (2, 11, 'Title', 'Vzorci')",
          "INSERT INTO PREVOD_ORG VALUES (3, 12, 'btnZapri', 'Zapri')",
          "INSERT INTO S_KLJUCI VALUES ('Prevod_forme', 5, NULL, NULL, '1', 0)",
          "INSERT INTO S_KLJUCI VALUES ('Prevod_org', 20, NULL, NULL, '1', 0)",
          "INSERT INTO S_KLJUCI VALUES ('Prevod_data', 30, NULL, NULL, '1', 0)"})
        run(*session_, QString::fromUtf8(statement));
    session_->Commit();
}

QString tst_TranslationExchange::dataRow(const QString& name) {
    auto row = run(*session_,
                   u"SELECT TRANSLATED, TRANSLTEXT FROM PREVOD_DATA WHERE ID_PREVODA=1 AND "
                   "NAME=:NAME AND KODA_JEZIKA='ENG'"_s,
                   {{u"NAME"_s, name}});
    // A row found gives at least the bar, even with empty fields, so an empty result can mean
    // nothing but a missing row.
    return row->Eof() ? QString() : row->FieldAsString(0) + u'|' + row->FieldAsString(1);
}

QStringList tst_TranslationExchange::everything() {
    QStringList rows;
    // Sorting by id makes two snapshots comparable line by line. The counters belong to them
    // because an id drawn by a failed import would otherwise go unnoticed.
    for (const char* select :
         {"SELECT ID_PREVODA, FORMNAME, PROGRAMNAME, DT_CHANGE FROM PREVOD_FORME ORDER BY 1",
          "SELECT ID_PREVODA, ID_PREVOD_ORG, NAME, ORGTEXT FROM PREVOD_ORG ORDER BY 2",
          "SELECT ID_PREVOD_DATA, NAME, TRANSLTEXT, TRANSLATED, KODA_JEZIKA FROM PREVOD_DATA "
          "ORDER BY 1",
          "SELECT IDKLJUC, STEVEC FROM S_KLJUCI ORDER BY 1"}) {
        for (auto query = run(*session_, QLatin1String(select)); !query->Eof(); query->Next()) {
            QStringList values;
            for (int i = 0; i < query->FieldCount(); ++i)
                values << query->FieldAsString(i);
            rows << values.join(u'|');
        }
    }
    return rows;
}

void tst_TranslationExchange::importRules_data() {
    QTest::addColumn<QString>("existing"); // TRANSLATED|TRANSLTEXT, empty for no row
    QTest::addColumn<ExchangeEntry>("fileEntry");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("finishedKept");
    QTest::addColumn<bool>("stamped");

    // The three kinds of entry a file can bring: finished with a text, unfinished with a text, and
    // unfinished without one.
    const auto translated = entry(u"btnZapri"_s, u"Zapri"_s, u"Close"_s, true);
    const auto fuzzy = entry(u"btnZapri"_s, u"Zapri"_s, u"Shut"_s, false);
    const auto untranslated = entry(u"btnZapri"_s, u"Zapri"_s, QString(), false);
    // Finished entries win over whatever is there: a missing row, a placeholder or another
    // translation all end as Y|Close, and the unit is stamped.
    QTest::newRow("translated, no row") << QString() << translated << "Y|Close" << 0 << true;
    QTest::newRow("translated over a placeholder")
        << "N|Zapri" << translated << "Y|Close" << 0 << true;
    QTest::newRow("translated over another translation")
        << "Y|Exit" << translated << "Y|Close" << 0 << true;
    // Nothing differs, so nothing is written and the unit gets no stamp.
    QTest::newRow("the same translation") << "Y|Close" << translated << "Y|Close" << 0 << false;
    // A new unfinished row keeps the file's own text when it has one, N|Shut. Without one the
    // source text fills in, giving N|Zapri in the next row.
    QTest::newRow("fuzzy, no row") << QString() << fuzzy << "N|Shut" << 0 << true;
    QTest::newRow("untranslated, no row") << QString() << untranslated << "N|Zapri" << 0 << true;
    // An unfinished entry does not undo a finished translation. The row stays Y|Close, the entry
    // is counted in finishedKept, and the unit is not stamped.
    QTest::newRow("fuzzy over a translation") << "Y|Close" << fuzzy << "Y|Close" << 1 << false;
    QTest::newRow("untranslated over a translation")
        << "Y|Close" << untranslated << "Y|Close" << 1 << false;
    // An existing placeholder stays as it is, even though the file offers 'Shut'. finishedKept
    // remains 0, since the row kept was not finished.
    QTest::newRow("fuzzy over a placeholder") << "N|Zapri" << fuzzy << "N|Zapri" << 0 << false;
}

void tst_TranslationExchange::importRules() {
    QFETCH(QString, existing);
    QFETCH(ExchangeEntry, fileEntry);
    QFETCH(QString, expected);
    QFETCH(int, finishedKept);
    QFETCH(bool, stamped);
    if (!existing.isEmpty()) {
        // 'N|Zapri' splits into the state N and the text Zapri. The row's id 7 lies below the
        // counter's 30, so it cannot meet an id drawn later.
        const QStringList parts = existing.split(u'|');
        run(*session_,
            u"INSERT INTO PREVOD_DATA VALUES (1, 10, 7, 'btnZapri', :TEXT, :STATE, 'ENG')"_s,
            {{u"TEXT"_s, parts[1]}, {u"STATE"_s, parts[0]}});
        session_->Commit();
    }
    const ImportReport report = ImportCatalogue(*session_, u"SORVI"_s, english({fileEntry}));
    QCOMPARE(dataRow(u"btnZapri"_s), expected);
    QCOMPARE(report.finishedKept.size(), finishedKept);
    QCOMPARE(report.unitsStamped, stamped ? 1 : 0);
    // init() leaves DT_CHANGE at NULL, so a value here can come from this import alone.
    const bool hasStamp =
        !run(*session_, u"SELECT DT_CHANGE FROM PREVOD_FORME WHERE ID_PREVODA=1"_s)->FieldIsNull(0);
    QCOMPARE(hasStamp, stamped);
    // The import has to end its own transaction; a caller is not left with one to commit.
    QVERIFY(!session_->InTransaction());
}

void tst_TranslationExchange::newUnitsAndSourcesDrawTheirIds() {
    // The two Form9 entries share one new unit, while btnNov joins the existing Form3: one unit
    // created, three sources, two units stamped. lblIme has no translation and so counts as a
    // placeholder, the other two as translations.
    const ImportReport report =
        ImportCatalogue(*session_, u"SORVI"_s,
                        english({{u"Form9"_s, u"Title"_s, u"Nov"_s, u"New"_s, true, 1},
                                 {u"Form9"_s, u"lblIme"_s, u"Ime"_s, QString(), false, 2},
                                 entry(u"btnNov"_s, u"Nov dopis"_s, u"New letter"_s, true, 3)}));
    QCOMPARE(report.unitsCreated, 1);
    QCOMPARE(report.sourcesCreated, 3);
    QCOMPARE(report.translationsInserted, 2);
    QCOMPARE(report.placeholdersInserted, 1);
    QCOMPARE(report.unitsStamped, 2);
    QStringList rows;
    // Ordering by the data id shows the entries in the order they were imported. The first ids
    // equal the counters' starting values, 5, 20 and 30, and the later ones follow without gaps.
    for (auto query =
             run(*session_, u"SELECT f.ID_PREVODA, f.FORMNAME, o.ID_PREVOD_ORG, o.NAME, "
                            "d.ID_PREVOD_DATA, d.TRANSLATED FROM PREVOD_FORME f, PREVOD_ORG o, "
                            "PREVOD_DATA d WHERE f.ID_PREVODA=o.ID_PREVODA AND "
                            "o.ID_PREVOD_ORG=d.ID_PREVOD_ORG ORDER BY d.ID_PREVOD_DATA"_s);
         !query->Eof(); query->Next())
        rows << QStringList{query->FieldAsString(0), query->FieldAsString(1),
                            query->FieldAsString(2), query->FieldAsString(3),
                            query->FieldAsString(4), query->FieldAsString(5)}
                    .join(u' ');
    QCOMPARE(rows, QStringList({"5 Form9 20 Title 30 Y", "5 Form9 21 lblIme 31 N",
                                "1 Form3 22 btnNov 32 Y"}));
    // A catalogue entry names no program; the new unit takes the one passed to the import.
    QCOMPARE(run(*session_, u"SELECT PROGRAMNAME FROM PREVOD_FORME WHERE ID_PREVODA=5"_s)
                 ->FieldAsString(0),
             u"SORVI"_s);
    QStringList counters;
    for (auto query = run(*session_, u"SELECT IDKLJUC, STEVEC FROM S_KLJUCI ORDER BY 1"_s);
         !query->Eof(); query->Next())
        counters << query->FieldAsString(0) + u'=' + query->FieldAsString(1);
    // A counter holds the next free id: three data rows move 30 to 33, one unit 5 to 6, three
    // sources 20 to 23.
    QCOMPARE(counters, QStringList({"Prevod_data=33", "Prevod_forme=6", "Prevod_org=23"}));
    // Asked of the database, not of session_: the importing session would see its own rows even
    // before a commit.
    QCOMPARE(committedRows(*database_, u"PREVOD_DATA"_s), 3);
}

void tst_TranslationExchange::differingSourceIsKeptAndReported() {
    // The file's source 'Zapri okno' disagrees with the recorded 'Zapri'. The recorded text stays
    // and the entry is reported as Form3|btnZapri, yet its translation is imported all the same.
    const ImportReport report = ImportCatalogue(
        *session_, u"SORVI"_s, english({entry(u"btnZapri"_s, u"Zapri okno"_s, u"Close"_s, true)}));
    QCOMPARE(report.sourcesKept, QStringList{u"Form3|btnZapri"_s});
    QCOMPARE(run(*session_, u"SELECT ORGTEXT FROM PREVOD_ORG WHERE ID_PREVOD_ORG=10"_s)
                 ->FieldAsString(0),
             u"Zapri"_s);
    QCOMPARE(dataRow(u"btnZapri"_s), u"Y|Close"_s);
}

void tst_TranslationExchange::onlyChangedUnitsAreStamped() {
    // Form2's entry only makes a placeholder: a change too, after which the copy refreshes.
    ImportCatalogue(*session_, u"SORVI"_s,
                    english({entry(u"btnZapri"_s, u"Zapri"_s, u"Close"_s, true),
                             {u"Form2"_s, u"Title"_s, u"Vzorci"_s, QString(), false, 2}}));
    QStringList stamped;
    for (auto query = run(*session_, u"SELECT ID_PREVODA FROM PREVOD_FORME WHERE DT_CHANGE IS "
                                     "NOT NULL ORDER BY 1"_s);
         !query->Eof(); query->Next())
        stamped << query->FieldAsString(0);
    QCOMPARE(stamped, QStringList({"1", "2"}));
    // Clears the stamps of the first import, so that one found later stems from the second.
    // Committing keeps this update out of the next import's transaction.
    run(*session_, u"UPDATE PREVOD_FORME SET DT_CHANGE=NULL"_s);
    session_->Commit();
    // btnZapri repeats what is stored and changes nothing, while Form2's placeholder becomes a
    // finished translation. Hence unit 2 is the one expected to carry a stamp.
    ImportCatalogue(*session_, u"SORVI"_s,
                    english({entry(u"btnZapri"_s, u"Zapri"_s, u"Close"_s, true),
                             {u"Form2"_s, u"Title"_s, u"Vzorci"_s, u"Templates"_s, true, 2}}));
    QCOMPARE(run(*session_, u"SELECT ID_PREVODA FROM PREVOD_FORME WHERE DT_CHANGE IS NOT NULL"_s)
                 ->FieldAsString(0),
             u"2"_s);
}

void tst_TranslationExchange::failedImportChangesNothing_data() {
    QTest::addColumn<std::vector<ExchangeEntry>>("entries");
    QTest::addColumn<QString>("error"); // the file's error; empty for one of the database
    // 2001 characters are more than ORGTEXT takes, so the error comes from the database during the
    // import, not from a check of the file.
    const QString tooLong(2001, u'x');
    // The failing entry stands last so that there is work to undo by then: a translation for
    // btnZapri, and a new unit Form9 with the ids drawn for it.
    QTest::newRow("a source text too long for ORGTEXT, after good entries")
        << std::vector<ExchangeEntry>{entry(u"btnZapri"_s, u"Zapri"_s, u"Close"_s, true),
                                      {u"Form9"_s, u"Title"_s, u"Nov"_s, u"New"_s, true, 2},
                                      entry(u"lblDolgo"_s, tooLong, QString(), false, 3)}
        << ""; // the database's own words
    QTest::newRow("two entries of one name")
        << std::vector<ExchangeEntry>{entry(u"btnZapri"_s, u"Zapri"_s, u"Close"_s, true, 4),
                                      entry(u"btnZapri"_s, u"Zapri"_s, u"Shut"_s, true, 9)}
        << "the entry Form3|btnZapri is there twice (also at line 4)";
}

void tst_TranslationExchange::failedImportChangesNothing() {
    QFETCH(std::vector<ExchangeEntry>, entries);
    QFETCH(QString, error);
    // Taken after init() has committed, so it shows the state a rolled-back import must return to.
    const QStringList before = everything();
    try {
        ImportCatalogue(*session_, u"SORVI"_s, english(entries));
        QFAIL("the import went through");
    } catch (const EExchangeError& failure) {
        QCOMPARE(failure.reason(), error);
        QCOMPARE(failure.line(), 9);
    } catch (const EOracleError& failure) {
        // The database's wording is not compared; it is enough that the row expected a database
        // error, marked by an empty text.
        QVERIFY2(error.isEmpty(), qPrintable(failure.message()));
    }
    // Checked before the tables are read again: with a transaction still open, the session would
    // be looking at its own pending changes.
    QVERIFY(!session_->InTransaction());
    QCOMPARE(everything(), before);
}

void tst_TranslationExchange::exportHoldsEverySourceRow() {
    // The four data rows cover separate cases: Title finished; lblA a placeholder equal to its
    // source; Label1 unfinished with a text of its own; btnZapri translated in CRO but not in ENG.
    for (const char* statement :
         {"INSERT INTO PREVOD_ORG VALUES (1, 13, 'Title', 'Opomini')",
          "INSERT INTO PREVOD_ORG VALUES (1, 14, 'lblA', 'A')",
          "INSERT INTO PREVOD_ORG VALUES (1, 15, 'Label1', 'Ime')",
          "INSERT INTO PREVOD_DATA VALUES (1, 13, 40, 'Title', 'Reminders', 'Y', 'ENG')",
          "INSERT INTO PREVOD_DATA VALUES (1, 14, 41, 'lblA', 'A', 'N', 'ENG')",
          "INSERT INTO PREVOD_DATA VALUES (1, 15, 42, 'Label1', 'Name?', 'N', 'ENG')",
          "INSERT INTO PREVOD_DATA VALUES (1, 10, 43, 'btnZapri', 'Zatvori', 'Y', 'CRO')"})
        run(*session_, QLatin1String(statement));
    session_->Commit();
    // An empty form name selects all units of the program; naming Form2, as at the end of this
    // test, narrows the export to its one entry.
    const ExchangeCatalogue catalogue = ReadCatalogue(*session_, u"SORVI"_s, QString(), u"ENG"_s);
    QStringList entries;
    for (const ExchangeEntry& e : catalogue.entries)
        entries << u"%1|%2 %3 -> %4 %5"_s.arg(e.formName, e.name, e.source, e.translation,
                                              e.finished ? u"finished"_s : u"unfinished"_s);
    // Units by name, entries by name; the other program's unit and language left out.
    QCOMPARE(
        entries,
        QStringList({"Form2|Title Vzorci ->  unfinished", "Form3|Label1 Ime -> Name? unfinished",
                     "Form3|Title Opomini -> Reminders finished",
                     "Form3|btnZapri Zapri ->  unfinished", "Form3|lblA A ->  unfinished"}));
    QCOMPARE(ReadCatalogue(*session_, u"SORVI"_s, u"Form2"_s, u"ENG"_s).entries.size(), size_t(1));
}

void tst_TranslationExchange::languageForFile_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("expected"); // the code, or the error
    QTest::newRow("Slovenian") << ""
                               << "sl"
                               << "SLO";
    // The country after the language is dropped, whether joined by an underscore or a hyphen:
    // hr_HR gives CRO and en-GB gives ENG.
    QTest::newRow("Croatian with a country") << ""
                                             << "hr_HR"
                                             << "CRO";
    QTest::newRow("English with a country") << ""
                                            << "en-GB"
                                            << "ENG";
    // 'de' needs no special code: in capitals it is itself one of the known ones.
    QTest::newRow("a code of its own") << ""
                                       << "de"
                                       << "DE";
    // A code given by the caller goes before the file's language, here sl, and is accepted in
    // small letters too.
    QTest::newRow("the code given wins") << "eng"
                                         << "sl"
                                         << "ENG";
    QTest::newRow("no language") << ""
                                 << ""
                                 << "the file names no language; give --language CODE";
    QTest::newRow("a language with no code")
        << ""
        << "fr"
        << "the file's language 'fr' maps to no code of PREVOD_JEZIKI (CRO, DE, ENG, SLO); give "
           "--language CODE";
    // An unknown code given is an error even though the file's 'de' would lead to DE; there is no
    // falling back to the file.
    QTest::newRow("an unknown code given")
        << "GER"
        << "de"
        << "the language GER is not one of PREVOD_JEZIKI (CRO, DE, ENG, SLO)";
}

void tst_TranslationExchange::languageForFile() {
    QFETCH(QString, given);
    QFETCH(QString, iso);
    QFETCH(QString, expected);
    // Passed in directly, so the result does not depend on the languages init() inserts. The error
    // messages list the codes in this order.
    const QStringList known{u"CRO"_s, u"DE"_s, u"ENG"_s, u"SLO"_s};
    try {
        // Code and error share one column, so no QFAIL is needed: a code returned where an error
        // was due fails against the error's text, and the reverse.
        QCOMPARE(LanguageForFile(known, given, iso), expected);
    } catch (const EExchangeError& error) {
        QCOMPARE(error.reason(), expected);
    }
}

void tst_TranslationExchange::poEscapes_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("text");
    // The raw string holds the backslashes as they stand in a file, while the right side holds the
    // characters meant. An escaped apostrophe or question mark yields the bare character.
    QTest::newRow("a backslash and a letter") << QByteArray(R"(\"\\\n\t\r\a\b\f\v\'\?)")
                                              << u"\"\\\n\t\r\a\b\f\v'?"_s;
    // \101 is 65, the letter A. \061 is 49, the digit 1, and the 9 after it stays plain text
    // because three digits are already taken. \7 shows that one digit is enough and gives the bell
    // character.
    QTest::newRow("octal, up to three digits") << QByteArray(R"(\101\0619\7)") << u"A19\a"_s;
    // Reading stops after two digits: \x4142 gives A followed by the text 42. C++ would take all
    // four digits as one number.
    QTest::newRow("hexadecimal, up to two digits") << QByteArray(R"(\x41\x4142)") << u"AA42"_s;
    QTest::newRow("control characters") << QByteArray(R"(\001\x7f)") << u"\x01\x7f"_s;
}

void tst_TranslationExchange::poEscapes() {
    QFETCH(QByteArray, written);
    QFETCH(QString, text);
    // A minimal file: the entry with the empty msgid is the header, which carries the character
    // set and language, and the second holds the escapes exactly as written. Its msgctxt joins
    // form and entry name with a bar.
    const QByteArray file = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                            "\"Language: en\\n\"\n\nmsgctxt \"Form3|lblIme\"\nmsgid \"" +
                            written + "\"\nmsgstr \"\"\n";
    const ExchangeCatalogue read = ReadPoFile(file);
    // The header does not count as an entry, so the first one is lblIme.
    QCOMPARE(read.entries.at(0).source, text);
    // Written again, the text reads back the same.
    QCOMPARE(ReadPoFile(WritePoFile(read, u"SORVI"_s)).entries.at(0).source, text);
}

QTEST_GUILESS_MAIN(tst_TranslationExchange)
#include "tst_translationexchange.moc"
