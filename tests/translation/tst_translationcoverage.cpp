/*
 * Checks how ReadCoverage counts finished, placeholder and missing entries per unit and language,
 * given the tables and a list of walked windows. Before each table row init() builds a new
 * database in which Form3 has two source texts, Title translated and btnZapri without a
 * translation. coverage() may add the btnZapri row, then flattens the returned rows into three
 * string lists and compares them with the expected ones.
 */
#include "TestDatabase.h"
#include "TranslationCoverage.h"
#include "TranslationTables.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::vector<WalkedUnit>)

// The coverage of a program's units, with the windows' entries as the walk names them.
class tst_TranslationCoverage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void coverage_data();
    void coverage();

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

void tst_TranslationCoverage::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    CreateTranslationTables(*session_);
    // ENG is the single language, so a unit gives one line in the report. btnZapri is left without
    // a PREVOD_DATA row on purpose: the table's first column decides whether it gets one.
    for (const char* statement :
         {"INSERT INTO PREVOD_JEZIKI VALUES ('ENG', 'English')",
          "INSERT INTO PREVOD_FORME VALUES (1, 'Form3', 'SORVI', NULL)",
          "INSERT INTO PREVOD_ORG VALUES (1, 1, 'Title', 'Opomini')",
          "INSERT INTO PREVOD_ORG VALUES (1, 2, 'btnZapri', 'Zapri')",
          "INSERT INTO PREVOD_DATA VALUES (1, 1, 1, 'Title', 'Reminders', 'Y', 'ENG')"})
        run(*session_, QString::fromUtf8(statement));
    session_->Commit();
}

void tst_TranslationCoverage::coverage_data() {
    QTest::addColumn<QString>("row"); // the btnZapri row in ENG: Y or N with its text; none
    QTest::addColumn<std::vector<WalkedUnit>>("walked");
    QTest::addColumn<QStringList>("report"); // unit language entries/finished/placeholders/missing
    QTest::addColumn<QStringList>("unfinished");
    QTest::addColumn<QStringList>("changed");
    // 2/1/0/1 reads as two entries, Title finished, no placeholder, and btnZapri missing. With
    // nothing walked, the recorded source texts alone make up the count.
    QTest::newRow("the tables alone")
        << "" << std::vector<WalkedUnit>{} << QStringList{u"Form3 ENG 2/1/0/1"_s}
        << QStringList{u"btnZapri missing"_s} << QStringList();
    QTest::newRow("all finished, the window as recorded")
        << "Y Close"
        << std::vector<WalkedUnit>{{u"Form3"_s,
                                    {{u"Title"_s, u"Opomini"_s}, {u"btnZapri"_s, u"Zapri"_s}}}}
        << QStringList{u"Form3 ENG 2/2/0/0"_s} << QStringList() << QStringList();
    // Entries are the union of both sides: Title, btnZapri from the tables though the window lacks
    // it, and btnNov from the window though it has no source row. That gives three.
    QTest::newRow("a component never recorded is missing")
        << "N Zapri"
        << std::vector<WalkedUnit>{{u"Form3"_s,
                                    {{u"Title"_s, u"Opomini"_s}, {u"btnNov"_s, u"Nov"_s}}}}
        << QStringList{u"Form3 ENG 3/1/1/1"_s}
        << QStringList{u"btnNov missing"_s, u"btnZapri placeholder"_s} << QStringList();
    // The window says 'Zapri okno' where the table has 'Zapri'. The entry still counts as finished
    // and is named in the changed list instead.
    QTest::newRow("a changed caption keeps its old translation")
        << "Y Close"
        << std::vector<WalkedUnit>{{u"Form3"_s,
                                    {{u"Title"_s, u"Opomini"_s}, {u"btnZapri"_s, u"Zapri okno"_s}}}}
        << QStringList{u"Form3 ENG 2/2/0/0"_s} << QStringList() << QStringList{u"btnZapri"_s};
    // Form2 is counted from the walk alone, and lblPrazen, which has no text, is left out: one
    // entry, not two. Form3 is reported although it was not walked.
    QTest::newRow("a window without a unit")
        << "Y Close"
        << std::vector<WalkedUnit>{{u"Form2"_s,
                                    {{u"Title"_s, u"Vzorci"_s}, {u"lblPrazen"_s, QString()}}}}
        << QStringList{u"Form2 ENG 1/0/0/1"_s, u"Form3 ENG 2/2/0/0"_s}
        << QStringList{u"Title missing"_s} << QStringList();
    // The blank after Y matters: it splits into the state Y and an empty text. Such a row counts
    // among the placeholders, 2/1/1/0, but is listed with a state of its own.
    QTest::newRow("a finished row without a text")
        << "Y " << std::vector<WalkedUnit>{} << QStringList{u"Form3 ENG 2/1/1/0"_s}
        << QStringList{u"btnZapri empty translation"_s} << QStringList();
}

void tst_TranslationCoverage::coverage() {
    QFETCH(QString, row);
    QFETCH(std::vector<WalkedUnit>, walked);
    QFETCH(QStringList, report);
    QFETCH(QStringList, unfinished);
    QFETCH(QStringList, changed);
    if (!row.isEmpty()) {
        // The first blank separates state and text, so a text may hold blanks itself. The
        // parameters are matched by name; their order here differs from that in the statement.
        run(*session_,
            u"INSERT INTO PREVOD_DATA VALUES (1, 2, 2, 'btnZapri', :TEXT, :STATE, 'ENG')"_s,
            {{u"STATE"_s, row.section(u' ', 0, 0)}, {u"TEXT"_s, row.section(u' ', 1)}});
        session_->Commit();
    }
    QStringList got, gotUnfinished, gotChanged;
    for (const CoverageRow& r : ReadCoverage(*session_, u"SORVI"_s, {}, walked)) {
        got << u"%1 %2 %3/%4/%5/%6"_s.arg(r.unit, r.language)
                   .arg(r.entries)
                   .arg(r.finished)
                   .arg(r.placeholders)
                   .arg(r.missing);
        // The lists of all units run together, so the expected names carry no unit.
        for (const auto& [name, state] : r.unfinished)
            gotUnfinished << name + u' ' + state;
        gotChanged << r.changed;
    }
    QCOMPARE(got, report);
    QCOMPARE(gotUnfinished, unfinished);
    QCOMPARE(gotChanged, changed);
}

QTEST_GUILESS_MAIN(tst_TranslationCoverage)
#include "tst_translationcoverage.moc"
