/*
 * Exercises the delete and import commands that the translation component carries out when it
 * starts. Most tests follow one path: they write the settings file and scripts into the program
 * folder, run a start, then compare the tables, the command keys on disk and the messages shown.
 * The fixture's session, database, folder and message list are set up afresh before each test and
 * torn down after it. The executable has a second role: launched with --worker it acts as one of
 * two competing programs instead of running tests, and it waits for a line on standard input
 * before it starts.
 */
#include "ComponentFixture.h"
#include "ModalWindow.h"
#include "OraclePrevod.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "ReadOnlyFolder.h"
#include "SharedProfiles.h"
#include "TestDatabase.h"
#include "TransferCommands.h"
#include "TranslationFiles.h"
#include "TranslationTables.h"
#include "UserInteraction.h"
#include "Workstations.h"
#include "uPrevodi.h"
#include "ui_uPrevodi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

// The transfer commands of VelmorTranslation.ini carried out when the translation component
// starts, on a real database and real files.
class tst_TransferCommands : public QObject, public ComponentFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteCommands_data();
    void deleteCommands();
    void importCommands_data();
    void importCommands();
    void failingStatementGoesIntoTheLog();
    void scriptNamedTwiceRunsOnce();
    void initFiresTwiceAfterAnImportThatRan_data();
    void initFiresTwiceAfterAnImportThatRan();
    void failingStatementKeepsTheHostsWork();
    void keyDrawnAfterAnImportIsUnused();
    void unreadableScriptStaysPending_data();
    void unreadableScriptStaysPending();
    void lockedFileLeavesCommandsPending();
    void twoProgramsStartingTogetherImportOnce();
    void readOnlyProgramFolderImportsNothing();
    void nothingPendingTakesNoLock();
    void brisiTitlePrevodForme();
    void relativeScriptNameIsFoundByTheImport();
    void managerOpensOnAUnit_data();
    void managerOpensOnAUnit();

private:
    // The transfer settings file as it is on disk, section and key as "SECTION/KEY=value".
    QString transferValue(const QString& section, const QString& key);
    // Runs a component's InitTranslationData; the number of times onInitTranslation fired.
    int start();
};

namespace {

// Rows with fixed ids that do not come from the component's own key drawing: unit 40, source text
// 41, translation 42. They lie above the seeded ids 1 to 12, so they collide with nothing. The
// unit adds one to the six seeded ones, and the next free ids are then 41, 42 and 43 in the three
// tables.
const QByteArray translationRows =
    "Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME,DT_CHANGE) values "
    "(40,'TForm3','SORVI',NULL);\r\n"
    "Insert into prevod_org (ID_PREVODA,ID_PREVOD_ORG,NAME,ORGTEXT) values "
    "(40,41,'Title','Opomini');\r\n"
    "Insert into prevod_data (ID_PREVODA,ID_PREVOD_ORG,ID_PREVOD_DATA,NAME,TRANSLTEXT,"
    "TRANSLATED,KODA_JEZIKA) values (40,41,42,'Title','Reminders','Y','EN');\r\n";

// One program of the folder: starts the translation of SORVI once the test says go (a line on
// standard input), and prints 1 when its import ran a statement.
int startingProgram(const QStringList& arguments) {
    // The first argument is the database and the second the program folder. The folder is set
    // before the component exists, since the settings file and the scripts are looked for there.
    SetProgramFolder(arguments.value(1));
    TOracleSession session;
    session.SetLogonDatabase(arguments.value(0));
    session.LogOn();
    TOraclePrevod prevod;
    prevod.SetProgramName(u"SORVI"_s);
    prevod.SetSession(&session);
    QFile input;
    // Exit code 2 with nothing printed, which the parent cannot mistake for either answer. With
    // the input open, the read that follows blocks until the parent sends its line, and that holds
    // back the import.
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    (void)input.readLine();
    prevod.InitTranslationData();
    session.Commit();
    // The parent reads this one line as the result, so nothing else may go to standard output
    // here.
    std::printf("%d\n", prevod.ImportDone() ? 1 : 0);
    return 0;
}

} // namespace

void tst_TransferCommands::init() {
    // The fixture comes first because the statements below need its session and tables.
    setUpFixture();
    // A table outside the translation data. Scripts insert numbers into it, so its rows tell
    // exactly which statements ran and how often.
    run(*session_, u"CREATE TABLE X (N INTEGER)"_s);
    for (const char* program : {"SORVI", "VELMOR"}) {
        // SORVI gets the ids 1 to 3 and VELMOR 10 to 12, both with units named Form1 to Form3.
        // Form2 is thus id 2 in one program and id 11 in the other, which lets a test see whether
        // a command strayed into the wrong program.
        const int base = program[0] == 'S' ? 1 : 10;
        for (int unit = 0; unit < 3; ++unit) {
            const int id = base + unit;
            run(*session_, u"INSERT INTO PREVOD_FORME VALUES (:ID, :F, :P, NULL)"_s,
                {{u"ID"_s, id},
                 {u"F"_s, u"Form%1"_s.arg(unit + 1)},
                 {u"P"_s, QString::fromLatin1(program)}});
            // One source text and one translation for each unit, both under the unit's own id, so
            // the three tables start with six rows each.
            run(*session_, u"INSERT INTO PREVOD_ORG VALUES (:ID, :ID, 'Title', 'Naslov')"_s,
                {{u"ID"_s, id}});
            run(*session_,
                u"INSERT INTO PREVOD_DATA VALUES (:ID, :ID, :ID, 'Title', 'T', 'Y', "
                "'EN')"_s,
                {{u"ID"_s, id}});
        }
    }
    run(*session_, u"INSERT INTO PREVOD_JEZIKI VALUES ('EN', 'English')"_s);
    // Without the commit, other connections and the worker processes would not see the seed rows.
    session_->Commit();
}

void tst_TransferCommands::cleanup() {
    // The lock wait is not tied to a component, so the 100 ms that some tests set would otherwise
    // carry over into the next test.
    TransferSettings::SetLockWait(std::chrono::seconds(10));
    tearDownFixture();
}

QString tst_TransferCommands::transferValue(const QString& section, const QString& key) {
    // Loads the file anew at each call, so it sees what a start has written. The two bracketed
    // fallbacks keep an unreadable file and an absent key apart from a real value in a failed
    // comparison.
    ProfileFile file(path(u"VelmorTranslation.ini"_s));
    if (!file.Load())
        return u"<unreadable>"_s;
    return file.ReadString(section, key, u"<none>"_s);
}

int tst_TransferCommands::start() {
    // Each call stands for one program start. The handler is attached before the initialization,
    // or the first firing would be missed. The result is 1 for a plain start and 2 when an import
    // ran at least one statement, because the translation is then initialized again.
    auto prevod = component();
    int fired = 0;
    prevod->onInitTranslation = [&](TOraclePrevod&) { ++fired; };
    prevod->InitTranslationData();
    return fired;
}

// ALL empties the tables of both programs, whereas a unit's key touches the running program SORVI
// only. A key is set to 0 once it is carried out, and any value other than 1 is left exactly as
// written.
void tst_TransferCommands::deleteCommands_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("units"); // what is left, as PROGRAMNAME/FORMNAME
    QTest::addColumn<QString>("after");     // the DELETE section afterwards, key=value
    QTest::newRow("ALL, then FORM2: every program's rows, FORM2 waits")
        << QByteArray("[DELETE]\r\nALL=1\r\nFORM2=1\r\nFORM3=0\r\n") << QStringList{}
        << "ALL=0 FORM2=1 FORM3=0";
    // The key FORM2 matches the stored name Form2. SORVI loses id 2, while VELMOR keeps its own
    // Form2 with id 11.
    QTest::newRow("one unit of this program, compared in upper case")
        << QByteArray("[DELETE]\r\nFORM2=1\r\n")
        << QStringList{u"SORVI/Form1"_s, u"SORVI/Form3"_s, u"VELMOR/Form1"_s, u"VELMOR/Form2"_s,
                       u"VELMOR/Form3"_s}
        << "FORM2=0";
    QTest::newRow("values other than 1 do nothing")
        << QByteArray("[DELETE]\nFORM1=0\nFORM2=yes\nFORM3=2\nALL=\n")
        << QStringList{u"SORVI/Form1"_s,  u"SORVI/Form2"_s,  u"SORVI/Form3"_s,
                       u"VELMOR/Form1"_s, u"VELMOR/Form2"_s, u"VELMOR/Form3"_s}
        << "FORM1=0 FORM2=yes FORM3=2 ALL=";
    QTest::newRow("a unit that is not there is marked done")
        << QByteArray("[DELETE]\nTFORMX=1\n")
        << QStringList{u"SORVI/Form1"_s,  u"SORVI/Form2"_s,  u"SORVI/Form3"_s,
                       u"VELMOR/Form1"_s, u"VELMOR/Form2"_s, u"VELMOR/Form3"_s}
        << "TFORMX=0";
    // Only the upper-case key stands for everything. In lower case it is looked up as a unit, none
    // is found, and the key is marked done with all six units still there.
    QTest::newRow("all in lower case is a unit's name")
        << QByteArray("[DELETE]\nall=1\n")
        << QStringList{u"SORVI/Form1"_s,  u"SORVI/Form2"_s,  u"SORVI/Form3"_s,
                       u"VELMOR/Form1"_s, u"VELMOR/Form2"_s, u"VELMOR/Form3"_s}
        << "all=0";
}

void tst_TransferCommands::deleteCommands() {
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, units);
    QFETCH(QString, after);
    writeFile(u"VelmorTranslation.ini"_s, ini);
    QCOMPARE(start(), 1);
    QStringList left;
    // Reads through a connection of its own instead of the fixture's session, so the deletion must
    // have been committed to show up here.
    for (auto unit = run(*database_->connect(), u"SELECT PROGRAMNAME, FORMNAME FROM PREVOD_FORME "
                                                "ORDER BY PROGRAMNAME, FORMNAME"_s);
         !unit->Eof(); unit->Next())
        left << unit->FieldAsString(0) + u'/' + unit->FieldAsString(1);
    QCOMPARE(left, units);
    // The other two tables follow their units.
    QCOMPARE(rows(u"PREVOD_ORG"_s), qint64(units.size()));
    // Each unit was seeded with exactly one translation, so the number of units left is also the
    // number of rows expected here.
    QCOMPARE(rows(u"PREVOD_DATA"_s), qint64(units.size()));
    // The list of languages belongs to no unit and survives even ALL.
    QCOMPARE(rows(u"PREVOD_JEZIKI"_s), 1);
    ProfileFile file(path(u"VelmorTranslation.ini"_s));
    QVERIFY(file.Load());
    // The values are joined in file order, so this also checks that the keys keep their places and
    // that an empty value stays empty.
    QCOMPARE(file.ReadSectionValues(u"DELETE").join(u' '), after);
    QVERIFY(messages_.isEmpty());
    // Applies to the first data row alone. ALL took precedence there and left FORM2 at 1, so one
    // more start is needed to settle it.
    if (after.startsWith(u"ALL=0 FORM2=1"_s)) {
        // The next start finds FORM2's unit gone and marks it done.
        QCOMPARE(start(), 1);
        QCOMPARE(transferValue(u"DELETE"_s, u"FORM2"_s), u"0"_s);
    }
}

// The number of firings is not a column, because the test derives it from the expected rows: none
// means 1, any means 2.
void tst_TransferCommands::importCommands_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("script"); // written under that name (empty: none)
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("imported"); // the rows of X afterwards
    QTest::addColumn<QString>("after");       // the IMPORT section afterwards
    QTest::newRow("one statement of two lines")
        << QByteArray("[IMPORT]\r\nFORM3=1\r\n[FILES]\r\nFORM3=Translations.sql\r\n")
        << "Translations.sql" << QByteArray("insert into x\r\nvalues (1)\r\n;\r\n") << QList<int>{1}
        << "FORM3=0";
    // Comment lines and blank lines do not become statements, and the end of the file closes the
    // last statement just as a semicolon would.
    QTest::newRow("last line without ;, comments and blank lines")
        << QByteArray("[IMPORT]\nALL=1\n[FILES]\nALL=Translations.sql\n") << "Translations.sql"
        << QByteArray("-- prevod_forme\n\ninsert into x values (1);\n\n\n-- prevod_org\n"
                      "insert into x values (2)")
        << QList<int>{1, 2} << "ALL=0";
    // The script exists, but no FILES entry leads to it. The command counts as done, so it is not
    // tried again at every start.
    QTest::newRow("an IMPORT key without FILES")
        << QByteArray("[IMPORT]\nFORM3=1\n") << "Translations.sql"
        << QByteArray("insert into x values (1);") << QList<int>{} << "FORM3=0";
    // A missing script is also marked done, without a message or a log. This differs from a script
    // that exists but cannot be read, which stays pending.
    QTest::newRow("a script that is not there")
        << QByteArray("[IMPORT]\nFORM3=1\n[FILES]\nFORM3=Missing.sql\n") << "Translations.sql"
        << QByteArray("insert into x values (1);") << QList<int>{} << "FORM3=0";
    QTest::newRow("values other than 1")
        << QByteArray("[IMPORT]\nFORM1=0\nFORM2=on\n[FILES]\nFORM1=T.sql\nFORM2=T.sql\n") << "T.sql"
        << QByteArray("insert into x values (1);") << QList<int>{} << "FORM1=0 FORM2=on";
    QTest::newRow("a relative name in a folder of the program folder")
        << QByteArray("[IMPORT]\nFORM3=1\n[FILES]\nFORM3=sub/Translations.sql\n")
        << "sub/Translations.sql" << QByteArray("insert into x values (7);") << QList<int>{7}
        << "FORM3=0";
    QTest::newRow("an absolute name as given")
        << QByteArray("[IMPORT]\nFORM3=1\n[FILES]\nFORM3=%FOLDER%/abs/T.sql\n") << "abs/T.sql"
        << QByteArray("insert into x values (8);") << QList<int>{8} << "FORM3=0";
    // The bytes in the comment line are not valid UTF-8. The script must still be accepted as text
    // and its statement run.
    QTest::newRow("Windows-1250 with LF line ends")
        << QByteArray("[IMPORT]\nFORM3=1\n[FILES]\nFORM3=T.sql\n") << "T.sql"
        << QByteArray("-- \x9A\x9E\xE8\ninsert into x\nvalues (3);\n") << QList<int>{3}
        << "FORM3=0";
}

void tst_TransferCommands::importCommands() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, script);
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, imported);
    QFETCH(QString, after);
    // The absolute name is written into FILES somewhere else than the program folder's files.
    ini.replace("%FOLDER%", database_->folder().toUtf8());
    writeFile(u"VelmorTranslation.ini"_s, ini);
    writeFile(script, content);
    const int fired = start();
    // With no row expected, no statement ran and the translation is initialized once. Otherwise
    // the import brings a second firing.
    QCOMPARE(fired, imported.isEmpty() ? 1 : 2);
    QList<int> found;
    for (auto x = run(*database_->connect(), u"SELECT N FROM X ORDER BY N"_s); !x->Eof(); x->Next())
        found << int(x->FieldAsInteger(0));
    QCOMPARE(found, imported);
    ProfileFile file(path(u"VelmorTranslation.ini"_s));
    QVERIFY(file.Load());
    QCOMPARE(file.ReadSectionValues(u"IMPORT").join(u' '), after);
    // The log appears beside the script only when a statement fails, so its absence shows that
    // every statement went through.
    QVERIFY(!QFile::exists(path(script + u".log"_s)));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'|')));
    // Done is done: a second start runs nothing.
    QCOMPARE(start(), 1);
    QCOMPARE(rows(u"X"_s), qint64(imported.size()));
}

// The middle one of three statements fails. The first and the third must still take effect, which
// gives two rows, and the command is marked done despite the failure.
void tst_TransferCommands::failingStatementGoesIntoTheLog() {
    writeFile(u"VelmorTranslation.ini"_s,
              "[IMPORT]\r\nFORM3=1\r\n[FILES]\r\nFORM3=Translations.sql\r\n");
    writeFile(u"Translations.sql"_s, "insert into x values (1);\r\n"
                                     "insert into nowhere\r\nvalues (2);\r\n"
                                     "insert into x values (3);\r\n");
    QCOMPARE(start(), 2);
    QCOMPARE(rows(u"X"_s), 2);
    QFile log(path(u"Translations.sql.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The statement's lines, the message (PostgreSQL's has several lines) and an empty line.
    const QByteArray text = log.readAll();
    // The script has CRLF line ends, but the statement is logged with plain LF and without its
    // semicolon.
    QVERIFY2(text.startsWith("insert into nowhere\nvalues (2)\n"), text.constData());
    // Exactly one empty line closes the entry: two line feeds at the end, not three.
    QVERIFY2(text.endsWith("\n\n") && !text.endsWith("\n\n\n"), text.constData());
    // The wording depends on the database: one puts the table name in quotes, the other writes it
    // after "table: ". Lower case makes the check independent of how the name is spelled.
    QVERIFY2(text.toLower().contains("nowhere\"") || text.toLower().contains("table: nowhere"),
             text.constData());
    QCOMPARE(transferValue(u"IMPORT"_s, u"FORM3"_s), u"0"_s);
}

// FORM2 and FORM3 name the same file in two spellings, so scripts have to be compared by the file
// they lead to and not by their text. Run once per key, the first script would give two rows and
// the total would be 3 instead of 2.
void tst_TransferCommands::scriptNamedTwiceRunsOnce() {
    writeFile(u"VelmorTranslation.ini"_s, "[IMPORT]\nFORM2=1\nFORM3=1\nALL=1\n[FILES]\n"
                                          "FORM2=Translations.sql\nFORM3=./Translations.sql\n"
                                          "ALL=Other.sql\n");
    writeFile(u"Translations.sql"_s, "insert into x values (1);");
    writeFile(u"Other.sql"_s, "insert into x values (2);");
    QCOMPARE(start(), 2);
    QCOMPARE(rows(u"X"_s), 2);
    for (const QString& key : {u"FORM2"_s, u"FORM3"_s, u"ALL"_s})
        QCOMPARE(transferValue(u"IMPORT"_s, key), u"0"_s);
}

// What counts is whether a statement succeeded, not whether a script was read. One success after a
// failure is enough for the second firing, while a script of failures or comments changes nothing
// worth loading again.
void tst_TransferCommands::initFiresTwiceAfterAnImportThatRan_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("fired");
    QTest::newRow("a statement ran") << QByteArray("insert into nowhere values (1);\r\n"
                                                   "insert into x values (1);\r\n")
                                     << 2;
    QTest::newRow("every statement failed")
        << QByteArray("insert into nowhere values (1);\r\n") << 1;
    QTest::newRow("only comments") << QByteArray("-- nothing\r\n") << 1;
}

void tst_TransferCommands::initFiresTwiceAfterAnImportThatRan() {
    QFETCH(QByteArray, script);
    QFETCH(int, fired);
    writeFile(u"VelmorTranslation.ini"_s, "[IMPORT]\nALL=1\n[FILES]\nALL=Translations.sql\n");
    writeFile(u"Translations.sql"_s, script);
    QCOMPARE(start(), fired);
}

void tst_TransferCommands::failingStatementKeepsTheHostsWork() {
    writeFile(u"VelmorTranslation.ini"_s, "[IMPORT]\nALL=1\n[FILES]\nALL=Translations.sql\n");
    writeFile(u"Translations.sql"_s, "insert into nowhere values (1);\r\n");
    // Left uncommitted on purpose: it stands for work the host program has open in the session
    // when the translation starts.
    run(*session_, u"INSERT INTO X VALUES (100)"_s);
    QCOMPARE(start(), 1);
    // Asked in the same session, where the open row must still be visible. PostgreSQL refuses
    // further statements in a transaction after an error unless the failed one is undone
    // separately, so this also shows that the session is still usable.
    QCOMPARE(run(*session_, u"SELECT COUNT(*) FROM X WHERE N=100"_s)->FieldAsInteger(0), 1);
    session_->Commit();
    QCOMPARE(rows(u"X"_s), 1);
}

void tst_TransferCommands::keyDrawnAfterAnImportIsUnused() {
    writeFile(u"VelmorTranslation.ini"_s, "[IMPORT]\nALL=1\n[FILES]\nALL=Translations.sql\n");
    // The script brings in its ids 40, 41 and 42 directly, so the component has to take them into
    // account when it draws its next keys.
    writeFile(u"Translations.sql"_s, translationRows);
    auto prevod = component();
    prevod->InitTranslationData();
    QVERIFY(prevod->ImportDone());
    // In write mode a new unit, source text and placeholder each get an id of their own.
    prevod->SetWriteMode(true);
    prevod->SetTranslation(true);
    prevod->SetOnlyCreateTranslations(true);
    QVERIFY(prevod->SetFormRecord(u"TForm9"_s));
    // The highest unit id is now 40, so the new unit gets 41.
    QCOMPARE(prevod->GetFormId(), u"41"_s);
    // A text not translated yet comes back as its source text. In write mode this call also stores
    // the text, so it has to come before the two id checks: source text 41 is followed by 42, and
    // translation 42 by 43.
    QCOMPARE(prevod->GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Zapri"_s);
    QCOMPARE(prevod->OrgId(), u"42"_s);
    QCOMPARE(value(u"SELECT MAX(ID_PREVOD_DATA) FROM PREVOD_DATA"_s), u"43"_s);
    QVERIFY(messages_.isEmpty());
}

// Two ways in which a script can be present and still unusable. The first message ends in a colon
// because a reason follows it, so the test compares only the beginning.
void tst_TransferCommands::unreadableScriptStaysPending_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder") << true << "Cannot read the translation script %1: ";
    QTest::newRow("UTF-16") << false << "The translation script %1 is not a text file";
}

void tst_TransferCommands::unreadableScriptStaysPending() {
    QFETCH(bool, folder);
    QFETCH(QString, message);
    // Two keys name the unusable script and a third names a good one, next to a delete command.
    // The unusable script must hold back its own two keys and nothing else.
    writeFile(u"VelmorTranslation.ini"_s, "[DELETE]\nFORM1=1\n[IMPORT]\nFORM2=1\nFORM3=1\nALL=1\n"
                                          "[FILES]\nFORM2=Bad.sql\nFORM3=Bad.sql\nALL=Good.sql\n");
    if (folder) {
        // A folder under the script's name exists but cannot be read as a file.
        QVERIFY(QDir(database_->folder()).mkdir(u"Bad.sql"_s));
    } else {
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        writeFile(u"Bad.sql"_s, utf16(u"insert into x values (1);\r\n"_s));
    }
    writeFile(u"Good.sql"_s, "insert into x values (2);");
    // Two firings, because the good script ran even though the other one could not be read.
    QCOMPARE(start(), 2);
    // One message for the script, although both FORM2 and FORM3 name it.
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith(message.arg(path(u"Bad.sql"_s))), qPrintable(messages_[0]));
    QCOMPARE(rows(u"X"_s), 1);
    QCOMPARE(transferValue(u"IMPORT"_s, u"FORM2"_s), u"1"_s);
    QCOMPARE(transferValue(u"IMPORT"_s, u"FORM3"_s), u"1"_s);
    QCOMPARE(transferValue(u"IMPORT"_s, u"ALL"_s), u"0"_s);
    QCOMPARE(transferValue(u"DELETE"_s, u"FORM1"_s), u"0"_s);
}

void tst_TransferCommands::lockedFileLeavesCommandsPending() {
    writeFile(u"VelmorTranslation.ini"_s,
              "[DELETE]\nFORM1=1\n[IMPORT]\nALL=1\n[FILES]\nALL=Translations.sql\n");
    writeFile(u"Translations.sql"_s, "insert into x values (1);");
    // Plays the other program. Two QLockFile objects on the same path exclude each other even
    // within one process.
    QLockFile other(path(u"VelmorTranslation.ini.lock"_s));
    QVERIFY(other.lock());
    // Shortens the wait so that the start gives up soon. The warning below quotes this figure.
    TransferSettings::SetLockWait(std::chrono::milliseconds(100));
    // Has to be registered before the start that causes the warning. The test fails if the warning
    // does not come.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"transfer commands of .*VelmorTranslation.ini wait "
                                            "for the next start: another program holds "
                                            "VelmorTranslation.ini.lock \\(100 ms waited\\)"_s));
    QCOMPARE(start(), 1);
    QCOMPARE(rows(u"X"_s), 0);
    // The delete command waits as well: all six units are still there, and both keys stay at 1.
    QCOMPARE(rows(u"PREVOD_FORME"_s), 6);
    QCOMPARE(transferValue(u"IMPORT"_s, u"ALL"_s), u"1"_s);
    QCOMPARE(transferValue(u"DELETE"_s, u"FORM1"_s), u"1"_s);
    // Once the other program is done, the next start carries them out.
    other.unlock();
    QCOMPARE(start(), 2);
    QCOMPARE(rows(u"X"_s), 1);
    // Form1 of SORVI is gone and the other five units remain.
    QCOMPARE(rows(u"PREVOD_FORME"_s), 5);
}

void tst_TransferCommands::twoProgramsStartingTogetherImportOnce() {
    writeFile(u"VelmorTranslation.ini"_s, "[IMPORT]\nALL=1\n[FILES]\nALL=Translations.sql\n");
    QByteArray script = translationRows;
    // Many single statements make the import last longer, so the two programs are more likely to
    // overlap.
    for (int i = 1; i <= 300; ++i)
        script += "insert into x values (" + QByteArray::number(i) + ");\r\n";
    writeFile(u"Translations.sql"_s, script);
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int p = 0; p < 2; ++p) {
        auto& program = programs.emplace_back(std::make_unique<QProcess>());
        // The workers' warnings go to the test's own error output and stay out of the standard
        // output that is read as the result.
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same executable again. With --worker, main hands the database and the folder
        // to startingProgram.
        program->start(QCoreApplication::applicationFilePath(),
                       {u"--worker"_s, database_->url(), database_->folder()});
        QVERIFY(program->waitForStarted());
    }
    for (auto& program : programs) {
        // Sent only after both processes have started, so neither gets a head start from being
        // launched first.
        program->write("go\n");
        QVERIFY(program->waitForBytesWritten());
    }
    QStringList imported;
    for (auto& program : programs) {
        QVERIFY(FinishesWithin(*program, 120000));
        imported << QString::fromLatin1(program->readAllStandardOutput()).trimmed();
    }
    // Either program may win the lock. Sorting makes the outcome the same in both cases: one 0 and
    // one 1.
    imported.sort();
    QCOMPARE(imported, (QStringList{u"0"_s, u"1"_s}));
    // 300 rows and not 600, and one unit more than the six seeded: the script ran exactly once.
    QCOMPARE(rows(u"X"_s), 300);
    QCOMPARE(rows(u"PREVOD_FORME"_s), 7);
    // A second run or a clash between the two would leave failed statements in a log.
    QVERIFY(!QFile::exists(path(u"Translations.sql.log"_s)));
    QCOMPARE(transferValue(u"IMPORT"_s, u"ALL"_s), u"0"_s);
}

void tst_TransferCommands::readOnlyProgramFolderImportsNothing() {
    writeFile(u"VelmorTranslation.ini"_s, "[IMPORT]\nALL=1\n[FILES]\nALL=Translations.sql\n");
    writeFile(u"Translations.sql"_s, "insert into x values (1);");
    {
        // Where the command could not be marked done, it would run again at every start.
        const ReadOnlyFolder readOnly(database_->folder());
        // The lock file has to be created in the program folder, so a folder without write access
        // already stops the start at the lock, before any script is read.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"transfer commands of .* wait for the next "
                                                "start: VelmorTranslation.ini.lock cannot be "
                                                "created"_s));
        QCOMPARE(start(), 1);
    }
    QCOMPARE(rows(u"X"_s), 0);
    QCOMPARE(transferValue(u"IMPORT"_s, u"ALL"_s), u"1"_s);
    // The guard's scope has ended and the folder can be written again, so the command that stayed
    // pending is now carried out.
    QCOMPARE(start(), 2);
    QCOMPARE(rows(u"X"_s), 1);
}

// The lock is held elsewhere for the whole test. A start that asked for it would wait and warn, so
// a quiet start shows that the file is first checked for commands with the value 1.
void tst_TransferCommands::nothingPendingTakesNoLock() {
    writeFile(u"VelmorTranslation.ini"_s, "[DELETE]\nALL=0\n[IMPORT]\nALL=0\n[FILES]\nALL=T.sql\n");
    QLockFile other(path(u"VelmorTranslation.ini.lock"_s));
    QVERIFY(other.lock());
    TransferSettings::SetLockWait(std::chrono::milliseconds(100));
    QCOMPARE(start(), 1); // no warning about the lock
    QVERIFY(messages_.isEmpty());
}

void tst_TransferCommands::brisiTitlePrevodForme() {
    // Unit 2 now has three translations: its title in EN, its title in SLO and a button text.
    // Deleting the title must remove both languages and leave only the button.
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (2, 20, 'btnZapri', 'Zapri')"_s);
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (2, 20, 20, 'btnZapri', 'Close', 'Y', "
                   "'EN')"_s);
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (2, 2, 21, 'Title', 'Naslov', 'Y', 'SLO')"_s);
    session_->Commit();
    auto prevod = component();
    QVERIFY(prevod->BrisiTitlePrevodForme(u"Form2"_s));
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_DATA WHERE ID_PREVODA=2"_s), u"1"_s);
    QCOMPARE(value(u"SELECT NAME FROM PREVOD_DATA WHERE ID_PREVODA=2"_s), u"btnZapri"_s);
    // The other program's unit of the same name keeps its title.
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_DATA WHERE ID_PREVODA=11"_s), u"1"_s);
    // Without a session the call must throw instead of reporting a result.
    prevod->SetSession(nullptr);
    QVERIFY_THROWS_EXCEPTION(std::exception, prevod->BrisiTitlePrevodForme(u"Form2"_s));
}

void tst_TransferCommands::relativeScriptNameIsFoundByTheImport() {
    // Answers each question with Yes and records every text in order, so the export runs without a
    // person and its messages can be compared afterwards.
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        UserAnswer answer;
        if (request.dialogKind == DialogKind::Question)
            answer.modalResult = mrYes;
        return answer;
    });
    // The language has to be on disk before the component initializes.
    writeFile(u"Velmor.ini"_s, "[VELMOR]\r\nLANGUAGE=EN\r\n");
    auto prevod = component();
    prevod->InitTranslationData();
    {
        // The driver must exist before the manager is opened: the window is modal, and the opening
        // call returns only after the driver has closed it with Escape.
        NextModalWindow<TFPrevod> driver([&](TFPrevod& shown) {
            QVERIFY(QTest::qWaitForWindowActive(&shown));
            Ui::TFPrevod& ui = shown.Components();
            QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
            ui.CBForm->setFocus();
            // One step up from the unit the manager opened on reaches the entry for all forms,
            // which the next line confirms.
            QTest::keyClick(ui.CBForm, Qt::Key_Up);
            QCOMPARE(ui.CBForm->currentText(), u"ALL FORMS"_s);
            ui.EFile->setFocus();
            // Selects the text already in the field so that the typed name replaces it instead of
            // being added to it.
            ui.EFile->selectAll();
            QTest::keyClicks(ui.EFile, u"Prevodi.sql"_s);
            QTest::mouseClick(ui.BApplyCommand, Qt::LeftButton);
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        prevod->OpenTranslationManager(u"Form2"_s);
    }
    QCOMPARE(messages_, (QStringList{u"Generate sql file?"_s, u"Success"_s}));
    QVERIFY(QFile::exists(path(u"Prevodi.sql"_s)));
    // The relative name must be resolved against the program folder, where the import looks for
    // it, and not against the current directory.
    QVERIFY(!QFile::exists(QDir::current().filePath(u"Prevodi.sql"_s)));
    // At the other installation none of the rows is there yet.
    for (const char* table : {"PREVOD_DATA", "PREVOD_ORG", "PREVOD_FORME"})
        run(*session_, u"DELETE FROM "_s + QLatin1String(table));
    // Ends the emptying of the three tables, which went from translations back to units so that no
    // row was left pointing to a deleted one.
    session_->Commit();
    // The test writes no transfer commands itself. The pending import and its script name come
    // from the manager's export, so this start closes the circle.
    QCOMPARE(start(), 2);
    // The export for all forms covers both programs, so six units return and not just SORVI's
    // three.
    QCOMPARE(rows(u"PREVOD_FORME"_s), 6);
    QCOMPARE(rows(u"PREVOD_ORG"_s), 6);
    QCOMPARE(rows(u"PREVOD_DATA"_s), 6);
    QCOMPARE(transferValue(u"IMPORT"_s, u"ALL"_s), u"0"_s);
    QVERIFY(!QFile::exists(path(u"Prevodi.sql.log"_s)));
}

// The seeded titles are marked as translated and therefore not listed. Only the entries added by
// the test can appear, which leaves Form1 and the new form with empty lists.
void tst_TransferCommands::managerOpensOnAUnit_data() {
    QTest::addColumn<QString>("open"); // "constants", "current form" or a unit's name
    QTest::addColumn<bool>("writeMode");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("entries"); // the untranslated entries listed
    QTest::newRow("constants") << "constants" << false << "ResourceString"
                               << QStringList{u"sNapaka"_s};
    QTest::newRow("a form") << "Form2" << false << "Form2" << QStringList{u"btnIzpis"_s};
    QTest::newRow("a new form in write mode") << "TFormNew" << true << "TFormNew" << QStringList{};
    QTest::newRow("no form translated yet: the unit last selected")
        << "current form" << false << "Form1" << QStringList{};
}

void tst_TransferCommands::managerOpensOnAUnit() {
    QFETCH(QString, open);
    QFETCH(bool, writeMode);
    QFETCH(QString, unit);
    QFETCH(QStringList, entries);
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (30, 'ResourceString', 'SORVI', NULL)"_s);
    // Puts the key counter for units well above the ids in use, for the case that creates a unit.
    run(*session_, u"INSERT INTO S_KLJUCI (IDKLJUC, STEVEC) VALUES ('Prevod_forme', 50)"_s);
    // Entry 31 belongs to the constants' unit 30 and entry 32 to SORVI's Form2. Both are stored
    // with N as not translated, so each should show up under its own unit only.
    for (const auto& [id, unitId, name] : {std::tuple{31, 30, "sNapaka"}, {32, 2, "btnIzpis"}}) {
        run(*session_, u"INSERT INTO PREVOD_ORG VALUES (:U, :ID, :N, 'x')"_s,
            {{u"U"_s, unitId}, {u"ID"_s, id}, {u"N"_s, QString::fromLatin1(name)}});
        run(*session_, u"INSERT INTO PREVOD_DATA VALUES (:U, :ID, :ID, :N, 'x', 'N', 'EN')"_s,
            {{u"U"_s, unitId}, {u"ID"_s, id}, {u"N"_s, QString::fromLatin1(name)}});
    }
    session_->Commit();
    writeFile(u"Velmor.ini"_s, "[VELMOR]\r\nLANGUAGE=EN\r\n");
    auto prevod = component();
    prevod->InitTranslationData();
    prevod->SetWriteMode(writeMode);
    (void)prevod->SetFormRecord(u"Form1"_s);
    // Filled while the window is open, because its components are not to be relied on once the
    // opening call has returned.
    QString shownUnit, formId;
    QStringList listed;
    {
        NextModalWindow<TFPrevod> driver([&](TFPrevod& shown) {
            QVERIFY(QTest::qWaitForWindowActive(&shown));
            shownUnit = shown.Components().PFormList->text();
            formId = shown.FormId;
            for (int row = 0; row < shown.LQ->RecordCount(); ++row)
                listed << shown.LQ->DisplayText(row, shown.LQ->FieldByName(u"NAME").Index());
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        if (open == u"constants"_s)
            prevod->OpenConstantManagerExecute();
        else if (open == u"current form"_s)
            prevod->OpenTranslationManagerExecute();
        else
            prevod->OpenTranslationManager(open);
    }
    QCOMPARE(shownUnit, unit);
    // The id is looked up by name instead of being written out, since the unit made in write mode
    // gets a drawn id. The lookup also proves that this unit was really stored.
    QCOMPARE(formId, value(u"SELECT ID_PREVODA FROM PREVOD_FORME WHERE FORMNAME='%1' AND "
                           "PROGRAMNAME='SORVI'"_s.arg(unit)));
    QCOMPARE(listed, entries);
    // Polls with the event loop running, since the global pointer may be cleared only some time
    // after the window closes.
    QTRY_VERIFY(!ManagerForm);
}

int main(int argc, char** argv) {
    // QApplication is needed because some tests show real windows. The last argument is the
    // function that takes over in a worker process.
    return TestOrWorkstation<tst_TransferCommands, QApplication>(argc, argv, startingProgram);
}

#include "tst_transfercommands.moc"
