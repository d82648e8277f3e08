/*
 * Checks the SQL scripts written by TranslationScript and AppendScriptLines, comparing whole files
 * byte for byte. A typical test inserts rows through a session, commits them, lets the generator
 * append to a file in the test database's folder and reads that file back with script(). The
 * program folder, TMPDIR and the default locale are process-wide, so init sets them before each
 * test or data row and cleanup undoes them. The failure tests catch EScriptError into a string
 * declared outside the try block, so a missing exception leaves it empty and fails the comparison.
 */
#include "ProgramFolder.h"
#include "TestDatabase.h"
#include "TranslationScript.h"
#include "TranslationTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

// Scripts of the translation tables, written from real rows and read back byte for byte.
class tst_TranslationScript : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyTablesGiveTheirTwoEmptyLinesOnly();
    void allFormsInBlockOrder();
    void textLiterals_data();
    void textLiterals();
    void numberAndDateLiterals_data();
    void numberAndDateLiterals();
    void generatingTwiceLeavesEveryRowTwice();
    void currentFormWithAProgramNameInMixedCase_data();
    void currentFormWithAProgramNameInMixedCase();
    void currentFormWithoutARecordAppendsNothing();
    void scriptPaths_data();
    void scriptPaths();
    void unusableNameGoesToThePrivateFallback();
    void fallbackNeverFollowsALink();
    void unwritableFileNamesIt();

private:
    QByteArray script() const;
    QString path() const { return database_->folder() + u"/Translations.sql"_s; }

    // Declared before session_, so that implicit destruction also ends the session first, in the
    // same order as cleanup.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    QString temporary_;
};

void tst_TranslationScript::init() {
    // Script literals need a decimal point whatever the locale. Under this default a locale-aware
    // conversion of 2.5 would give 2,5000, and its comma would split one value into two inside the
    // values list.
    QLocale::setDefault(QLocale(QLocale::Slovenian, QLocale::Slovenia)); // a decimal comma
    database_ = std::make_unique<TestDatabase>();
    const QString program = database_->folder() + u"/program"_s;
    QVERIFY(QDir().mkpath(program));
    SetProgramFolder(program);
    temporary_ = database_->folder() + u"/temp"_s;
    QVERIFY(QDir().mkpath(temporary_));
    // On Unix QDir::tempPath() follows TMPDIR, so the fallback script lands in this test's own
    // folder and cannot mix with files left by other runs.
    qputenv("TMPDIR", temporary_.toUtf8());
    session_ = database_->connect();
    CreateTranslationTables(*session_);
    session_->Commit();
}

void tst_TranslationScript::cleanup() {
    SetProgramFolder({});
    qunsetenv("TMPDIR");
    QLocale::setDefault(QLocale::c());
    session_.reset();
    database_.reset();
}

QByteArray tst_TranslationScript::script() const {
    QFile file(path());
    // The marker holds no line end, so a file that was never created cannot be mistaken for an
    // empty one or for a script of empty blocks.
    if (!file.open(QIODevice::ReadOnly))
        return "(no file)";
    return file.readAll();
}

void tst_TranslationScript::emptyTablesGiveTheirTwoEmptyLinesOnly() {
    TranslationScript generator(*session_);
    const QList<ScriptTableRows> written = generator.WriteAllForms(path());
    // Two empty lines close the block of a table even when it has no rows, so three tables give 3
    // x 2 = 6 line ends.
    QCOMPARE(script(), QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n"));
    QCOMPARE(written.size(), 3);
    for (const ScriptTableRows& table : written)
        QCOMPARE(table.rows, 0);
}

void tst_TranslationScript::allFormsInBlockOrder() {
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (1, 'TForm2', 'SORVI', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (7, 'Form3', 'VELMOR', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (1, 11, 'btnZapri', 'Zapri')"_s);
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (1, 11, 21, 'btnZapri', 'Close', 'Y', 'EN')"_s);
    session_->Commit();
    TranslationScript generator(*session_);
    const QList<ScriptTableRows> written = generator.WriteAllForms(path());
    // A statement ends with one line end and the block adds two empty lines, hence three line ends
    // before the next table starts. Numbers stand bare, texts are quoted and the missing DT_CHANGE
    // is written as NULL.
    QCOMPARE(script(),
             QByteArray("Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME,DT_CHANGE) "
                        "values (1,'TForm2','SORVI',NULL);\r\n"
                        "Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME,DT_CHANGE) "
                        "values (7,'Form3','VELMOR',NULL);\r\n\r\n\r\n"
                        "Insert into prevod_org (ID_PREVODA,ID_PREVOD_ORG,NAME,ORGTEXT) "
                        "values (1,11,'btnZapri','Zapri');\r\n\r\n\r\n"
                        "Insert into prevod_data (ID_PREVODA,ID_PREVOD_ORG,ID_PREVOD_DATA,NAME,"
                        "TRANSLTEXT,TRANSLATED,KODA_JEZIKA) "
                        "values (1,11,21,'btnZapri','Close','Y','EN');\r\n\r\n\r\n"));
    QCOMPARE(written.size(), 3);
    QCOMPARE(written[0].table, u"prevod_forme"_s);
    QCOMPARE(written[0].rows, 2);
    QCOMPARE(written[1].table, u"prevod_org"_s);
    QCOMPARE(written[1].rows, 1);
    QCOMPARE(written[2].table, u"prevod_data"_s);
    QCOMPARE(written[2].rows, 1);
    QCOMPARE(generator.WrittenPath(), path());
}

void tst_TranslationScript::textLiterals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");
    QTest::newRow("apostrophe") << u"l'eau"_s << u"'l''eau'"_s;
    QTest::newRow("double quote stays") << u"say \"yes\""_s << u"'say \"yes\"'"_s;
    // Whitespace is cut at both ends of a text only: the tab and the line end around Zapri go,
    // while the line break between Prva and Druga is part of the text and stays.
    QTest::newRow("blanks around go") << u"  Zapri  "_s << u"'Zapri'"_s;
    QTest::newRow("tabs and line ends around go") << u"\tZapri\r\n"_s << u"'Zapri'"_s;
    QTest::newRow("inner line break stays") << u"Prva\r\nDruga"_s << u"'Prva\r\nDruga'"_s;
    // The second line of this text looks like an SQL comment but lies inside a literal, so leaving
    // it out would change the stored text.
    QTest::newRow("comment-like line stays") << u"a\n-- b"_s << u"'a\n-- b'"_s;
    QTest::newRow("central european letters") << u"čšž ČŠŽ"_s << u"'čšž ČŠŽ'"_s;
    QTest::newRow("null") << QString() << u"NULL"_s;
}

void tst_TranslationScript::textLiterals() {
    QFETCH(QString, text);
    QFETCH(QString, literal);
    // The text is bound as a parameter and reaches the table unescaped, so a doubled apostrophe in
    // the script can come from the generator alone. A null QString becomes a null QVariant, so
    // that the column holds NULL.
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (1, 11, 'btnZapri', :T)"_s,
        {{u"T"_s, text.isNull() ? QVariant() : QVariant(text)}});
    session_->Commit();
    TranslationScript generator(*session_);
    // The select decides which columns the insert names, here ORGTEXT alone. The result is the
    // number of rows written.
    QCOMPARE(generator.GenerateSql(path(), u"prevod_org"_s, u"Select ORGTEXT from prevod_org"_s),
             1);
    QCOMPARE(QString::fromUtf8(script()),
             "Insert into prevod_org (ORGTEXT) values ("_L1 + literal + ");\r\n\r\n\r\n"_L1);
}

void tst_TranslationScript::numberAndDateLiterals_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("literal");
    // Values of the floating column get exactly four decimals: 12 becomes 12.0000 and 2.71828 is
    // rounded to 2.7183.
    QTest::newRow("whole number in a floating column") << u"AMOUNT"_s << u"12"_s << u"12.0000"_s;
    QTest::newRow("half") << u"AMOUNT"_s << u"2.5"_s << u"2.5000"_s;
    QTest::newRow("rounded") << u"AMOUNT"_s << u"2.71828"_s << u"2.7183"_s;
    QTest::newRow("below one keeps its zero") << u"AMOUNT"_s << u"0.25"_s << u"0.2500"_s;
    QTest::newRow("negative") << u"AMOUNT"_s << u"-1234.5"_s << u"-1234.5000"_s;
    // The value fits the five decimals of AMOUNT, so it is stored as non-zero and turns into zero
    // only when rounded to four. The minus sign has to go with it, or the literal would read
    // -0.0000.
    QTest::newRow("rounds to zero without a sign") << u"AMOUNT"_s << u"-0.00001"_s << u"0.0000"_s;
    QTest::newRow("integer") << u"COUNTER"_s << u"42"_s << u"42"_s;
    // The date goes in with the day first and comes out with the month first. Day 15 cannot be a
    // month, so swapped fields would show at once.
    QTest::newRow("date and time")
        << u"STAMP"_s << u"TO_DATE('15.03.2004 14:05:09','dd.mm.yyyy hh24:mi:ss')"_s
        << u"TO_DATE('03/15/2004 14:05:09','mm/dd/yyyy hh24:mi:ss')"_s;
    QTest::newRow("date without a time")
        << u"STAMP"_s << u"TO_DATE('01.12.1999','dd.mm.yyyy')"_s
        << u"TO_DATE('12/01/1999 00:00:00','mm/dd/yyyy hh24:mi:ss')"_s;
    QTest::newRow("null number") << u"AMOUNT"_s << u"NULL"_s << u"NULL"_s;
    QTest::newRow("null date") << u"STAMP"_s << u"NULL"_s << u"NULL"_s;
}

void tst_TranslationScript::numberAndDateLiterals() {
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, literal);
    run(*session_, u"CREATE TABLE VALUES_T (COUNTER INTEGER, AMOUNT NUMBER(12,5), STAMP DATE)"_s);
    // The value is pasted in as an SQL expression, which lets one data column carry numbers,
    // TO_DATE calls and NULL. The two columns not named stay NULL and are not selected later.
    run(*session_, "INSERT INTO VALUES_T ("_L1 + column + ") VALUES ("_L1 + value + u')');
    session_->Commit();
    TranslationScript generator(*session_);
    generator.GenerateSql(path(), u"values_t"_s, "Select "_L1 + column + " from values_t"_L1);
    QCOMPARE(QString::fromUtf8(script()), "Insert into values_t ("_L1 + column + ") values ("_L1 +
                                              literal + ");\r\n\r\n\r\n"_L1);
}

void tst_TranslationScript::generatingTwiceLeavesEveryRowTwice() {
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (1, 'TForm2', 'SORVI', NULL)"_s);
    session_->Commit();
    TranslationScript generator(*session_);
    generator.WriteAllForms(path());
    const QByteArray once = script();
    generator.WriteAllForms(path());
    // The generator appends to an existing script and never replaces it, so the second run adds
    // the same bytes after the first.
    QCOMPARE(script(), once + once);
    QCOMPARE(once.count("Insert into prevod_forme"), 1);
}

void tst_TranslationScript::currentFormWithAProgramNameInMixedCase_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("form");
    QTest::newRow("as stored") << u"Sorvi"_s << u"TForm3"_s;
    QTest::newRow("upper case") << u"SORVI"_s << u"TFORM3"_s;
    QTest::newRow("lower case with trailing blanks") << u"sorvi  "_s << u"tform3 "_s;
}

void tst_TranslationScript::currentFormWithAProgramNameInMixedCase() {
    QFETCH(QString, program);
    QFETCH(QString, form);
    // Both units belong to the same program, so the form name has to pick unit 2. Any row of unit
    // 1, such as btnZapri, would show as an extra statement in the script.
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (1, 'TForm2', 'Sorvi', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (2, 'TForm3', 'Sorvi', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (1, 11, 'btnZapri', 'Zapri')"_s);
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (2, 12, 'btnIzpis', 'Izpis')"_s);
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (2, 12, 22, 'btnIzpis', 'Print', 'Y', 'EN')"_s);
    session_->Commit();
    TranslationScript generator(*session_);
    const QList<ScriptTableRows> written = generator.WriteForm(path(), program, form);
    // Case and trailing blanks of the arguments are ignored in the search, but the script carries
    // the spelling stored in the table: a request for "tform3 " still writes 'TForm3'.
    QCOMPARE(script(),
             QByteArray("Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME,DT_CHANGE) "
                        "values (2,'TForm3','Sorvi',NULL);\r\n\r\n\r\n"
                        "Insert into prevod_org (ID_PREVODA,ID_PREVOD_ORG,NAME,ORGTEXT) "
                        "values (2,12,'btnIzpis','Izpis');\r\n\r\n\r\n"
                        "Insert into prevod_data (ID_PREVODA,ID_PREVOD_ORG,ID_PREVOD_DATA,NAME,"
                        "TRANSLTEXT,TRANSLATED,KODA_JEZIKA) "
                        "values (2,12,22,'btnIzpis','Print','Y','EN');\r\n\r\n\r\n"));
    QCOMPARE(written.size(), 3);
}

void tst_TranslationScript::currentFormWithoutARecordAppendsNothing() {
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (1, 'TForm2', 'SORVI', NULL)"_s);
    session_->Commit();
    TranslationScript generator(*session_);
    QString message;
    try {
        generator.WriteForm(path(), u"SORVI"_s, u"TForm9"_s);
    } catch (const EScriptError& error) {
        message = error.message();
    }
    QCOMPARE(message, u"The form \"TForm9\" of the program \"SORVI\" has no translation record; "
                      "nothing was written."_s);
    // Not even the empty lines of an empty block are written: the missing record is noticed before
    // the file is created.
    QVERIFY(!QFile::exists(path()));
}

void tst_TranslationScript::scriptPaths_data() {
    // Qt Test runs this function before init has set the program folder, so the second column
    // holds only the part below that folder. An empty second column means that the name must come
    // back unchanged.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inProgramFolder");
    QTest::newRow("the initial name") << u"Translations.sql"_s << u"Translations.sql"_s;
    QTest::newRow("a relative name") << u"out/forms.sql"_s << u"out/forms.sql"_s;
    QTest::newRow("an absolute name") << u"/var/tmp/forms.sql"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_TranslationScript::scriptPaths() {
    QFETCH(QString, name);
    QFETCH(QString, inProgramFolder);
    const QString expected =
        inProgramFolder.isEmpty() ? name : ProgramFolder() + u'/' + inProgramFolder;
    QCOMPARE(ScriptPath(name), expected);
}

void tst_TranslationScript::unusableNameGoesToThePrivateFallback() {
    const QString fallback = temporary_ + u"/VelmorTemp.log"_s;
    QCOMPARE(FallbackScriptPath(), fallback);
    // An empty name selects the fallback file, and the returned path tells the caller where the
    // lines really went.
    QCOMPARE(AppendScriptLines(QString(), {u"Insert into x (A) values (1);"_s}), fallback);
    QFile file(fallback);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Insert into x (A) values (1);\r\n\r\n"));
    file.close();
    AppendScriptLines(QString(), {});
    AppendScriptLines(QString(), {u"a"_s, QString(), u"b"_s});
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every call ends with one empty line. The call without lines therefore adds a single line
    // end, and the null string in the last call gives the empty line between a and b.
    QCOMPARE(file.readAll(),
             QByteArray("Insert into x (A) values (1);\r\n\r\n\r\na\r\n\r\nb\r\n\r\n"));
    // The fallback lies in a temporary folder that other accounts may share, so group and others
    // get neither read nor write access.
    QCOMPARE(file.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
}

void tst_TranslationScript::fallbackNeverFollowsALink() {
    const QString elsewhere = database_->folder() + u"/elsewhere.txt"_s;
    // The link points to a file that does not exist yet. An ordinary open for writing would follow
    // it and create that file, which the last check of this test would notice.
    QVERIFY(QFile::link(elsewhere, temporary_ + u"/VelmorTemp.log"_s));
    QString message;
    try {
        AppendScriptLines(QString(), {u"x"_s});
    } catch (const EScriptError& error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith("Cannot write "_L1 + temporary_ + "/VelmorTemp.log: "_L1),
             qPrintable(message));
    QVERIFY(!QFile::exists(elsewhere));
}

void tst_TranslationScript::unwritableFileNamesIt() {
    const QString missing = database_->folder() + u"/no such folder/Translations.sql"_s;
    TranslationScript generator(*session_);
    QString message;
    try {
        generator.WriteAllForms(missing);
    } catch (const EScriptError& error) {
        message = error.message();
    }
    // The folder is not created on demand; the error names the full path and the reason given by
    // the system.
    QCOMPARE(message, "Cannot write "_L1 + missing + ": No such file or directory"_L1);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here as well.
QTEST_GUILESS_MAIN(tst_TranslationScript)
#include "tst_translationscript.moc"
