/*
 * Splits translation scripts into statements and runs them on a real database. Each test starts
 * with new translation tables and a small table X, all committed. ScriptStatements() turns script
 * bytes into statements, each a list of lines, and RunScript() executes them on the test's
 * session, counts successes and failures and logs the failures. Results are mostly read through a
 * second connection, which sees only committed rows. The last test follows an import with
 * RaiseTranslationCounters() and draws a key from the raised counter.
 */
#include "KeyCounter.h"
#include "ProgramFolder.h"
#include "TestDatabase.h"
#include "TranslationImport.h"
#include "TranslationTables.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

using Statements = QList<QStringList>;

// Translation scripts: how their lines become statements, and running them on a real database.
class tst_TranslationImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scriptStatements_data();
    void scriptStatements();
    void textValuesSurviveWhole_data();
    void textValuesSurviveWhole();
    void failingStatementsAreLoggedAndSkipped();
    void failingStatementKeepsTheHostsWork();
    void unreadableScripts_data();
    void unreadableScripts();
    void countersMovePastImportedIds_data();
    void countersMovePastImportedIds();

private:
    QString path(const QString& name) const { return database_->folder() + u'/' + name; }
    QByteArray logOf(const QString& name) const;

    // Declared before session_, so that the session is destroyed first even where cleanup() has
    // not run.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

namespace {

Statements statementsOf(const QByteArray& script) {
    Statements statements;
    for (const ScriptStatement& statement : ScriptStatements(script))
        statements << statement;
    return statements;
}

// Windows-1250 writes č as the single byte 0xE8, where UTF-8 uses 0xC4 0x8D. The rows rely on that
// difference to show how a script's bytes are decoded.
QByteArray windows1250(const QString& text) {
    QStringEncoder encoder("windows-1250");
    return encoder(text);
}

} // namespace

void tst_TranslationImport::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    CreateTranslationTables(*session_);
    run(*session_, u"CREATE TABLE X (N INTEGER, T VARCHAR2(200))"_s);
    // Second connections see X and the translation tables only after this commit, and a later
    // rollback cannot remove them.
    session_->Commit();
    SetProgramFolder(database_->folder());
}

// The session closes before the database it is connected to goes away.
void tst_TranslationImport::cleanup() {
    SetProgramFolder({});
    session_.reset();
    database_.reset();
}

// A missing log reads as empty, the same as one without entries.
QByteArray tst_TranslationImport::logOf(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The expected lines carry no LF and no closing semicolon. Inside a text literal everything else
// is kept, even a CR at the end of a line; outside one, comment lines and blank lines between
// statements disappear.
void tst_TranslationImport::scriptStatements_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<Statements>("statements");
    // A line of only ; ends the statement without adding a line to it.
    QTest::newRow("two lines and a line of only ;")
        << QByteArray("insert into x\r\nvalues (1)\r\n;\r\n")
        << Statements{{u"insert into x"_s, u"values (1)"_s}};
    QTest::newRow("last line without ;")
        << QByteArray("insert into x values (1);\r\ninsert into x values (2)")
        << Statements{{u"insert into x values (1)"_s}, {u"insert into x values (2)"_s}};
    // The apostrophe in "it's" must not open a literal, or the second insert would be taken for
    // text.
    QTest::newRow("comments and blank lines between statements")
        << QByteArray("-- prevod_forme\r\n\r\n  insert into x values (1);  \r\n\r\n\r\n"
                      "   -- it's a comment; with a quote\r\ninsert into x values (2);\r\n")
        << Statements{{u"insert into x values (1)"_s}, {u"insert into x values (2)"_s}};
    QTest::newRow("LF line ends") << QByteArray("insert into x\nvalues (1);\ninsert into x\n")
                                  << Statements{{u"insert into x"_s, u"values (1)"_s},
                                                {u"insert into x"_s}};
    QTest::newRow("an unfinished statement before a last comment line")
        << QByteArray("insert into x\nvalues (1)\n-- end\n\n")
        << Statements{{u"insert into x"_s, u"values (1)"_s}};
    QTest::newRow("Windows-1250") << windows1250(u"insert into x values (1, 'čšž ČŠŽ');\r\n"_s)
                                  << Statements{{u"insert into x values (1, 'čšž ČŠŽ')"_s}};
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBFinsert into x values (1, '\xC4\x8D');\r\n")
        << Statements{{u"insert into x values (1, 'č')"_s}};
    // The encoding cannot be chosen once for the whole script: 0xC4 0x8D in the first line and
    // 0xE8 in the second both have to become č.
    QTest::newRow("one Windows-1250 line among UTF-8 ones")
        << QByteArray("insert into x values (1, '\xC4\x8D');\r\n") +
               windows1250(u"insert into x values (2, 'č');\r\n"_s)
        << Statements{{u"insert into x values (1, 'č')"_s}, {u"insert into x values (2, 'č')"_s}};
    QTest::newRow("doubled quotes and ; inside a one-line literal")
        << QByteArray("insert into x values (1, 'l''eau; ''x''');\r\n")
        << Statements{{u"insert into x values (1, 'l''eau; ''x''')"_s}};
    // The line break splits the value into two lines, the first still ending in its blanks and CR.
    // Joining them with a plain LF therefore gives back the original CR LF.
    QTest::newRow("a line break in a literal, CR LF kept")
        << QByteArray("insert into x values (1, 'a  \r\n  b');\r\n")
        << Statements{{u"insert into x values (1, 'a  \r"_s, u"  b')"_s}};
    // While a literal is open, "-- second" is no comment, the empty line counts as a line and
    // "third;" ends nothing. The first statement has five lines and closes only at the semicolon
    // after the quote.
    QTest::newRow("literal lines that look like comments, blanks and ends")
        << QByteArray("insert into x values (1, 'first\n-- second\n\nthird;\n   ');\n"
                      "insert into x values (2, 'x');\n")
        << Statements{{u"insert into x values (1, 'first"_s, u"-- second"_s, QString(), u"third;"_s,
                       u"   ')"_s},
                      {u"insert into x values (2, 'x')"_s}};
    // The comment stays in the statement's line, but its apostrophe opens no literal; otherwise
    // the ; below it would be swallowed and both inserts would become one statement.
    QTest::newRow("a quote in a comment after a statement")
        << QByteArray("insert into x values (1) -- Don't\r\n;\r\ninsert into x values (2);\r\n")
        << Statements{{u"insert into x values (1) -- Don't"_s}, {u"insert into x values (2)"_s}};
    // An apostrophe between double quotes belongs to the name and opens no literal either.
    QTest::newRow("a quote in a quoted name")
        << QByteArray("insert into \"x'\" values (1);\r\ninsert into x values (2);\r\n")
        << Statements{{u"insert into \"x'\" values (1)"_s}, {u"insert into x values (2)"_s}};
    // The script's end closes the statement even inside a literal, and its lines are handed on as
    // they are.
    QTest::newRow("a literal still open at the end")
        << QByteArray("insert into x values (1, 'a\r\nb")
        << Statements{{u"insert into x values (1, 'a\r"_s, u"b"_s}};
    QTest::newRow("empty script") << QByteArray() << Statements{};
    QTest::newRow("only comments") << QByteArray("-- a\r\n\r\n--b") << Statements{};
}

void tst_TranslationImport::scriptStatements() {
    QFETCH(QByteArray, script);
    QFETCH(Statements, statements);
    QCOMPARE(statementsOf(script), statements);
}

// Each script inserts one value in X, and the stored text must match it character for character,
// line breaks and outer blanks included. Only doubled apostrophes change: l''eau is stored as
// l'eau.
void tst_TranslationImport::textValuesSurviveWhole_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("stored");
    QTest::newRow("CR LF in a value")
        << QByteArray("insert into x values (1, 'Prvi\r\nDrugi');\r\n") << u"Prvi\r\nDrugi"_s;
    QTest::newRow("LF in a CR LF script")
        << QByteArray("insert into x values (1, 'Prvi\nDrugi');\r\n") << u"Prvi\nDrugi"_s;
    QTest::newRow("a line beginning with --")
        << QByteArray("insert into x values (1, 'Prvi\r\n-- Drugi');\r\n") << u"Prvi\r\n-- Drugi"_s;
    QTest::newRow("a line ending in ; and blanks kept")
        << QByteArray("insert into x values (1, 'Prvi;\r\n  Drugi  \r\n\r\n');\r\n")
        << u"Prvi;\r\n  Drugi  \r\n\r\n"_s;
    QTest::newRow("apostrophes and čšž")
        << QByteArray("insert into x values (1, 'l''eau \xC4\x8D\xC5\xA1\xC5\xBE');\r\n")
        << u"l'eau čšž"_s;
}

void tst_TranslationImport::textValuesSurviveWhole() {
    QFETCH(QByteArray, script);
    QFETCH(QString, stored);
    const ScriptRun result = RunScript(*session_, ScriptStatements(script), path(u"s.sql.log"_s));
    QCOMPARE(result.run, 1);
    QCOMPARE(result.failed, 0);
    // The test itself never commits, so a new connection finds the row only because RunScript()
    // did.
    QCOMPARE(run(*database_->connect(), u"SELECT T FROM X"_s)->FieldAsString(0), stored);
}

// The second of three statements fails and the third still runs, which gives 2 run, 1 failed and 2
// committed rows.
void tst_TranslationImport::failingStatementsAreLoggedAndSkipped() {
    const QByteArray script = "insert into x values (1, 'a');\r\n"
                              "insert into nowhere\r\nvalues (2);\r\n"
                              "insert into x values (3, 'c');\r\n";
    const ScriptRun result =
        RunScript(*session_, ScriptStatements(script), path(u"Translations.sql.log"_s));
    QCOMPARE(result.run, 2);
    QCOMPARE(result.failed, 1);
    QCOMPARE(committedRows(*database_, u"X"_s), 2);
    // The statement's lines, the message (PostgreSQL's has several lines) and an empty line.
    const QByteArray log = logOf(u"Translations.sql.log"_s);
    QVERIFY2(log.startsWith("insert into nowhere\nvalues (2)\n"), log.constData());
    // Exactly one empty line closes an entry, however many lines the database's message has.
    QVERIFY2(log.endsWith("\n\n") && !log.endsWith("\n\n\n"), log.constData());
    // Databases word the error differently: the table name stands in double quotes or follows
    // "table: ". Case is ignored because a database may change the case of names.
    QVERIFY2(log.toLower().contains("nowhere\"") || log.toLower().contains("table: nowhere"),
             log.constData());
    // A second run appends.
    (void)RunScript(*session_, ScriptStatements(script), path(u"Translations.sql.log"_s));
    // Holds only as long as an entry contains nothing that differs between runs, such as a time.
    QCOMPARE(logOf(u"Translations.sql.log"_s), log + log);
}

// The host program may have uncommitted work in the same session when a script runs. A failing
// statement must undo only itself: PostgreSQL, for one, refuses further statements in a
// transaction after an error until it is rolled back, and a full rollback would lose the host's
// row. After the second run the host's row and the imported one are both committed, hence 2.
void tst_TranslationImport::failingStatementKeepsTheHostsWork() {
    run(*session_, u"INSERT INTO X VALUES (100, 'host')"_s);
    const ScriptRun result =
        RunScript(*session_, ScriptStatements("insert into nowhere values (1, 'a');\r\n"),
                  path(u"s.sql.log"_s));
    QCOMPARE(result.failed, 1);
    QCOMPARE(run(*session_, u"SELECT T FROM X WHERE N=100"_s)->FieldAsString(0), u"host"_s);
    (void)RunScript(*session_, ScriptStatements("insert into x values (1, 'a');\r\n"),
                    path(u"s.sql.log"_s));
    QCOMPARE(committedRows(*database_, u"X"_s), 2);
}

// The error column is only the start of the message, since the text after the last colon in the
// folder row is not fixed.
void tst_TranslationImport::unreadableScripts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("a folder") << "folder.sql"
                              << "Cannot read the translation script %1: ";
    QTest::newRow("UTF-16") << "utf16.sql"
                            << "The translation script %1 is not a text file in UTF-8 or "
                               "Windows-1250 (it holds NUL bytes, as a UTF-16 file does).";
}

// A directory with a script's name exists but cannot be read as a file. In UTF-16LE each ASCII
// character is followed by a NUL byte, which is what gives the second file away. In both cases the
// statement list must stay empty.
void tst_TranslationImport::unreadableScripts() {
    QFETCH(QString, name);
    QFETCH(QString, error);
    QVERIFY(QDir(database_->folder()).mkdir(u"folder.sql"_s));
    QFile utf16(path(u"utf16.sql"_s));
    QVERIFY(utf16.open(QIODevice::WriteOnly));
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    utf16.write(encoder(u"insert into x values (1, 'a');\r\n"_s));
    // Closing writes the buffered bytes to disk before ReadScript() opens the file.
    utf16.close();
    std::vector<ScriptStatement> statements;
    QString message;
    QVERIFY(!ReadScript(path(name), statements, message));
    QVERIFY2(message.startsWith(error.arg(path(name))), qPrintable(message));
    QVERIFY(statements.empty());
}

// The import brings the ids 57, 12 and 7, and a counter holds the next unused number, so the
// lowest valid values are 58, 13 and 8. A counter already there or higher is left alone, as
// Prevod_data=8 shows in the second row. PREVOD_ORG in that row must be found despite its case and
// keep its spelling, not gain a second row.
void tst_TranslationImport::countersMovePastImportedIds_data() {
    QTest::addColumn<QString>("counters"); // IDKLJUC=STEVEC,...
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing counters are created") << ""
                                                  << "Prevod_data=8 Prevod_forme=58 Prevod_org=13";
    QTest::newRow("lower counters are raised") << "Prevod_forme=3,PREVOD_ORG=1,Prevod_data=8"
                                               << "Prevod_data=8 Prevod_forme=58 PREVOD_ORG=13";
    QTest::newRow("higher counters stay") << "Prevod_forme=500,Prevod_org=600,Prevod_data=700"
                                          << "Prevod_data=700 Prevod_forme=500 Prevod_org=600";
}

void tst_TranslationImport::countersMovePastImportedIds() {
    QFETCH(QString, counters);
    QFETCH(QString, expected);
    // Skipping empty parts makes the empty string mean no counters at all, instead of one without
    // a name.
    for (const QString& counter : counters.split(u',', Qt::SkipEmptyParts))
        run(*session_, u"INSERT INTO S_KLJUCI (IDKLJUC, STEVEC) VALUES (:N, :S)"_s,
            {{u"N"_s, counter.section(u'=', 0, 0)}, {u"S"_s, counter.section(u'=', 1).toInt()}});
    session_->Commit();
    const ScriptRun result = RunScript(
        *session_,
        ScriptStatements("Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME,DT_CHANGE) "
                         "values (57,'Form3','SORVI',NULL);\r\n"
                         "Insert into prevod_org (ID_PREVODA,ID_PREVOD_ORG,NAME,ORGTEXT) values "
                         "(57,12,'Title','Naslov');\r\n"
                         "Insert into prevod_data (ID_PREVODA,ID_PREVOD_ORG,ID_PREVOD_DATA,NAME,"
                         "TRANSLTEXT,TRANSLATED,KODA_JEZIKA) values "
                         "(57,12,7,'Title','Title','Y','EN');\r\n"),
        path(u"s.sql.log"_s));
    QCOMPARE(result.run, 3);
    RaiseTranslationCounters(*session_);
    session_->Commit();
    // Sorting by the upper-case name keeps the order independent of spelling; by plain character
    // codes PREVOD_ORG could come before Prevod_data.
    auto rows = run(*database_->connect(),
                    u"SELECT IDKLJUC, STEVEC, TIP, VIDEN FROM S_KLJUCI ORDER BY UPPER(IDKLJUC)"_s);
    QStringList found;
    for (; !rows->Eof(); rows->Next()) {
        found << rows->FieldAsString(0) + u'=' + rows->FieldAsString(1);
        // TIP and VIDEN are checked only where RaiseTranslationCounters() created the rows; the
        // test's own inserts do not set them.
        if (counters.isEmpty()) {
            QCOMPARE(rows->FieldAsString(2), u"1"_s);
            QCOMPARE(rows->FieldAsString(3), u"0"_s);
        }
    }
    QCOMPARE(found.join(u' '), expected);
    // The next key drawn is one no imported row holds.
    const qint64 next = GetNextKey(*session_, u"Prevod_data"_s, true).toLongLong();
    // The highest imported ID_PREVOD_DATA is 7. There is no exact value to compare, because a
    // counter that started at 700 gives a larger key.
    QVERIFY(next >= 8);
    run(*session_,
        u"INSERT INTO PREVOD_DATA (ID_PREVODA, ID_PREVOD_ORG, ID_PREVOD_DATA, NAME, "
        "TRANSLTEXT, TRANSLATED, KODA_JEZIKA) VALUES (57, 12, :ID, 'Title', 'Naslov', "
        "'Y', 'SLO')"_s,
        {{u"ID"_s, next}});
    session_->Commit();
}

QTEST_GUILESS_MAIN(tst_TranslationImport)
#include "tst_translationimport.moc"
