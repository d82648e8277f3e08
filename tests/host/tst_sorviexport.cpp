/*
 * Drives the document export through its C entry point against a fresh database and folder for
 * each test row, then checks the result code, the shown messages, the output file and the archive
 * rows. init() builds the customer data, two templates and one template row, and points the print,
 * show and message hooks at recorders. The tests call sorvi() with blanks or overrides and read
 * back what happened through messages_, the recorder logs, archived() and the output files. A few
 * tests call the archive functions directly, without the export around them. cleanup() must
 * release the hooks and the session before the database goes.
 */
#include "AutomationSettings.h"
#include "CallLifecycle.h"
#include "DocumentArchive.h"
#include "ModuleTables.h"
#include "OracleDataSet.h"
#include "OracleError.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "TestDocuments.h"
#include "TranslationTables.h"
#include "UserInteraction.h"
#include "WordApplication.h"
#include "sorvi/sorvi.h"
#include "uDM.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <limits>
#include <sys/stat.h>

using TestDocuments::Format;

// The export on native documents, from the template row to the archive entry.
class tst_SorviExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void producesAndArchives_data();
    void producesAndArchives();
    void templateRowFillsBlanks();
    void translationSettingsDoNotCostTheDocument();
    void unreadableTranslationScriptDoesNotCostTheDocument();
    void pendingImportRunsAtTheNextDocument();
    void resultsAndMessages_data();
    void resultsAndMessages();
    void overridesSkipTheTemplateRow();
    void tooManyPlaceholdersSavesTemplateUnchanged();
    void modes_data();
    void modes();
    void unwritableOutputReachesCaller();
    void longUserNameReachesCaller();
    void longPathIsCutForTheRowOnly();
    void reprintShowsLatestEntry();
    void archiveNumbers_data();
    void existingOutputFile_data();
    void existingOutputFile();
    void archiveNumbers();
    void entriesCommittedTogether_data();
    void entriesCommittedTogether();
    void roundTripsPerDocument_data();
    void roundTripsPerDocument();

private:
    // Mode 2 as the default neither prints nor shows, so a test that is not about modes leaves
    // both recorder logs untouched.
    int sorvi(int id, const QString& sql, const QString& params, const QString& tpl,
              const QString& out, const QString& user = QStringLiteral("REFERENTKA"), int mode = 2);
    QString path(const QString& name) const {
        return database_->folder() + QLatin1Char('/') + name;
    }
    QString recorder(const QString& name, int exitCode = 0);
    QStringList recorded(const QString& name) const;
    // Tells a missing archive table (-1) from an empty one (0), so a test can see whether the
    // export got as far as the archive.
    qint64 archived();

    // Declared before session_ so that it is destroyed after it: the session must not outlive the
    // database it is connected to.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    // Texts passed to the user interaction hook, in order. init() empties it, so a test sees only
    // its own messages.
    QStringList messages_;
};

// The column names are the bookmark names of the templates. The first statement yields one row and
// the second three, which makes 3 + 3 = 6 bookmark values for customer 1. ORDER BY keeps the
// reminder lines in a fixed order for the paragraph comparison.
const QString letterQuery =
    QStringLiteral("SELECT IME, PRIIMEK, ZNESEK FROM KUPCI WHERE ID=:KUPEC; "
                   "SELECT TEKST FROM OPOMINI WHERE ID_KUPCA=:KUPEC ORDER BY ID");

// The bookmark names differ in case from the query's columns ("ime" and IME), so filling them
// depends on a match that ignores case. TEKST stands alone in its paragraph, where its three rows
// must become three paragraphs.
const QString letterBody = QStringLiteral(
    "<w:p><w:r><w:t xml:space=\"preserve\">Spoštovani </w:t></w:r>"
    "<w:bookmarkStart w:id=\"1\" w:name=\"ime\"/><w:bookmarkEnd w:id=\"1\"/>"
    "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
    "<w:bookmarkStart w:id=\"2\" w:name=\"Priimek\"/><w:bookmarkEnd w:id=\"2\"/></w:p>"
    "<w:p><w:r><w:t xml:space=\"preserve\">Dolg: </w:t></w:r>"
    "<w:bookmarkStart w:id=\"3\" w:name=\"ZNESEK\"/><w:bookmarkEnd w:id=\"3\"/></w:p>"
    "<w:p><w:bookmarkStart w:id=\"4\" w:name=\"TEKST\"/><w:bookmarkEnd w:id=\"4\"/></w:p>");

// Has the same bookmarks and wording as letterBody, so one list of expected paragraphs serves both
// formats. The text:s element is the space between the two names.
const QString letterOdt =
    QStringLiteral("<text:p>Spoštovani <text:bookmark text:name=\"ime\"/><text:s/>"
                   "<text:bookmark text:name=\"Priimek\"/></text:p>"
                   "<text:p>Dolg: <text:bookmark text:name=\"ZNESEK\"/></text:p>"
                   "<text:p><text:bookmark text:name=\"TEKST\"/></text:p>");

// Runs before each data row, so no test depends on what another one left. The archive table is not
// created here: the tests rely on archived() returning -1 until the export has made it.
void tst_SorviExport::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    run(*session_, "CREATE TABLE KUPCI (ID INTEGER, IME VARCHAR2(20), PRIIMEK VARCHAR2(40), "
                   "ZNESEK NUMBER(12,2), PRIMARY KEY (ID))");
    run(*session_, "CREATE TABLE OPOMINI (ID INTEGER, ID_KUPCA INTEGER, TEKST VARCHAR2(255))");
    // The surname carries markup characters that must arrive in the document as plain text. The
    // amount is negative and has a single decimal, so sign, grouping and decimals all show in the
    // result.
    run(*session_, "INSERT INTO KUPCI VALUES (1, 'Žiga', 'Kovač & <sin>', -1234567.5)");
    int id = 0;
    for (const char* text : {"Prvi \"opomin\"", "Drugi", "Tretji"})
        run(*session_, "INSERT INTO OPOMINI VALUES (:ID, 1, :T)",
            {{"ID", ++id}, {"T", QString::fromUtf8(text)}});
    run(*session_, CreateSorviStatement());
    TestDocuments::writeDocx(path("opomin.docx"), letterBody);
    TestDocuments::writeOdt(path("opomin.odt"), letterOdt);
    // A test that passes blanks gets its statements, values, template and output name from this
    // row. Both file names lie in the test's own folder.
    run(*session_,
        "INSERT INTO SORVI (ID, OPIS, PARAMETRI, VPRASANJE, VZOREC, DOKUMENT) "
        "VALUES (1, 'Opomin', '1;1', :Q, :V, :D)",
        {{"Q", letterQuery}, {"V", path("opomin.docx")}, {"D", path("izpis.docx")}});
    // Leaves no transaction open, so a later InTransaction() check speaks of the export alone, and
    // a test's Rollback() cannot take the fixture away.
    session_->Commit();
    messages_.clear();
    // Records the text and answers at once with a default UserAnswer, so a message never waits for
    // a person.
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        return UserAnswer{};
    });
    // The ini files that the tests write with path() are found by the export because the program
    // folder is the same folder.
    SetProgramFolder(database_->folder());
    // Scripts stand in for the print and show programs; they only log the file name they are
    // given.
    AutomationSettings::setShowCommand(recorder("show"));
    AutomationSettings::setPrintCommand(recorder("print"));
}

// The application object outlives a call in the show and save modes, so it is quit here; otherwise
// the next row would start with one already running. The message hook captures this and is cleared
// before the fixture goes, and the session is released before its database.
void tst_SorviExport::cleanup() {
    if (WordApplicationRef word = WordApplication::GetActiveObject())
        word->Quit();
    AutomationSettings::setShowCommand({});
    AutomationSettings::setPrintCommand({});
    SetProgramFolder({});
    SetUserInteraction({});
    session_.reset();
    database_.reset();
}

// Writes an executable shell script that appends its first argument to a log and ends with the
// given exit code. recorder("print") returns the path of print.sh, and each run adds one line to
// print.log, which recorded("print") reads. The arg() calls replace only %1 and %2, so the shell's
// $1 stays as it is.
QString tst_SorviExport::recorder(const QString& name, int exitCode) {
    const QString script = path(name + QStringLiteral(".sh"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write a recording script");
    file.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexit %2\n")
                   .arg(path(name + QStringLiteral(".log")))
                   .arg(exitCode)
                   .toUtf8());
    // The script is started as a program of its own, so the owner needs the execute bit.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Returns one element per run of the script. A script that never ran has no log, which gives an
// empty list and not a failure.
QStringList tst_SorviExport::recorded(const QString& name) const {
    QFile file(path(name + QStringLiteral(".log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Passes every text as UTF-8. A null QString becomes a pointer to an empty C string, never a null
// pointer, so {} in a test means a blank argument. The temporary byte arrays live until the call
// returns.
int tst_SorviExport::sorvi(int id, const QString& sql, const QString& params, const QString& tpl,
                           const QString& out, const QString& user, int mode) {
    return Sorvi(session_.get(), id, sql.toUtf8().constData(), params.toUtf8().constData(),
                 tpl.toUtf8().constData(), out.toUtf8().constData(), user.toUtf8().constData(),
                 mode);
}

// Any database error from the count is taken as a missing table, so the result is -1, 0 or the
// number of entries.
qint64 tst_SorviExport::archived() {
    try {
        return run(*session_, "SELECT COUNT(*) FROM DOKUMENTI_ARHIV")->FieldAsInteger(0);
    } catch (const EOracleError&) {
        return -1; // no archive table
    }
}

// The data functions run before init(), while database_ is still null. They therefore hold bare
// file names, and the test adds the folder with path(). The odt row writes to a name ending in
// .DOC and still expects an ODF body: the format follows the template, not the output name.
void tst_SorviExport::producesAndArchives_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("output");
    QTest::newRow("docx") << int(Format::Docx) << "opomin.docx"
                          << "izpis.docx";
    QTest::newRow("odt") << int(Format::Odt) << "opomin.odt"
                         << "izpis-DOKUMENT.DOC";
}

void tst_SorviExport::producesAndArchives() {
    QFETCH(int, format);
    QFETCH(QString, templateName);
    QFETCH(QString, output);
    QCOMPARE(archived(), -1);
    // The statements and their values come from the template row; only the template and the output
    // file are given here.
    QCOMPARE(sorvi(1, {}, {}, path(templateName), path(output)), 0);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('|')));
    const QStringList paragraphs = TestDocuments::paragraphTexts(
        Format(format),
        TestDocuments::readEntry(path(output), TestDocuments::bodyPart(Format(format))));
    // The amount -1234567.5 appears as -1.234.567,5: points group the thousands, a comma marks the
    // decimals and the single decimal is not padded.
    QCOMPARE(paragraphs, (QStringList{"Spoštovani Žiga Kovač & <sin>", "Dolg: -1.234.567,5",
                                      "Prvi \"opomin\"", "Drugi", "Tretji"}));

    // The archive's first entry holds the produced document itself.
    auto entry = run(*session_, "SELECT ID, STEVILKA_VZORCA, DOKUMENT, DATOTEKA, USER_KREIRANJA, "
                                "USER_SPREMEMBE, DATUM_KREIRANJA, IDOPOMINA FROM DOKUMENTI_ARHIV");
    QCOMPARE(entry->FieldAsInteger(0), 1);
    QCOMPARE(entry->FieldAsInteger(1), 1);
    QCOMPARE(entry->FieldAsString(2), QDir::cleanPath(path(output)));
    QFile produced(path(output));
    QVERIFY(produced.open(QIODevice::ReadOnly));
    QCOMPARE(entry->FieldAsString(4), QStringLiteral("REFERENTKA"));
    QCOMPARE(entry->FieldAsString(5), QStringLiteral("REFERENTKA"));
    // The creation date is stored without a time of day, hence the comparison with the start of
    // today.
    QCOMPARE(entry->FieldAsDate(6), QDate::currentDate().startOfDay());
    QVERIFY(entry->FieldIsNull(7));
    // The bytes are read through a data set, whose AsBytes() gives the raw content to compare with
    // the file on disk.
    TOracleDataSet bytes;
    bytes.SetSession(session_.get());
    bytes.SQL() << "SELECT DATOTEKA FROM DOKUMENTI_ARHIV";
    bytes.Open();
    QCOMPARE(bytes.Fields(0).AsBytes(), produced.readAll());
    QVERIFY(!session_->InTransaction()); // the archive's posts committed

    // A second export to the same path replaces the file but adds an entry: the highest number
    // goes from 1 to 2.
    QCOMPARE(sorvi(1, {}, {}, path(templateName), path(output)), 0);
    QCOMPARE(run(*session_, "SELECT MAX(ID) FROM DOKUMENTI_ARHIV")->FieldAsInteger(0), 2);
    QCOMPARE(QString::fromUtf8(sorvi_last_document()), QDir::cleanPath(path(output)));
}

// A space or a tab counts as blank, just like an empty argument. With DOKUMENT also null, the
// output name is built from the template's path, so opomin.docx gives opomin.docx-DOKUMENT.DOC.
void tst_SorviExport::templateRowFillsBlanks() {
    run(*session_, "UPDATE SORVI SET DOKUMENT=NULL");
    BookmarkCount = 1500; // stale entries of an earlier run are never read
    QCOMPARE(sorvi(1, " ", "\t", "", " "), 0);
    QVERIFY(QFile::exists(path("opomin.docx-DOKUMENT.DOC")));
    // One value each for IME, PRIIMEK and ZNESEK and three for TEKST make 6. The count must start
    // again and not go on from 1500.
    QCOMPARE(BookmarkCount, 6);
}

// A setting that cannot be read costs a warning in the log, not a message to the user and not the
// document. The language is also written in lower case in the ini file and in upper case in the
// table.
void tst_SorviExport::translationSettingsDoNotCostTheDocument() {
    CreateTranslationTables(*session_);
    run(*session_, "INSERT INTO PREVOD_JEZIKI VALUES ('CRO', 'Hrvatski')");
    run(*session_, "INSERT INTO S_NASTAVITVE VALUES ('VELMOR', 'BARVE', 'OZADJECOLOR', 'abc')");
    session_->Commit();
    QFile ini(path("Velmor.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[VELMOR]\r\nLANGUAGE=cro\r\nTRANSLATE=1\r\n");
    ini.close();
    // Must be announced before the call that logs it. It also acts as a check, because Qt Test
    // fails the test if no such warning arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("OZADJECOLOR.*'abc'.*12632256"));
    QCOMPARE(sorvi(1, {}, {}, {}, {}), 0);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('|')));
    QVERIFY(QFile::exists(path("izpis.docx")));
    QCOMPARE(archived(), 1);
}

// A failing import is reported once, and the document is then produced and archived as usual.
void tst_SorviExport::unreadableTranslationScriptDoesNotCostTheDocument() {
    CreateTranslationTables(*session_);
    session_->Commit();
    QFile ini(path("VelmorTranslation.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[IMPORT]\r\nALL=1\r\n[FILES]\r\nALL=Translations.sql\r\n");
    ini.close();
    // A folder where the script should be: it exists but cannot be read.
    QVERIFY(QDir(database_->folder()).mkdir("Translations.sql"));
    QCOMPARE(sorvi(1, {}, {}, {}, {}), 0);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(
        messages_[0].startsWith("Cannot read the translation script " + path("Translations.sql")),
        qPrintable(messages_[0]));
    QVERIFY(QFile::exists(path("izpis.docx")));
    QCOMPARE(archived(), 1);
    // Read again from disk after the export: the request still stands at 1, unlike after a
    // successful import, which sets it to 0.
    ProfileFile commands(path("VelmorTranslation.ini"));
    QVERIFY(commands.Load());
    QCOMPARE(commands.ReadString(u"IMPORT", u"ALL", {}), QStringLiteral("1"));
}

// An import requested in the ini file is carried out by the next export, committed and marked as
// done, all without a message.
void tst_SorviExport::pendingImportRunsAtTheNextDocument() {
    CreateTranslationTables(*session_);
    session_->Commit();
    QFile ini(path("VelmorTranslation.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[IMPORT]\r\nTFORM3=1\r\n[FILES]\r\nTFORM3=Translations.sql\r\n");
    // Closing flushes the buffered text, which the export must find on disk when it reads the
    // file.
    ini.close();
    QFile script(path("Translations.sql"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME,DT_CHANGE) values "
                 "(12,'TForm3','SORVI',NULL);\r\n\r\n\r\n"
                 "Insert into prevod_org (ID_PREVODA,ID_PREVOD_ORG,NAME,ORGTEXT) values "
                 "(12,30,'Title','Opomini');\r\n\r\n\r\n");
    script.close();
    QCOMPARE(sorvi(1, {}, {}, {}, {}), 0);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('|')));
    QVERIFY(QFile::exists(path("izpis.docx")));
    QCOMPARE(archived(), 1);
    // A second connection sees only committed rows, so this proves that the import was not left in
    // the session's open transaction.
    auto other = database_->connect();
    QCOMPARE(run(*other, "SELECT COUNT(*) FROM PREVOD_ORG WHERE ID_PREVODA=12")->FieldAsInteger(0),
             1);
    // The counter stands one past the highest imported ID_PREVOD_ORG: 30 gives 31.
    QCOMPARE(
        run(*other, "SELECT STEVEC FROM S_KLJUCI WHERE IDKLJUC='Prevod_org'")->FieldAsInteger(0),
        31);
    // Carried out once: the next document imports nothing.
    QCOMPARE(sorvi(1, {}, {}, {}, {}), 0);
    QVERIFY(!QFile::exists(path("Translations.sql.log")));
    ProfileFile commands(path("VelmorTranslation.ini"));
    QVERIFY(commands.Load());
    // The flag is reset in the file itself, which keeps the second export from running the script
    // again.
    QCOMPARE(commands.ReadString(u"IMPORT", u"TFORM3", {}), QStringLiteral("0"));
}

// The column message is what the user sees, and reason is a part of the last error. An empty
// message means that nothing is shown and nothing is logged.
void tst_SorviExport::resultsAndMessages_data() {
    QTest::addColumn<int>("templateId");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    QTest::newRow("template file missing") << 1 << ""
                                           << "missing.docx" << 1 << ""
                                           << "";
    // The result is 0 although no document is produced: the user has already been told. The
    // message quotes only the statement that failed, not the whole text, while the reason depends
    // on which database the tests run against.
    QTest::newRow("statement fails")
        << 1 << "SELECT IME FROM KUPCI; SELECT NOPE FROM KUPCI"
        << "" << 0 << "Napaka v SQL queriju\r\r\rSELECT NOPE FROM KUPCI"
        << (qEnvironmentVariableIsEmpty("SORVI_TEST_POSTGRES") ? "no such column: NOPE"
                                                               : "column \"nope\" does not exist");
    // NOTES is a marker. The test replaces it with the real path, which is not known while this
    // table is being built.
    QTest::newRow("not a document") << 1 << ""
                                    << "notes.docx" << 1 << "Vzorca ne morem odpreti!NOTES"
                                    << "cannot open: not a word-processing document";
    // init() creates only row 1, so number 7 finds no template row and no template to open.
    QTest::newRow("template row missing") << 7 << ""
                                          << "" << 1 << "Vzorca ne morem odpreti!"
                                          << "";
}

void tst_SorviExport::resultsAndMessages() {
    QFETCH(int, templateId);
    QFETCH(QString, sql);
    QFETCH(QString, templateFile);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    // Static because a message handler is a plain function pointer and its lambda cannot capture.
    // It is cleared for each row, since it survives from one to the next.
    static QStringList logged;
    logged.clear();
    // Turns on the category's info messages, so the handler receives the reason at that level too.
    QLoggingCategory::setFilterRules("sorvi.host.info=true");
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& text) {
            // Other categories may log during the export; only the host's lines are compared.
            if (qstrcmp(context.category, "sorvi.host") == 0)
                logged << text;
        });
    QFile notes(path("notes.docx"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("plain text, no word-processing document");
    notes.close();
    const QString tpl = templateFile.isEmpty() ? QString() : path(templateFile);
    message.replace(QStringLiteral("NOTES"), path("notes.docx"));
    QCOMPARE(sorvi(templateId, sql, {}, tpl, {}), result);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules({});
    QCOMPARE(messages_, message.isEmpty() ? QStringList() : QStringList{message});
    // The message stays the system's; the last error and the log say why.
    const QString lastError = QString::fromUtf8(sorvi_last_error());
    QVERIFY2(lastError.contains(reason, Qt::CaseInsensitive), qPrintable(lastError));
    // A shown message goes with exactly one log line, and that line is the same text as the last
    // error.
    QCOMPARE(logged, message.isEmpty() ? QStringList() : QStringList{lastError});
    // In each of these cases the export stops before the archive, so not even the table exists.
    QCOMPARE(archived(), -1);
    QVERIFY(!QFile::exists(path("izpis.docx")));
}

// The NVL condition holds when :X arrives as null, so customer 1 is counted and ZNESEK becomes
// 1,00. Had PARAMETRI been used, :X would be '1', the count 0 and the paragraph different.
void tst_SorviExport::overridesSkipTheTemplateRow() {
    // With SQL, template and output given, PARAMETRI is not read: the list is one empty value.
    QCOMPARE(sorvi(1, "SELECT COUNT(*) ZNESEK FROM KUPCI WHERE ID=1 AND NVL(:X, '-')='-'", "",
                   path("opomin.docx"), path("o.docx")),
             0);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('|')));
    const QStringList paragraphs = TestDocuments::paragraphTexts(
        Format::Docx, TestDocuments::readEntry(path("o.docx"), "word/document.xml"));
    QCOMPARE(paragraphs.value(1), QStringLiteral("Dolg: 1,00"));
}

// Two placeholders meet a list with one value. No statement contributes a bookmark, yet the call
// succeeds: the template is saved with its bookmarks unfilled and archived like any other
// document.
void tst_SorviExport::tooManyPlaceholdersSavesTemplateUnchanged() {
    QCOMPARE(sorvi(1, "SELECT IME FROM KUPCI WHERE ID=:A AND ID=:B", "", path("opomin.docx"),
                   path("o.docx")),
             0);
    QCOMPARE(BookmarkCount, 0);
    // The two spaces after the first word are the template's own, one on each side of the empty
    // first name.
    QCOMPARE(TestDocuments::paragraphTexts(
                 Format::Docx, TestDocuments::readEntry(path("o.docx"), "word/document.xml")),
             (QStringList{"Spoštovani  ", "Dolg: ", ""}));
    QCOMPARE(archived(), 1);
}

// The column running says whether the application object is still there after the call. Printing
// ends it, while showing and saving keep it. Mode 256 gives the same outcome as mode 0.
void tst_SorviExport::modes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("prints");
    QTest::addColumn<int>("shows");
    QTest::addColumn<bool>("running");
    QTest::newRow("print") << 0 << 1 << 0 << false;
    QTest::newRow("256 is print") << 256 << 1 << 0 << false;
    QTest::newRow("show") << 1 << 0 << 1 << true;
    QTest::newRow("save only") << 2 << 0 << 0 << true;
}

void tst_SorviExport::modes() {
    QFETCH(int, mode);
    QFETCH(int, prints);
    QFETCH(int, shows);
    QFETCH(bool, running);
    QCOMPARE(sorvi(1, {}, {}, {}, {}, "R", mode), 0);
    // QStringList(n, text) holds n copies, so a count of 0 expects an empty log and 1 expects the
    // output path exactly once.
    QCOMPARE(recorded("print"), QStringList(prints, QDir::cleanPath(path("izpis.docx"))));
    QCOMPARE(recorded("show"), QStringList(shows, QDir::cleanPath(path("izpis.docx"))));
    QCOMPARE(bool(WordApplication::GetActiveObject()), running);
    // The entry is made in each mode, including the one that only saves.
    QCOMPARE(archived(), 1);
}

// A failed save comes back as -1 with the path in the last error and no message to the user. It
// happens before the archive is touched, and the data module is released on this way out too.
void tst_SorviExport::unwritableOutputReachesCaller() {
    const QString output = path("no/such/folder/izpis.docx");
    QCOMPARE(sorvi(1, {}, {}, {}, output), -1);
    QVERIFY2(QByteArray(sorvi_last_error()).contains(output.toUtf8()), sorvi_last_error());
    QVERIFY(messages_.isEmpty());
    QCOMPARE(archived(), -1);
    QVERIFY(!DM);
}

// A user name of 21 characters is refused when the entry is stored. By then the document is on
// disk, so the file stays, the archive table exists and it holds no row.
void tst_SorviExport::longUserNameReachesCaller() {
    QCOMPARE(sorvi(1, {}, {}, {}, {}, QString(21, QLatin1Char('U'))), -1);
    QCOMPARE(messages_.size(), 1);
    // The message shows the archive's own select statement, here for entry number 1.
    QVERIFY(messages_[0].startsWith("SELECT S.ID , S.STEVILKA_VZORCA STEVILKA_VZORCA "));
    QVERIFY(messages_[0].endsWith(" WHERE S.ID=1"));
    QVERIFY(QFile::exists(path("izpis.docx")));
    QCOMPARE(archived(), 0);
}

// The folder name (200) and the file name (85) are each short enough for a file system, but
// together they pass 255 characters. The file is written under its full path; only the DOKUMENT
// column receives the first 255 characters.
void tst_SorviExport::longPathIsCutForTheRowOnly() {
    const QString folder = path(QString(200, QLatin1Char('d')));
    QVERIFY(QDir().mkpath(folder));
    const QString output = folder + QStringLiteral("/") + QString(80, QLatin1Char('f')) + ".docx";
    QVERIFY(output.size() > 255);
    QCOMPARE(sorvi(1, {}, {}, {}, output), 0);
    TOracleDataSet entry;
    entry.SetSession(session_.get());
    entry.SQL() << "SELECT DOKUMENT, DATOTEKA FROM DOKUMENTI_ARHIV";
    entry.Open();
    QCOMPARE(entry.Fields(0).AsString(), QDir::cleanPath(output).left(255));
    QFile produced(output);
    QVERIFY(produced.open(QIODevice::ReadOnly));
    QCOMPARE(entry.Fields(1).AsBytes(), produced.readAll());
}

// Two entries share IDOPOMINA 35. The one with the higher ID must be shown, so 9 wins over 4.
void tst_SorviExport::reprintShowsLatestEntry() {
    run(*session_, CreateArchiveStatement());
    run(*session_, "INSERT INTO DOKUMENTI_ARHIV (ID, IDOPOMINA, DATOTEKA) VALUES (4, 35, :B)",
        {{"B", QByteArray("old")}});
    // The later entry has to be a real document, because it is opened after being written to the
    // temporary file; the earlier one is never opened.
    QFile::copy(path("opomin.odt"), path("copy.odt"));
    QFile latest(path("copy.odt"));
    QVERIFY(latest.open(QIODevice::ReadOnly));
    const QByteArray latestBytes = latest.readAll();
    run(*session_, "INSERT INTO DOKUMENTI_ARHIV (ID, IDOPOMINA, DATOTEKA) VALUES (9, 35, :B)",
        {{"B", latestBytes}});
    // ShowArchivedDocument() is called directly here, so the test sets up the data module that it
    // works with, and frees it at the end while the session still exists.
    CreateDataModule(session_.get());
    ShowArchivedDocument(35, "info");
    // The second argument becomes part of the temporary file's name, and the file is written to
    // the program folder.
    QFile temp(path("temp_arhiv_info.doc"));
    QVERIFY(temp.open(QIODevice::ReadOnly));
    QCOMPARE(temp.readAll(), latestBytes);
    QVERIFY(WordApplication::GetActiveObject()->Visible());
    QVERIFY(messages_.isEmpty());
    // No entry has IDOPOMINA 36: the user gets a message and nothing is thrown.
    ShowArchivedDocument(36, "info");
    QCOMPARE(messages_, QStringList{"Ovaj ispis nije bio pohranjen!"});
    FreeDataModule();
}

// Each expected entry is its number followed by "produced" when its bytes equal the output file,
// or by the stored bytes otherwise. A new number is the highest existing one plus one, so
// 2147483647 is followed by 2147483648, which needs 64 bits.
void tst_SorviExport::archiveNumbers_data() {
    QTest::addColumn<QString>("archiveTable");
    QTest::addColumn<QList<qint64>>("existing");
    QTest::addColumn<int>("documents");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("entries");
    const QString archive = CreateArchiveStatement();
    QTest::newRow("first entry") << archive << QList<qint64>{} << 1 << 0 << QString()
                                 << QStringList{"1 produced"};
    QTest::newRow("past 2^31, three documents")
        << archive << QList<qint64>{2147483647} << 3 << 0 << QString()
        << QStringList{"2147483647 old", "2147483648 produced", "2147483649 produced",
                       "2147483650 produced"};
    // The largest 64-bit number has no successor. The export must fail with a clear error and
    // leave the old entry alone, not wrap round to a negative number.
    QTest::newRow("no number left")
        << archive << QList<qint64>{std::numeric_limits<qint64>::max()} << 1 << -1
        << "DOKUMENTI_ARHIV has no entry number left after 9223372036854775807"
        << QStringList{"9223372036854775807 old"};
    // A database that refuses the bytes stores no row either.
    QTest::newRow("bytes refused")
        << QString(archive).replace("DATOTEKA BLOB", "DATOTEKA VARCHAR2(3)") << QList<qint64>{} << 1
        << -1 << QString() << QStringList{};
}

void tst_SorviExport::archiveNumbers() {
    QFETCH(QString, archiveTable);
    QFETCH(QList<qint64>, existing);
    QFETCH(int, documents);
    QFETCH(int, result);
    QFETCH(QString, error);
    QFETCH(QStringList, entries);
    run(*session_, archiveTable);
    for (qint64 id : existing)
        run(*session_, "INSERT INTO DOKUMENTI_ARHIV (ID, DATOTEKA) VALUES (:ID, 'old')",
            {{"ID", qlonglong(id)}});
    session_->Commit();
    for (int d = 0; d < documents; ++d) {
        QCOMPARE(sorvi(1, {}, {}, {}, {}), result);
        QVERIFY2(QString::fromUtf8(sorvi_last_error()).contains(error), sorvi_last_error());
        // Discards whatever the export left uncommitted, so the entries found below are those it
        // committed itself.
        session_->Rollback();
    }
    // Each export writes to the same file, so only the last document is left to compare with.
    // Three entries marked "produced" therefore also show that equal input gives equal bytes.
    QFile produced(path("izpis.docx"));
    QVERIFY(produced.open(QIODevice::ReadOnly));
    const QByteArray document = produced.readAll();
    TOracleDataSet rows;
    rows.SetSession(session_.get());
    rows.SQL() << "SELECT ID, DATOTEKA FROM DOKUMENTI_ARHIV ORDER BY ID";
    rows.Open();
    QStringList found;
    for (; !rows.Eof(); rows.Next()) {
        const QByteArray bytes = rows.Fields(1).AsBytes();
        found << rows.Fields(0).AsString() + (bytes == document ? " produced" : " " + bytes);
    }
    QCOMPARE(found, entries);
    QVERIFY(!DM);
}

// The modes are octal permission bits. An expected count of -1 means that the refused save came
// before the archive table was created.
void tst_SorviExport::existingOutputFile_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::addColumn<qint64>("entries");
    QTest::newRow("read-only file refused") << 0444 << -1 << qint64(-1);
    QTest::newRow("replaced file keeps its mode") << 0640 << 0 << qint64(1);
}

void tst_SorviExport::existingOutputFile() {
    QFETCH(int, mode);
    QFETCH(int, result);
    QFETCH(qint64, entries);
    const QString output = path("izpis.docx");
    QFile earlier(output);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier letter");
    earlier.close();
    // Set after writing, since a file with mode 0444 could no longer be opened for writing by its
    // ordinary owner.
    QVERIFY(::chmod(QFile::encodeName(output).constData(), mode_t(mode)) == 0);
    QCOMPARE(sorvi(1, {}, {}, {}, {}), result);
    struct stat after {};
    QVERIFY(::stat(QFile::encodeName(output).constData(), &after) == 0);
    // The mask drops the file type bits and keeps the permissions, which must be the same whether
    // the file was refused or replaced.
    QCOMPARE(int(after.st_mode & 07777), mode);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    // Opened again by name, so it reads what is there now: the earlier text exactly when the
    // export failed.
    QCOMPARE(earlier.readAll() == "earlier letter", result != 0);
    if (result != 0)
        QVERIFY2(QByteArray(sorvi_last_error()).contains(": cannot save: the file is read-only"),
                 sorvi_last_error());
    QCOMPARE(archived(), entries);
}

void tst_SorviExport::roundTripsPerDocument_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<bool>("translationTables");
    QTest::addColumn<int>("roundTrips");
    // The template row with the four translation settings, each template statement, and the
    // archive's row, which draws its number under the lock, with its bytes and the commit.
    QTest::newRow("template row") << "SELECT IME FROM KUPCI WHERE ID=:K" << QString() << true << 3;
    QTest::newRow("template row, no translation tables")
        << "SELECT IME FROM KUPCI WHERE ID=:K" << QString() << false << 3;
    QTest::newRow("all given: no template row") << "SELECT IME FROM KUPCI WHERE ID=:K"
                                                << "opomin.docx" << true << 3;
    // One more statement than in the rows above costs one more round trip, so 3 becomes 4.
    QTest::newRow("two statements") << letterQuery << "opomin.docx" << true << 4;
}

void tst_SorviExport::roundTripsPerDocument() {
    QFETCH(QString, sql);
    QFETCH(QString, templateFile);
    QFETCH(bool, translationTables);
    QFETCH(int, roundTrips);
    if (translationTables)
        CreateTranslationTables(*session_);
    // Ends the fixture's transaction before counting starts.
    session_->Commit();
    const QString tpl = templateFile.isEmpty() ? QString() : path(templateFile);
    QList<qint64> counted;
    for (int document = 1; document <= 4; ++document) {
        const qint64 before = session_->RoundTrips();
        QCOMPARE(sorvi(1, sql, "1", tpl, path(QStringLiteral("doc-%1.docx").arg(document))), 0);
        // Done before the count is taken, so a trip needed to finish the document belongs to that
        // document and not to the next.
        session_->Commit();
        counted << session_->RoundTrips() - before;
    }
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('|')));
    QCOMPARE(archived(), 4);
    // The first document creates the archive table, the second reads the catalogue once more
    // after that; from the third on, the documents only run their statements.
    if (!database_->postgres())
        roundTrips = 0; // an embedded database answers without a round trip
    // Skips the first two counts and compares those of documents three and four, which must cost
    // the same.
    QCOMPARE(counted.mid(2), (QList<qint64>{roundTrips, roundTrips}));
}

// The second expected entry ends in a space because its bytes are empty and the four parts are
// joined by spaces.
void tst_SorviExport::entriesCommittedTogether_data() {
    QTest::addColumn<bool>("commit");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("committed") << true
                               << QStringList{"1 7 a.docx first", "2 7 b.docx ",
                                              "3 8 c.docx third"};
    QTest::newRow("rolled back") << false << QStringList{};
}

// StoreArchiveEntry() leaves the commit to its caller, so several entries stand or fall together.
// The numbers 1, 2 and 3 are drawn inside one open transaction, each seeing the one before.
void tst_SorviExport::entriesCommittedTogether() {
    QFETCH(bool, commit);
    QFETCH(QStringList, entries);
    const QList<ArchiveEntry> stored{{7, "a.docx", "REFERENTKA", "first", std::nullopt},
                                     {7, "b.docx", "REFERENTKA", "", std::nullopt},
                                     {8, "c.docx", "REFERENTKA", "third", std::nullopt}};
    QList<qint64> numbers;
    for (const ArchiveEntry& entry : stored)
        numbers << StoreArchiveEntry(*session_, entry);
    QCOMPARE(numbers, (QList<qint64>{1, 2, 3}));
    QVERIFY(session_->InTransaction()); // nothing is committed until the caller commits
    if (commit)
        session_->Commit();
    else
        session_->Rollback();
    // A separate connection sees committed rows only. Its query must open after a rollback as
    // well, so the table has to outlast the entries.
    auto reader = database_->connect();
    TOracleDataSet rows;
    rows.SetSession(reader.get());
    rows.SQL() << "SELECT ID, STEVILKA_VZORCA, DOKUMENT, DATOTEKA FROM DOKUMENTI_ARHIV ORDER BY ID";
    rows.Open();
    QStringList found;
    for (; !rows.Eof(); rows.Next())
        found << QStringList{rows.Fields(0).AsString(), rows.Fields(1).AsString(),
                             rows.Fields(2).AsString(), QString::fromUtf8(rows.Fields(3).AsBytes())}
                     .join(' ');
    QCOMPARE(found, entries);
    QVERIFY(messages_.isEmpty());
}

// Supplies main(), which runs the private slots as tests. The class is declared in a source file,
// so the moc output is included below it.
QTEST_MAIN(tst_SorviExport)
#include "tst_sorviexport.moc"
