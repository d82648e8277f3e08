/*
 * Runs the sorvi program and the gettext and Qt translation tools as child processes, then checks
 * exit status, output, the files written and the rows left in the database. Before each test
 * init() makes a temporary folder, a database with three languages but no units, and a session on
 * it, and the helpers work on these shared members. Rows put in through the session must be
 * committed before sorvi runs, because the program reads them over its own connection. Expected
 * figures such as 8 entries with 5 translated follow from the table in addTexts(), so a change
 * there has to be carried into the tests. The round trips import an exported file into a second,
 * empty database and export again, so that whatever the file fails to carry shows up as a
 * difference.
 */
#include "PoFile.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;

// sorvi translations export, import and coverage as a user and a translator's tools see them.
class tst_TranslationFilesApp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void filesRewrittenByTheTools_data();
    void filesRewrittenByTheTools();
    void exportOptions_data();
    void exportOptions();
    void msgfmtAcceptsThePo();
    void lreleaseFindsEveryFinishedEntry();
    void lconvertKeepsThePairs();
    void badFiles_data();
    void badFiles();
    void halfACharacterReadAsReplacement();
    void coverage_data();
    void coverage();
    void coverageWalksTheLibrarysWindows();

private:
    struct Result {
        // The exit code, or -1 when the process crashed, which no expected status equals.
        int status;
        QString out;
        QString err;
    };
    Result sorvi(const QStringList& arguments);
    Result tool(const QString& program, const QStringList& arguments);
    // A database made by sorvi init, with the office's three languages.
    std::unique_ptr<TestDatabase> initialised();
    // Form3 and Form2 with texts in every awkward character, in every state in ENG.
    void addTexts(TOracleSession& session);
    // The name is relative to the temporary folder. The tests pass the result to programs as an
    // absolute path, except exportOptions(), which relies on the working directory.
    QString path(const QString& name) const { return files_->filePath(name); }
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    // Every row of the translation tables and the counters.
    QStringList everything(TOracleSession& session);

    // The files of a test, and the user's data folder of the program.
    std::unique_ptr<QTemporaryDir> files_;
    std::unique_ptr<TestDatabase> database_;
    // Members are destroyed in reverse order, so when the test object goes, the session goes
    // before the database it is connected to.
    std::unique_ptr<TOracleSession> session_;
};

// Runs one program to its end and collects what it printed. A program that cannot start or takes
// longer than 60 seconds ends the whole run through qFatal, since a Result could not describe it.
// Needs files_, so init() must have made the folder first.
tst_TranslationFilesApp::Result tst_TranslationFilesApp::tool(const QString& program,
                                                              const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A database named in the environment of whoever runs the tests must not reach the program;
    // the tests name theirs with --db.
    env.remove(u"SORVI_DB"_s);
    // Data and runtime folders lie inside the temporary folder, so a run neither reads nor changes
    // the user's own and each test starts without leftovers.
    env.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, files_->path());
    process.setProcessEnvironment(env);
    // Lets a test give a bare file name, as exportOptions() does, and find the file in the
    // temporary folder.
    process.setWorkingDirectory(files_->path());
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        qFatal("%s did not finish", qPrintable(program));
    // exitCode() means something only after a normal exit, hence the check before it is used.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

tst_TranslationFilesApp::Result tst_TranslationFilesApp::sorvi(const QStringList& arguments) {
    // SORVI_PROGRAM is a plain string literal from the build. Set between u"" and ""_s it joins
    // them into one UTF-16 literal with the suffix applied, which gives a QString. The macros for
    // lrelease and lconvert are used the same way further down.
    return tool(u"" SORVI_PROGRAM ""_s, arguments);
}

// The tables come from the program itself, so a failing sorvi init stops the run here instead of
// failing every test for a reason that is hard to see. Units and texts are left out: round trips
// use such a database as the empty target. The caller owns the result, and several can exist side
// by side.
std::unique_ptr<TestDatabase> tst_TranslationFilesApp::initialised() {
    auto database = std::make_unique<TestDatabase>();
    const Result result = sorvi({u"init"_s, u"--db"_s, database->url()});
    if (result.status != 0)
        qFatal("sorvi init: %s", qPrintable(result.err));
    auto session = database->connect();
    // Each string holds two SQL literals, the code and the name, pasted into the statement as they
    // are. The codes are what --language accepts and what the error messages list as known.
    for (const char* language : {"'SLO', 'Slovenščina'", "'CRO', 'Hrvatski'", "'ENG', 'English'"})
        run(*session, u"INSERT INTO PREVOD_JEZIKI VALUES ("_s + QString::fromUtf8(language) + u')');
    // Later sorvi calls connect on their own and would not see uncommitted languages.
    session->Commit();
    return database;
}

// Qt Test calls this before every test function and again for each data row, so rows share no
// files or texts. The folder comes first because initialised() runs sorvi, and tool() takes its
// environment and working directory from files_.
void tst_TranslationFilesApp::init() {
    files_ = std::make_unique<QTemporaryDir>();
    database_ = initialised();
    session_ = database_->connect();
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// in the test that asked for it.
QByteArray tst_TranslationFilesApp::read(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this function alone: the test is marked as failed, but the caller runs on.
// The file is closed, and so flushed, when it goes out of scope, before a program is started on
// it.
void tst_TranslationFilesApp::write(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives 8 entries, 6 in Form3 and 2 in Form2. In ENG five are finished (Y), two are placeholders
// (N) and one, lblNi, has no row at all. Must run on a database without units, since the ids are
// fixed.
void tst_TranslationFilesApp::addTexts(TOracleSession& session) {
    const QString letters = u"čćđšž ČĆĐŠŽ"_s;
    struct Row {
        int unit;
        int id;
        const char* name;
        QString source;
        const char* state; // Y, N or nothing
        QString text;
    };
    // The two N rows differ on purpose. The text of lblVrstice differs from its source, so it is
    // exported as an unfinished text; that of memoOkno equals its source and is exported as an
    // empty translation, just like lblNi with no row. That is why msgfmt counts 1 fuzzy and 2
    // untranslated messages. The sources also cover tab, backslash, both quotes, LF and CR LF.
    const Row rows[] = {
        {1, 1, "Title", u"Opomini – "_s + letters, "Y", u"Reminders – "_s + letters},
        {1, 2, "btnZapri", u"Zapri"_s, "Y", u"Close"_s},
        {1, 3, "lblPot", u"Pot:\tC:\\Temp\\\"Žlica\""_s, "Y", u"Path:\tC:\\Temp\\\"Spoon\""_s},
        {1, 4, "lblVrstice", u"Prva vrstica\nDruga đ"_s, "N", u"First line\nSecond đ"_s},
        {1, 5, "memoOkno", u"Don't ćao\r\nš"_s, "N", u"Don't ćao\r\nš"_s},
        {1, 6, "lblNi", u"Ni vrstice "_s + letters, nullptr, {}},
        {2, 7, "Title", u"Vzorci 'dokumentov'"_s, "Y", u"Templates 'of documents'"_s},
        {2, 8, "btnIzpis", u"Izpiši"_s, "Y", u"Print"_s},
    };
    run(session, u"INSERT INTO PREVOD_FORME VALUES (1, 'Form3', 'SORVI', NULL)"_s);
    run(session, u"INSERT INTO PREVOD_FORME VALUES (2, 'Form2', 'SORVI', NULL)"_s);
    for (const Row& row : rows) {
        run(session, u"INSERT INTO PREVOD_ORG VALUES (:UNIT, :ID, :NAME, :TEXT)"_s,
            {{u"UNIT"_s, row.unit},
             {u"ID"_s, row.id},
             {u"NAME"_s, QString::fromLatin1(row.name)},
             {u"TEXT"_s, row.source}});
        // A null state means no row for the language, which is not the same as a row with state N:
        // coverage calls the first missing and the second a placeholder.
        if (row.state)
            run(session,
                u"INSERT INTO PREVOD_DATA VALUES (:UNIT, :ID, :ID, :NAME, :TEXT, :STATE, 'ENG')"_s,
                {{u"UNIT"_s, row.unit},
                 {u"ID"_s, row.id},
                 {u"NAME"_s, QString::fromLatin1(row.name)},
                 {u"TEXT"_s, row.text},
                 {u"STATE"_s, QString::fromLatin1(row.state)}});
    }
    // The only Croatian text, for entry 2. It makes an export in CRO report 1 translated of 8, and
    // it must not turn up in an ENG file. Its own id 20 keeps clear of the ids 1 to 8 of the ENG
    // rows.
    run(session, u"INSERT INTO PREVOD_DATA VALUES (1, 2, 20, 'btnZapri', 'Zatvori', 'Y', 'CRO')"_s);
    session.Commit();
}

// Flattens the tables to one string per row with | between the fields, so two snapshots compare
// with a single QCOMPARE and a difference shows the row. The fixed order by the first column keeps
// equal contents equal. The change date and the counters are included, so even a write that leaves
// the texts alone is noticed.
QStringList tst_TranslationFilesApp::everything(TOracleSession& session) {
    QStringList rows;
    for (const char* select :
         {"SELECT ID_PREVODA, FORMNAME, PROGRAMNAME, DT_CHANGE FROM PREVOD_FORME ORDER BY 1",
          "SELECT ID_PREVOD_ORG, NAME, ORGTEXT FROM PREVOD_ORG ORDER BY 1",
          "SELECT ID_PREVOD_DATA, NAME, TRANSLTEXT, TRANSLATED, KODA_JEZIKA FROM PREVOD_DATA "
          "ORDER BY 1",
          "SELECT IDKLJUC, STEVEC FROM S_KLJUCI ORDER BY 1"}) {
        for (auto query = run(session, QLatin1String(select)); !query->Eof(); query->Next()) {
            QStringList values;
            for (int i = 0; i < query->FieldCount(); ++i)
                values << query->FieldAsString(i);
            rows << values.join(u'|');
        }
    }
    return rows;
}

void tst_TranslationFilesApp::roundTrip_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("holds");
    // The .po sample has two layers of escapes, C++ and then PO: four backslashes here are two in
    // the file and one in the text. The bytes c5 bd are Ž in UTF-8, and the hex escape ends there
    // because l is no hex digit.
    QTest::newRow("po") << "Form.po"
                        << QByteArray("msgctxt \"Form3|lblPot\"\n"
                                      "msgid \"Pot:\\tC:\\\\Temp\\\\\\\"\xc5\xbdlica\\\"\"\n"
                                      "msgstr \"Path:\\tC:\\\\Temp\\\\\\\"Spoon\\\"\"\n");
    // The carriage return has to be written as a byte element, because an XML parser turns a plain
    // CR LF into LF and the text would come back changed.
    QTest::newRow("ts") << "Form.ts"
                        << QByteArray(
                               "        <message>\n"
                               "            <source>Don't ćao<byte value=\"xd\"/>\n"
                               "š</source>\n"
                               "            <comment>memoOkno</comment>\n"
                               "            <translation type=\"unfinished\"></translation>\n"
                               "        </message>\n");
}

void tst_TranslationFilesApp::roundTrip() {
    QFETCH(QString, file);
    QFETCH(QByteArray, holds);
    addTexts(*session_);
    Result result = sorvi({u"translations"_s, u"export"_s, u"--db"_s, database_->url(),
                           u"--language"_s, u"ENG"_s, path(file)});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    // The 8 counts source texts whether or not ENG has a row for them; the 5 counts rows with
    // state Y.
    QCOMPARE(result.out, path(file) + u": 8 entries in ENG, 5 of them translated\n"_s);
    const QByteArray first = read(file);
    QVERIFY2(first.contains(holds), first.constData());

    const auto empty = initialised();
    // No --language here: the import has to find ENG from the language the file itself names.
    result = sorvi({u"translations"_s, u"import"_s, u"--db"_s, empty->url(), path(file)});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    // The 3 placeholders are the two N rows and lblNi, which had no row before. The import adds
    // one for it, so the two databases differ in that row although their exports agree.
    QCOMPARE(result.out, path(file) + u": 8 entries in ENG: 2 units and 8 source texts created, "
                                      "5 translations and 3 placeholders added, 0 translations "
                                      "updated, 0 unchanged\n"_s);
    const QString again = u"again."_s + QFileInfo(file).suffix();
    result = sorvi({u"translations"_s, u"export"_s, u"--db"_s, empty->url(), u"--language"_s,
                    u"ENG"_s, path(again)});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    // Compared byte for byte, so the order of the entries and the header must not depend on the
    // database either. Two unreadable files cannot pass as equal, since the first was already
    // checked for its sample.
    QCOMPARE(read(again), first);
}

void tst_TranslationFilesApp::filesRewrittenByTheTools_data() {
    QTest::addColumn<QString>("exported");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments"); // IN and OUT stand for the two files
    QTest::addColumn<QString>("rewritten");
    // A width of 30 breaks long strings over several quoted lines, which the reader has to join
    // again.
    QTest::newRow("msgcat wraps the .po at 30 columns")
        << "Form.po"
        << "msgcat" << QStringList{u"-w"_s, u"30"_s, u"IN"_s, u"-o"_s, u"OUT"_s} << "wrapped.po";
    QTest::newRow("lconvert writes the .ts again")
        << "Form.ts" << SORVI_LCONVERT << QStringList{u"-i"_s, u"IN"_s, u"-o"_s, u"OUT"_s}
        << "linguist.ts";
    QTest::newRow("lconvert turns the .ts into a .po")
        << "Form.ts" << SORVI_LCONVERT << QStringList{u"-i"_s, u"IN"_s, u"-o"_s, u"OUT"_s}
        << "linguist.po";
}

// What a tool wrote from our file imports into an empty database as our file does.
void tst_TranslationFilesApp::filesRewrittenByTheTools() {
    QFETCH(QString, exported);
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, rewritten);
    addTexts(*session_);
    QVERIFY(sorvi({u"translations"_s, u"export"_s, u"--db"_s, database_->url(), u"--language"_s,
                   u"ENG"_s, path(exported)})
                .status == 0);
    // The data functions run before the folder of the row exists, so they can hold only the marks
    // IN and OUT. The replacement is case-sensitive and works inside strings, so no other argument
    // may contain these capitals.
    arguments.replaceInStrings(u"IN"_s, path(exported));
    arguments.replaceInStrings(u"OUT"_s, path(rewritten));
    // The fetched variable tool hides the method of the same name, hence this->.
    Result result = this->tool(tool, arguments);
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const auto empty = initialised();
    // ENG is named, so the test does not depend on the language header the tool wrote.
    result = sorvi({u"translations"_s, u"import"_s, u"--db"_s, empty->url(), u"--language"_s,
                    u"ENG"_s, path(rewritten)});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    // Exported in the first format again, not in the tool's: a .ts turned into a .po comes back as
    // .ts and can be compared with the original export.
    result = sorvi({u"translations"_s, u"export"_s, u"--db"_s, empty->url(), u"--language"_s,
                    u"ENG"_s, path(u"again."_s + QFileInfo(exported).suffix())});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QCOMPARE(QString::fromUtf8(read(u"again."_s + QFileInfo(exported).suffix())),
             QString::fromUtf8(read(exported)));
}

void tst_TranslationFilesApp::exportOptions_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says"); // standard output, else standard error
    // --format wins over the extension, so .txt is accepted here, while the same extension without
    // the option is refused below.
    QTest::newRow("one unit, the format given")
        << QStringList{u"--form"_s, u"Form2"_s, u"--format"_s, u"ts"_s, u"--language"_s, u"ENG"_s}
        << "Form2.txt" << 0 << "Form2.txt: 2 entries in ENG, 2 of them translated\n";
    QTest::newRow("the language of Velmor.ini")
        << QStringList{u"--home"_s, u"HOME"_s} << "Form.po" << 0
        << "Form.po: 8 entries in CRO, 1 of them translated\n";
    // A program without units gives an empty file and status 0; only a unit asked for by name and
    // not found is a failure, with status 1. Wrong arguments give status 2 and a hint to --help.
    QTest::newRow("another program")
        << QStringList{u"--program"_s, u"VELMOR"_s, u"--language"_s, u"ENG"_s} << "Form.po" << 0
        << "Form.po: 0 entries in ENG, 0 of them translated\n";
    QTest::newRow("a unit that is not there")
        << QStringList{u"--form"_s, u"Form9"_s, u"--language"_s, u"ENG"_s} << "Form.po" << 1
        << "sorvi: the program SORVI has no unit Form9 with entries\n";
    QTest::newRow("an extension that names no format")
        << QStringList{u"--language"_s, u"ENG"_s} << "Form.txt" << 2
        << "sorvi translations export: cannot tell the format of 'Form.txt' from its extension; "
           "give --format po or ts\nTry 'sorvi translations export --help'.\n";
    QTest::newRow("a format that is not one")
        << QStringList{u"--format"_s, u"xliff"_s} << "Form.po" << 2
        << "sorvi translations export: --format takes po or ts, not 'xliff'\nTry 'sorvi "
           "translations export --help'.\n";
    QTest::newRow("an unknown language")
        << QStringList{u"--language"_s, u"GER"_s} << "Form.po" << 2
        << "sorvi translations export: unknown language 'GER'; known: CRO, ENG, SLO\nTry 'sorvi "
           "translations export --help'.\n";
}

void tst_TranslationFilesApp::exportOptions() {
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QString, says);
    addTexts(*session_);
    // Written for every row, but only the row that passes --home sees it. With no --language
    // given, the CRO in it decides the language.
    write(u"Velmor.ini"_s, "[VELMOR]\nLANGUAGE=CRO\n");
    options.replaceInStrings(u"HOME"_s, files_->path());
    // The file goes in as a bare name, so the messages hold no temporary path and can be spelled
    // out in full in the data.
    const Result result =
        sorvi(QStringList{u"translations"_s, u"export"_s, u"--db"_s, database_->url()} + options +
              QStringList{file});
    QCOMPARE(status == 0 ? result.out : result.err, says);
    QCOMPARE(result.status, status);
    // A refused export must not leave a file behind, not even an empty one.
    QCOMPARE(QFile::exists(path(file)), status == 0);
}

void tst_TranslationFilesApp::msgfmtAcceptsThePo() {
    addTexts(*session_);
    QVERIFY(sorvi({u"translations"_s, u"export"_s, u"--db"_s, database_->url(), u"--language"_s,
                   u"ENG"_s, path(u"Form.po"_s)})
                .status == 0);
    // msgfmt prints its statistics on standard error, which is why they are looked for in err. The
    // header entry is not counted: 5 + 1 + 2 are the 8 entries.
    const Result result = tool(u"msgfmt"_s, {u"--check"_s, u"--statistics"_s, u"-o"_s,
                                             path(u"Form.mo"_s), path(u"Form.po"_s)});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err,
             u"5 translated messages, 1 fuzzy translation, 2 untranslated messages.\n"_s);
}

// Compiled without the unfinished messages, as the engine uses no placeholder.
void tst_TranslationFilesApp::lreleaseFindsEveryFinishedEntry() {
    addTexts(*session_);
    QVERIFY(sorvi({u"translations"_s, u"export"_s, u"--db"_s, database_->url(), u"--language"_s,
                   u"ENG"_s, path(u"Form.ts"_s)})
                .status == 0);
    // By default lrelease keeps unfinished messages that have a text, so without -nounfinished the
    // lookup of lblVrstice would return its placeholder.
    const Result result = tool(u"" SORVI_LRELEASE ""_s, {u"-nounfinished"_s, path(u"Form.ts"_s),
                                                         u"-qm"_s, path(u"Form.qm"_s)});
    QVERIFY2(result.status == 0, qPrintable(result.err + result.out));
    QTranslator translator;
    QVERIFY(translator.load(path(u"Form.qm"_s)));
    QStringList found;
    for (auto rows = run(*session_, u"SELECT f.FORMNAME, o.ORGTEXT, o.NAME, d.TRANSLTEXT, "
                                    "d.TRANSLATED FROM PREVOD_FORME f, PREVOD_ORG o, PREVOD_DATA "
                                    "d WHERE f.ID_PREVODA=o.ID_PREVODA AND "
                                    "o.ID_PREVOD_ORG=d.ID_PREVOD_ORG AND d.KODA_JEZIKA='ENG' "
                                    "ORDER BY o.ID_PREVOD_ORG"_s);
         !rows->Eof(); rows->Next()) {
        // The three keys of a lookup are the unit as context, the source text and the entry name
        // as disambiguation. All of them go in as UTF-8, so this also checks that the letters
        // survived lrelease.
        const QString translated =
            translator.translate(rows->FieldAsString(0).toUtf8().constData(),
                                 rows->FieldAsString(1).toUtf8().constData(),
                                 rows->FieldAsString(2).toUtf8().constData());
        found << rows->FieldAsString(2) + u'=' + translated;
        // translate() returns a null string for a message that is not in the file, which is what
        // an N row must give.
        QCOMPARE(translated, rows->FieldAsString(4) == u"Y"_s ? rows->FieldAsString(3) : QString());
    }
    // Seven ENG rows, 5 finished and 2 placeholders; lblNi has none and drops out of the join. The
    // count keeps the loop from passing on an empty result.
    QCOMPARE(found.size(), 7);
}

void tst_TranslationFilesApp::lconvertKeepsThePairs() {
    addTexts(*session_);
    QVERIFY(sorvi({u"translations"_s, u"export"_s, u"--db"_s, database_->url(), u"--language"_s,
                   u"ENG"_s, path(u"Form.ts"_s)})
                .status == 0);
    QVERIFY(sorvi({u"translations"_s, u"export"_s, u"--db"_s, database_->url(), u"--language"_s,
                   u"ENG"_s, path(u"Form.po"_s)})
                .status == 0);
    const Result result = tool(u"" SORVI_LCONVERT ""_s,
                               {u"-i"_s, path(u"Form.ts"_s), u"-o"_s, path(u"lconvert.po"_s)});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    // Reduces a catalogue to its finished source and translation texts. Sorting makes the
    // comparison independent of the order in which lconvert writes entries, and contexts are left
    // out of it.
    auto pairs = [](const ExchangeCatalogue& catalogue) {
        QStringList pairs;
        for (const ExchangeEntry& entry : catalogue.entries)
            if (entry.finished)
                pairs << entry.source + u" -> "_s + entry.translation;
        pairs.sort();
        return pairs;
    };
    const QStringList converted = pairs(ReadPoFile(read(u"lconvert.po"_s)));
    // Without the fixed count two empty lists would compare as equal.
    QCOMPARE(converted.size(), 5);
    QCOMPARE(converted, pairs(ReadPoFile(read(u"Form.po"_s))));
}

void tst_TranslationFilesApp::badFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    const QByteArray header = "msgid \"\"\nmsgstr \"\"\n\"Language: en\\n\"\n\n"
                              "msgctxt \"Form3|btnZapri\"\nmsgid \"Zapri\"\nmsgstr \"Close\"\n\n";
    QTest::newRow("po: a string without its closing quote")
        << "bad.po" << header + "msgctxt \"Form3|lblIme\"\nmsgid \"Ime\nmsgstr \"Name\"\n"
        << QStringList() << 1 << "bad.po:10: the string has no closing double quote";
    QTest::newRow("po: a context without |")
        << "bad.po" << header + "msgctxt \"Form3.lblIme\"\nmsgid \"Ime\"\nmsgstr \"Name\"\n"
        << QStringList() << 1 << "bad.po:9: the context 'Form3.lblIme' has no \"|\"";
    QTest::newRow("po: an entry without context")
        << "bad.po" << header + "msgid \"Ime\"\nmsgstr \"Name\"\n"
        << QStringList() << 1 << "bad.po:9: the entry has no msgctxt FORMNAME|NAME";
    QTest::newRow("po: plural forms")
        << "bad.po" << header + "msgctxt \"Form3|lblIme\"\nmsgid \"Ime\"\nmsgid_plural \"Imena\"\n"
        << QStringList() << 1 << "bad.po:11: plural forms are not supported";
    QTest::newRow("po: an unknown escape")
        << "bad.po" << header + "msgctxt \"Form3|lblIme\"\nmsgid \"Ime\\q\"\nmsgstr \"Name\"\n"
        << QStringList() << 1 << "bad.po:10: unknown escape \\q";
    QTest::newRow("po: one entry twice")
        << "bad.po" << header + "msgctxt \"Form3|btnZapri\"\nmsgid \"Zapri\"\nmsgstr \"Shut\"\n"
        << QStringList() << 1
        << "bad.po:9: the entry Form3|btnZapri is there twice (also at line 5)";
    // replace() changes the array in place, so it works on a copy. The only "en" in this header is
    // the language.
    QTest::newRow("po: a language with no code")
        << "bad.po" << QByteArray(header).replace("en", "fr") << QStringList() << 1
        << "bad.po: the file's language 'fr' maps to no code of PREVOD_JEZIKI (CRO, ENG, SLO); "
           "give --language CODE";
    // The byte e8 opens a three-byte sequence in UTF-8, but a quote follows it, so the text cannot
    // be decoded.
    QTest::newRow("po: not the charset it names")
        << "bad.po"
        << QByteArray("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                      "msgctxt \"Form3|btnZapri\"\nmsgid \"Zapri \xe8\"\nmsgstr \"Close\"\n")
        << QStringList() << 1 << "bad.po: the file is not valid UTF-8";
    const QByteArray ts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TS version=\"2.1\" "
                          "language=\"en\">\n<context>\n<name>Form3</name>\n";
    QTest::newRow("ts: XML that does not parse")
        << "bad.ts"
        << ts + "<message><source>Zapri</source><comment>btnZapri</comment>\n"
                "<translation>Close</message>\n</context>\n</TS>\n"
        << QStringList() << 1 << "bad.ts:6: Opening and ending tag mismatch.";
    QTest::newRow("ts: a message without comment")
        << "bad.ts"
        << ts + "<message><source>Zapri</source><translation>Close</translation></message>\n"
                "</context>\n</TS>\n"
        << QStringList() << 1
        << "bad.ts:5: the message in context Form3 has no comment, which names its entry";
    // The quotes belong to the search text: a bare en would also match inside the word encoding.
    QTest::newRow("ts: a language with no code")
        << "bad.ts"
        << QByteArray(ts).replace("\"en\"", "\"de\"") +
               "<message><source>Zapri</source><comment>btnZapri</comment>"
               "<translation>Schließen</translation></message>\n</context>\n</TS>\n"
        << QStringList() << 1
        << "bad.ts: the file's language 'de' maps to no code of PREVOD_JEZIKI (CRO, ENG, SLO); "
           "give --language CODE";
    // The content would import on its own, so the refusal can come only from the option.
    QTest::newRow("an unknown language given")
        << "good.po" << header << QStringList{u"--language"_s, u"GER"_s} << 2
        << "sorvi translations import: unknown language 'GER'; known: CRO, ENG, SLO";
}

void tst_TranslationFilesApp::badFiles() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, error);
    addTexts(*session_);
    const QStringList before = everything(*session_);
    write(file, content);
    const Result result =
        sorvi(QStringList{u"translations"_s, u"import"_s, u"--db"_s, database_->url()} + options +
              QStringList{path(file)});
    QCOMPARE(result.status, status);
    QString err = result.err;
    // The program reports the full path it was given; cutting the folder leaves the bare names the
    // data expects.
    err.replace(files_->path() + u'/', QString());
    // Failures of status 1 begin with the program's name, added here, while errors of status 2
    // already carry the command in the data. Only the start is compared, because more text may
    // follow, such as the hint to --help.
    QVERIFY2(err.startsWith(status == 1 ? u"sorvi: "_s + error : error), qPrintable(err));
    // An import is all or nothing: the good entry ahead of the bad one must not leave a trace
    // either.
    QCOMPARE(everything(*session_), before);
}

// A .ts file whose encoding yields half a UTF-16 pair: read as U+FFFD, as undecodable bytes
// are, so the file written from it reads again.
void tst_TranslationFilesApp::halfACharacterReadAsReplacement() {
    const QString ts = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<TS version=\"2.1\" "
                       "language=\"en\">\n<context>\n<name>Form3</name>\n<message><source>Zapri"
                       "</source><comment>btnZapri</comment><translation>Clo@se</translation>"
                       "</message>\n</context>\n</TS>\n"_s;
    // The byte order mark of little-endian UTF-16, so each unit below goes out with its low byte
    // first.
    QByteArray bytes("\xff\xfe");
    for (const QChar c : ts) {
        // The @ stands for a lone low surrogate, which a QString literal could not spell plainly.
        // dd7a lies in dc00 to dfff and is valid only after a high surrogate; here it follows the
        // letter o. It is written as the bytes 7a dd.
        const char16_t unit = c == u'@' ? char16_t(0xdd7a) : c.unicode();
        bytes += char(unit & 0xff);
        bytes += char(unit >> 8);
    }
    write(u"half.ts"_s, bytes);
    Result result =
        sorvi({u"translations"_s, u"import"_s, u"--db"_s, database_->url(), path(u"half.ts"_s)});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    result = sorvi({u"translations"_s, u"export"_s, u"--db"_s, database_->url(), u"--language"_s,
                    u"ENG"_s, path(u"out.ts"_s)});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY2(read(u"out.ts"_s).contains(u"<translation>Clo\ufffdse</translation>"_s.toUtf8()),
             read(u"out.ts"_s).constData());
    const auto empty = initialised();
    result = sorvi({u"translations"_s, u"import"_s, u"--db"_s, empty->url(), path(u"out.ts"_s)});
    QVERIFY2(result.status == 0, qPrintable(result.err));
}

void tst_TranslationFilesApp::coverage_data() {
    QTest::addColumn<QStringList>("rows"); // unit, entry name, ENG state (Y, N or - for none)
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("report");
    // The table is compared as a whole, so column widths and spaces count.
    const QString heading =
        u"Unit   Language Entries Finished Placeholders Missing Changed   Share\n"_s;
    QTest::newRow("all finished")
        << QStringList{u"Form3 Title Y"_s, u"Form3 btnZapri Y"_s}
        << QStringList{u"--language"_s, u"ENG"_s} << 0
        << heading + u"Form3  ENG            2        2            0       0       0  100.0%\n"
                     "Total  ENG            2        2            0       0       0  100.0%\n"_s;
    QTest::newRow("placeholders and missing, with details")
        << QStringList{u"Form3 Title Y"_s, u"Form3 btnZapri N"_s, u"Form3 lblIme -"_s,
                       u"Form2 Title Y"_s}
        << QStringList{u"--language"_s, u"ENG"_s, u"--details"_s} << 0
        << heading + u"Form2  ENG            1        1            0       0       0  100.0%\n"
                     "Form3  ENG            3        1            1       1       0   33.3%\n"
                     "    placeholder:       btnZapri\n"
                     "    missing:           lblIme\n"
                     "Total  ENG            4        2            1       1       0   50.0%\n"_s;
    // Without --language there is a line for each language, and the total adds them up: one entry
    // in three languages makes 3, of which 1 is finished, or 33.3%.
    QTest::newRow("every language")
        << QStringList{u"Form3 Title Y"_s} << QStringList() << 0
        << heading + u"Form3  CRO            1        0            0       1       0    0.0%\n"
                     "Form3  ENG            1        1            0       0       0  100.0%\n"
                     "Form3  SLO            1        0            0       1       0    0.0%\n"
                     "Total                 3        1            0       2       0   33.3%\n"_s;
    // The total of 66.7 is above 60, yet the status is 1: the 50.0 of Form3 alone is enough to
    // fail. The report is still printed in full, and nothing goes to standard error.
    QTest::newRow("below --min")
        << QStringList{u"Form3 Title Y"_s, u"Form3 btnZapri N"_s, u"Form2 Title Y"_s}
        << QStringList{u"--language"_s, u"ENG"_s, u"--min"_s, u"60"_s, u"--format"_s, u"csv"_s} << 1
        << u"kind,unit,language,entry,entries,finished,placeholders,missing,changed,share\n"
           "unit,Form2,ENG,,1,1,0,0,0,100.0\n"
           "unit,Form3,ENG,,2,1,1,0,0,50.0\n"
           "total,Total,ENG,,3,2,1,0,0,66.7\n"_s;
    // A share equal to the limit passes. With --details the csv gets a row per entry, with the
    // figures left empty.
    QTest::newRow("at --min, with details")
        << QStringList{u"Form3 Title Y"_s, u"Form3 btnZapri N"_s}
        << QStringList{u"--language"_s, u"ENG"_s, u"--min"_s,    u"50"_s,
                       u"--format"_s,   u"csv"_s, u"--details"_s}
        << 0
        << u"kind,unit,language,entry,entries,finished,placeholders,missing,changed,share\n"
           "unit,Form3,ENG,,2,1,1,0,0,50.0\n"
           "placeholder,Form3,ENG,btnZapri,,,,,,\n"
           "total,Total,ENG,,2,1,1,0,0,50.0\n"_s;
}

void tst_TranslationFilesApp::coverage() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, report);
    // Another program's unit of the same name is not reported.
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (9, 'Form3', 'SORVI', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (9, 99, 'lblDrugo', 'x')"_s);
    // Numbers the units from 1 in the order in which they first appear, while entry ids run on
    // across units. Both stay clear of the 9 and 99 used above.
    QHash<QString, int> units;
    int id = 0;
    for (const QString& row : rows) {
        const QStringList parts = row.split(u' ');
        if (!units.contains(parts[0])) {
            units.insert(parts[0], int(units.size()) + 1);
            run(*session_, u"INSERT INTO PREVOD_FORME VALUES (:ID, :NAME, 'OFFICE', NULL)"_s,
                {{u"ID"_s, units.value(parts[0])}, {u"NAME"_s, parts[0]}});
        }
        const int unit = units.value(parts[0]);
        ++id;
        run(*session_, u"INSERT INTO PREVOD_ORG VALUES (:UNIT, :ID, :NAME, 'x')"_s,
            {{u"UNIT"_s, unit}, {u"ID"_s, id}, {u"NAME"_s, parts[1]}});
        if (parts[2] != u"-"_s)
            run(*session_,
                u"INSERT INTO PREVOD_DATA VALUES (:UNIT, :ID, :ID, :NAME, 'y', :STATE, 'ENG')"_s,
                {{u"UNIT"_s, unit}, {u"ID"_s, id}, {u"NAME"_s, parts[1]}, {u"STATE"_s, parts[2]}});
    }
    session_->Commit();
    // OFFICE is a program of the test's own, so the report holds just the rows put in here. For
    // the default program, SORVI, the library's windows would be counted as well.
    const Result result = sorvi(QStringList{u"translations"_s, u"coverage"_s, u"--db"_s,
                                            database_->url(), u"--program"_s, u"OFFICE"_s} +
                                options);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, report);
    QCOMPARE(result.status, status);
}

// The library's windows are walked: what was never recorded is missing, a changed caption is
// listed, and the windows' other texts do not hide it.
void tst_TranslationFilesApp::coverageWalksTheLibrarysWindows() {
    for (const char* statement :
         {"INSERT INTO PREVOD_FORME VALUES (1, 'Form2', 'SORVI', NULL)",
          "INSERT INTO PREVOD_ORG VALUES (1, 1, 'btnZapri', '&Zapri')",
          "INSERT INTO PREVOD_ORG VALUES (1, 2, 'Title', 'Vzorci')",
          "INSERT INTO PREVOD_DATA VALUES (1, 1, 1, 'btnZapri', '&Close', 'Y', 'ENG')",
          "INSERT INTO PREVOD_DATA VALUES (1, 2, 2, 'Title', 'Templates', 'Y', 'ENG')"})
        run(*session_, QLatin1String(statement));
    session_->Commit();
    const Result result = sorvi({u"translations"_s, u"coverage"_s, u"--db"_s, database_->url(),
                                 u"--language"_s, u"ENG"_s, u"--details"_s});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    const QStringList lines = result.out.split(u'\n');
    // The two recorded entries and the 6 missing ones make 8. The changed Title still counts as
    // finished, so the share is 2 of 8, or 25.0%.
    QCOMPARE(lines.value(1),
             u"Form2  ENG            8        2            0       6       1   25.0%"_s);
    // indexOf() with an expression wants the whole string to match, hence the .* at the end. The
    // details of Form2 are the lines between its own line and this one.
    const qsizetype form3 = lines.indexOf(QRegularExpression(u"^Form3 .*"_s));
    QVERIFY2(form3 > 1, qPrintable(result.out));
    QCOMPARE(
        lines.mid(2, form3 - 2),
        QStringList(
            {u"    missing:           btnIzberiDokument"_s,
             u"    missing:           btnIzberiVzorec"_s, u"    missing:           lblDokument"_s,
             u"    missing:           lblSqlVprasanje"_s, u"    missing:           lblStevilo"_s,
             u"    missing:           lblVzorec"_s, u"    changed:           Title"_s}));
    // Nothing of the letters window was recorded: all of it is missing.
    const QStringList counts = lines[form3].simplified().split(u' ');
    // Fields 2 and 5 are the entries and the missing ones, after the unit and the language.
    // Comparing them with each other spares the test a fixed number of texts in that window.
    QCOMPARE(counts.value(2), counts.value(5));
    // Grid columns are entries too, named by grid and column rather than by a control of their
    // own.
    QVERIFY(lines.contains(u"    missing:           GridOpomini.Column.PRIIMEK"_s));
}

// The tests need an event loop application but no display. The moc file is included because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_TranslationFilesApp)
#include "tst_translationfiles_app.moc"
