#include "OracleDataSet.h"
#include "OracleError.h"
#include "TestDatabase.h"
#include "TestDocuments.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The archive table as the program creates it.
const QString archiveTable = "CREATE TABLE DOKUMENTI_ARHIV (ID INTEGER, STEVILKA_VZORCA INTEGER, "
                             "DOKUMENT VARCHAR2(255), KOMENTAR VARCHAR2(255), IDOPOMINA INTEGER, "
                             "IDPLOVILA INTEGER, IDKUPCA INTEGER, VZOREC VARCHAR2(255), DATOTEKA "
                             "BLOB, USER_KREIRANJA VARCHAR2(20), DATUM_KREIRANJA DATE, "
                             "USER_SPREMEMBE VARCHAR2(20), DATUM_SPREMEMBE DATE)";

} // namespace

// The sorvi program as a user runs it.
class tst_App : public QObject {
    Q_OBJECT

private slots:
    void init();
    void help_data();
    void help();
    void everyCommandHasAnOptionRow();
    void everyListedOptionParses_data();
    void everyListedOptionParses();
    void manualDescribesEveryOption();
    void quietRuns_data();
    void quietRuns();
    void initDemo();
    void initDefaultDatabase();
    void initAddsTheTranslationKeys_data();
    void initAddsTheTranslationKeys();
    void badInput_data();
    void badInput();
    void documentFromDemo();
    void translationSettingsWithoutWindow();
    void translationsImport_data();
    void translationsImport();
    void translationsExportThenImportElsewhere();
    void translationUnits_data();
    void translationUnits();
    void wordProcessorReadsEveryValue_data();
    void wordProcessorReadsEveryValue();
    void documentFailures_data();
    void documentFailures();
    void batchFromParameterFile();
    void parallelBatch_data();
    void parallelBatch();
    void archiveAlikeForAnyJobs();
    void ctrlCStopsBatch_data();
    void ctrlCStopsBatch();
    void badTemplates_data();
    void badTemplates();
    void archiveEntries_data();
    void parameterListsFromPipes_data();
    void parameterListsFromPipes();
    void batchStopsWhenConnectionIsLost();
    void interruptedBatchLosesNothing();
    void archiveEntries();
    void parametersNeverChangeTheStatement_data();
    void parametersNeverChangeTheStatement();
    void oracleExpressionsInATemplate();

private:
    void checkArchive(const QStringList& folders);
    void checkBatchArchive(const QString& folder, const QList<int>& lines, int customers);
    QString writeLines(int count, const QList<int>& notNumbers = {});
    struct Result {
        int status;
        QString out;
        QString err;
    };
    Result sorvi(const QStringList& arguments, const QProcessEnvironment& environment = {},
                 const QString& program = SORVI_PROGRAM);

    std::unique_ptr<TestDatabase> database_;
};

void tst_App::init() {
    database_ = std::make_unique<TestDatabase>();
}

tst_App::Result tst_App::sorvi(const QStringList& arguments, const QProcessEnvironment& environment,
                               const QString& program) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("SORVI_DB"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), database_->folder() + QStringLiteral("/data"));
    for (const QString& key : environment.keys())
        env.insert(key, environment.value(key));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        qFatal("sorvi did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void tst_App::help_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    QTest::newRow("program") << QStringList{"--help"} << "sorvi COMMAND";
    QTest::newRow("version") << QStringList{"--version"} << "sorvi " SORVI_VERSION "\n";
    QTest::newRow("init") << QStringList{"init", "--help"} << "--demo";
    QTest::newRow("document") << QStringList{"document", "--help"} << "--params-file";
    QTest::newRow("archive") << QStringList{"archive", "--help"} << "get ID -o FILE";
    QTest::newRow("templates") << QStringList{"templates", "--help"} << "template administration";
    QTest::newRow("letters") << QStringList{"letters", "--help"} << "committed at once";
    QTest::newRow("translations in the list") << QStringList{"--help"} << "translations";
    QTest::newRow("translations") << QStringList{"translations", "--help"} << "settings ";
    QTest::newRow("translations settings")
        << QStringList{"translations", "settings", "--help"} << "--write-mode <on|off>";
}

void tst_App::help() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const Result result = sorvi(arguments);
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(says), qPrintable(result.out));
}

namespace {

// Each form of every command: the words whose --help a user reads, and what then chooses the form.
struct CommandForm {
    QStringList help;
    QStringList form;
};
const QList<CommandForm> commandForms = {
    {{"init"}, {}},
    {{"document"}, {"--template", "1"}},
    {{"archive"}, {"list"}},
    {{"archive"}, {"get", "1"}},
    {{"templates"}, {}},
    {{"letters"}, {"--customer", "1"}},
    {{"translations"}, {}},
    {{"translations", "settings"}, {}},
    // A script or a translators' file, told apart by the file's name.
    {{"translations", "export"}, {"out.sql"}},
    {{"translations", "export"}, {"out.po"}},
    {{"translations", "export", "out.po"}, {}},
    {{"translations", "import"}, {"in.sql"}},
    {{"translations", "import"}, {"in.ts"}},
    {{"translations", "import", "in.ts"}, {}},
    {{"translations", "coverage"}, {}},
};

// The names listed under a heading of a help text ("Commands:"), two blanks in.
QStringList listedNames(const QString& help, const QString& heading) {
    QStringList names;
    const qsizetype start = help.indexOf(heading);
    for (const QString& line : help.mid(start).split('\n').mid(1)) {
        if (!line.startsWith("  "))
            break;
        names << line.simplified().section(' ', 0, 0);
    }
    return names;
}

} // namespace

void tst_App::everyCommandHasAnOptionRow() {
    QSet<QString> covered;
    for (const CommandForm& form : commandForms)
        covered << form.help.first() << form.help.mid(0, 2).join(' ');
    const QStringList commands = listedNames(sorvi({"--help"}).out, "Commands:");
    QVERIFY(commands.size() >= 6);
    for (const QString& command : commands)
        QVERIFY2(covered.contains(command), qPrintable(command));
    const QStringList subcommands =
        listedNames(sorvi({"translations", "--help"}).out, "Subcommands:");
    QCOMPARE(subcommands, (QStringList{"settings", "export", "import", "coverage"}));
    for (const QString& subcommand : subcommands)
        QVERIFY2(covered.contains("translations " + subcommand), qPrintable(subcommand));
}

void tst_App::everyListedOptionParses_data() {
    QTest::addColumn<QStringList>("help");
    QTest::addColumn<QStringList>("form");
    for (const CommandForm& form : commandForms)
        QTest::newRow(qPrintable(form.help.join(' ') + " | " + form.form.join(' ')))
            << form.help << form.help + form.form;
}

// Every option a help lists is taken by the form, with a value of the kind the help names. Each
// run stops at the database, whose folder does not exist, so that nothing is changed or shown.
void tst_App::everyListedOptionParses() {
    QFETCH(QStringList, help);
    QFETCH(QStringList, form);
    const Result listed = sorvi(help + QStringList{"--help"});
    QCOMPARE(listed.status, 0);
    const QString unreachable = "sqlite:" + database_->folder() + "/missing/office.db";
    QProcessEnvironment environment;
    environment.insert("SORVI_DB", unreachable);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    static const QRegularExpression optionLine(R"(^ +(?:-\w, )?--([\w-]+)(?: <([^>]+)>)?)",
                                               QRegularExpression::MultilineOption);
    QStringList tried;
    for (const QRegularExpressionMatch& option : optionLine.globalMatch(listed.out)) {
        const QString name = option.captured(1);
        const QString value = option.captured(2);
        if (name == "help")
            continue;
        QStringList arguments = form + QStringList{"--" + name};
        if (value == "URL")
            arguments << unreachable;
        else if (value == "DIR")
            arguments << database_->folder() + "/home";
        else if (!value.isEmpty())
            arguments << (value.contains('|') ? value.section('|', 0, 0) : "1");
        const Result run = sorvi(arguments, environment);
        for (const char* parseError : {"Unknown option", "Missing value", "Unexpected value"})
            QVERIFY2(!run.err.contains(parseError),
                     qPrintable(arguments.join(' ') + ": " + run.err));
        tried << name;
    }
    QVERIFY2(tried.contains("db"), qPrintable(listed.out));
}

// The manual page has a section for every command, and every option of every help in it.
void tst_App::manualDescribesEveryOption() {
    const QString manual = QString::fromUtf8(readFile(SORVI_MANUAL));
    for (const char* section : {".SH ENVIRONMENT", ".SH FILES", ".SH EXIT STATUS", "SORVI_DB",
                                "SORVI_HOME", "SORVI_COMMAND_TIMEOUT", "SORVI_SHOW_COMMAND"})
        QVERIFY2(manual.contains(section), section);
    static const QRegularExpression optionLine(R"(^ +(?:-\w, )?--([\w-]+))",
                                               QRegularExpression::MultilineOption);
    for (const CommandForm& form : commandForms) {
        // A translators' file form is the section "... FILE.po|FILE.ts".
        const QString command =
            "sorvi " +
            form.help.join(' ').replace(QRegularExpression("\\S+\\.(po|ts)$"), "FILE.po|FILE.ts");
        const qsizetype section = manual.indexOf(".SS \"" + command + '"');
        QVERIFY2(section >= 0, qPrintable(command));
        const QString text = manual.mid(section, manual.indexOf(".SS", section + 1) - section);
        for (const auto& option :
             optionLine.globalMatch(sorvi(form.help + QStringList{"--help"}).out))
            if (option.captured(1) != "help")
                QVERIFY2(text.contains("\\-\\-" + option.captured(1).replace('-', "\\-")),
                         qPrintable(command + " --" + option.captured(1)));
    }
}

void tst_App::quietRuns_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("displayGone");
    QTest::newRow("version") << QStringList{"--version"} << false;
    QTest::newRow("help") << QStringList{"--help"} << false;
    QTest::newRow("a window's help") << QStringList{"templates", "--help"} << false;
    QTest::newRow("document") << QStringList{"document", "--template", "1"} << false;
    QTest::newRow("archive") << QStringList{"archive", "list"} << false;
    QTest::newRow("coverage, with widgets") << QStringList{"translations", "coverage"} << false;
    QTest::newRow("export") << QStringList{"translations", "export", "--language", "ENG", "out.po"}
                            << false;
    // The commands that show no window start without the GUI.
    QTest::newRow("init, display gone") << QStringList{"init"} << true;
    QTest::newRow("document, display gone") << QStringList{"document", "--template", "2"} << true;
    QTest::newRow("archive, display gone") << QStringList{"archive", "list"} << true;
    QTest::newRow("export, display gone")
        << QStringList{"translations", "export", "--language", "ENG", "out.po"} << true;
}

// As root, cron or a service run it: no runtime folder, no locale, no display or one that is
// gone; the program prints what it has to say and nothing of its libraries.
void tst_App::quietRuns() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, displayGone);
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    QProcessEnvironment environment;
    environment.insert("SORVI_DB", database_->url());
    environment.insert("SORVI_HOME", database_->folder());
    environment.insert("TMPDIR", database_->folder());
    if (displayGone)
        environment.insert("DISPLAY", ":97");
    else
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    for (const char* unset : {"XDG_RUNTIME_DIR", "LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE"})
        environment.insert(unset, "");
    arguments.replaceInStrings(QRegularExpression("^out\\.po$"), database_->folder() + "/out.po");
    const Result result = sorvi(arguments, environment);
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY(!result.out.isEmpty());
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
}

void tst_App::initDemo() {
    const QString url = database_->url();
    Result result = sorvi({"init", "--demo", "--db", url});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains("Created tables: KUPCI, NPISMO, OPOMINI, PREVOD_FORME"),
             qPrintable(result.out));
    QVERIFY(result.out.contains("KUPCI: 5 demo rows"));

    auto session = database_->connect();
    auto customers = run(*session, "SELECT PRIIMEK FROM KUPCI ORDER BY ID");
    QStringList names;
    for (; !customers->Eof(); customers->Next())
        names << customers->FieldAsString(0);
    QVERIFY(names.join(' ').contains(QStringLiteral("Kovačič")));
    QCOMPARE(
        run(*session, "SELECT OPIS FROM PREVOD_JEZIKI WHERE KODA_JEZIKA='SLO'")->FieldAsString(0),
        QStringLiteral("Slovenščina"));
    QCOMPARE(run(*session, "SELECT COUNT(*) FROM PREVOD_JEZIKI")->FieldAsInteger(0), 3);
    QStringList colours;
    for (auto rows = run(*session, "SELECT NAZIV, VREDNOST FROM S_NASTAVITVE WHERE "
                                   "FILTER='VELMOR' AND SEKCIJA='BARVE' ORDER BY NAZIV");
         !rows->Eof(); rows->Next())
        colours << rows->FieldAsString(0) + '=' + rows->FieldAsString(1);
    QCOMPARE(colours,
             (QStringList{"CONTROLFONTCOLOR=12632256", "OZADJECOLOR=12632256", "OZADJEFONT=0"}));

    // A second run keeps what is there and adds nothing twice.
    result = sorvi({"init", "--demo", "--db", url});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.contains("Existing tables kept: KUPCI"));
    QVERIFY(result.out.contains("Demo data: already present"));
    QCOMPARE(run(*session, "SELECT COUNT(*) FROM KUPCI")->FieldAsInteger(0), 5);
}

void tst_App::initAddsTheTranslationKeys_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("silentOn");
    QTest::addColumn<QStringList>("refused");
    const QStringList everyIndex{"PREVOD_FORME_UNIT", "PREVOD_ORG_ENTRY", "PREVOD_DATA_ENTRY",
                                 "PREVOD_ORG_ORGTEXT", "PREVOD_DATA_ORG"};
    const QString duplicateUnit = "INSERT INTO PREVOD_FORME (ID_PREVODA, FORMNAME, PROGRAMNAME) "
                                  "VALUES (99, 'Form3', 'SORVI')";
    const QString duplicateSetting =
        "INSERT INTO S_NASTAVITVE VALUES ('VELMOR', 'BARVE', 'OZADJEFONT', '1')";
    QTest::newRow("empty database")
        << QStringList{} << QStringList{"Added indexes: " + everyIndex.join(", ")}
        << QStringList{"Index not added"} << QStringList{duplicateUnit, duplicateSetting};
    QTest::newRow("made by the current init")
        << QStringList{"init"}
        << QStringList{"Existing tables kept: KUPCI, NPISMO, OPOMINI, PREVOD_FORME, "
                       "PREVOD_ORG, PREVOD_DATA, PREVOD_JEZIKI, S_NASTAVITVE, "
                       "S_KLJUCI"}
        << QStringList{"Added indexes", "Index not added"}
        << QStringList{duplicateUnit, duplicateSetting};
    const QStringList oldTables{
        "CREATE TABLE PREVOD_FORME (ID_PREVODA INTEGER, FORMNAME VARCHAR2(100), PROGRAMNAME "
        "VARCHAR2(50), DT_CHANGE DATE, PRIMARY KEY (ID_PREVODA))",
        "CREATE TABLE S_NASTAVITVE (FILTER VARCHAR2(50), SEKCIJA VARCHAR2(50), NAZIV "
        "VARCHAR2(50), VREDNOST VARCHAR2(255))",
        "INSERT INTO PREVOD_FORME VALUES (1, 'Form3', 'SORVI', NULL)",
        "INSERT INTO PREVOD_FORME VALUES (2, 'Form3', 'SORVI', NULL)",
        "INSERT INTO PREVOD_FORME VALUES (3, 'Form3', 'VELMOR', NULL)"};
    QTest::newRow("a duplicate unit")
        << oldTables
        << QStringList{"Index not added, duplicate rows: PREVOD_FORME_UNIT: FORMNAME=Form3, "
                       "PROGRAMNAME=SORVI (2 rows)",
                       "Added indexes: PREVOD_ORG_ENTRY, PREVOD_DATA_ENTRY, PREVOD_ORG_ORGTEXT, "
                       "PREVOD_DATA_ORG, S_NASTAVITVE_SETTING"}
        << QStringList{} << QStringList{duplicateSetting};
}

void tst_App::initAddsTheTranslationKeys() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, says);
    QFETCH(QStringList, silentOn);
    QFETCH(QStringList, refused);
    const QString url = database_->url();
    auto session = database_->connect();
    if (before == QStringList{"init"}) {
        QCOMPARE(sorvi({"init", "--db", url}).status, 0);
    } else {
        for (const QString& statement : before)
            run(*session, statement);
        session->Commit();
    }
    const Result result = sorvi({"init", "--db", url});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    for (const QString& line : says)
        QVERIFY2(result.out.contains(line + '\n'), qPrintable(result.out));
    for (const QString& words : silentOn)
        QVERIFY2(!result.out.contains(words), qPrintable(result.out));
    run(*session, "INSERT INTO S_NASTAVITVE VALUES ('VELMOR', 'BARVE', 'OZADJEFONT', '0')");
    run(*session, "INSERT INTO PREVOD_FORME (ID_PREVODA, FORMNAME, PROGRAMNAME) VALUES (98, "
                  "'Form3', 'SORVI')");
    for (const QString& statement : refused)
        QVERIFY_THROWS_EXCEPTION(EOracleError, run(*session, statement));
    session->Rollback();
}

void tst_App::initDefaultDatabase() {
    const Result result = sorvi({"init"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY(QFile::exists(database_->folder() + QStringLiteral("/data/sorvi/sorvi.db")));
    QProcessEnvironment chosen;
    chosen.insert(QStringLiteral("SORVI_DB"), database_->folder() + QStringLiteral("/env.db"));
    QCOMPARE(sorvi({"init"}, chosen).status, 0);
    QVERIFY(QFile::exists(database_->folder() + QStringLiteral("/env.db")));
}

void tst_App::badInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::newRow("unknown scheme")
        << QStringList{"init", "--db", "oracle://x/y"} << 1 << "Unknown database URL scheme";
    QTest::newRow("folder missing")
        << QStringList{"init", "--db", "sqlite:/nonexistent/x.db"} << 1 << "/nonexistent";
    QTest::newRow("not a database")
        << QStringList{"init", "--db", "GARBAGE"} << 1 << "not a database";
    QTest::newRow("server not reachable")
        << QStringList{"init", "--db", "postgresql://pisarna:skrito@/marina?host=/nonexistent/sock"}
        << 1 << "Cannot open the database postgresql://pisarna@/marina?host=/nonexistent/sock";
    QTest::newRow("malformed server URL")
        << QStringList{"init", "--db", "postgresql://pisarna:skrito@server:notaport/marina"} << 1
        << "Invalid PostgreSQL URL postgresql://pisarna@server:notaport/marina";
    QTest::newRow("no office tables")
        << QStringList{"document", "--db", "EMPTY", "--template", "1"} << 1 << "SORVI";
    QTest::newRow("unknown command") << QStringList{"print"} << 2 << "unknown command 'print'";
    QTest::newRow("unknown option") << QStringList{"init", "--colour"} << 2 << "colour";
    QTest::newRow("stray argument") << QStringList{"init", "extra"} << 2 << "extra";
    QTest::newRow("no command") << QStringList{} << 2 << "Usage";
    QTest::newRow("letters of an unknown customer")
        << QStringList{"letters", "--db", "DEMO", "--customer", "999"} << 1
        << "customer 999 does not exist (no row in KUPCI)";
    QTest::newRow("letters in an unknown language")
        << QStringList{"letters", "--db", "DEMO", "--customer", "1", "--language", "xx"} << 2
        << "unknown language 'xx'; known: CRO, ENG, SLO\nTry 'sorvi letters --help'.";
    QTest::newRow("write mode without a language")
        << QStringList{"templates", "--db", "DEMO", "--write-mode"} << 2
        << "--write-mode and --colors need --language";
    QTest::newRow("no translations subcommand") << QStringList{"translations"} << 2 << "settings";
    QTest::newRow("switch neither on nor off")
        << QStringList{"translations", "settings", "--translate", "yes"} << 2
        << "--translate takes on or off, not 'yes'\nUsage: sorvi translations settings";
    QTest::newRow("import without a script")
        << QStringList{"translations", "import", "--db", "EMPTY"} << 2
        << "the script FILE is missing";
    QTest::newRow("import of a missing script")
        << QStringList{"translations", "import", "--db", "EMPTY", "/nonexistent/T.sql"} << 1
        << "no script /nonexistent/T.sql";
    QTest::newRow("units of a database without translation tables")
        << QStringList{"translations", "--db", "EMPTY"} << 2
        << "sorvi: the database has no translation tables; 'sorvi init' creates them";
    QTest::newRow("a unit of a database without translation tables")
        << QStringList{"translations", "--db", "EMPTY", "--form", "Form3"} << 1
        << "sorvi: the database has no translation tables; 'sorvi init' creates them";
    QTest::newRow("unknown settings option")
        << QStringList{"translations", "settings", "--colour", "red"} << 2
        << "Usage: sorvi translations settings [--db URL]";
}

void tst_App::badInput() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    const QString garbage = database_->folder() + QStringLiteral("/notes.txt");
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'n'));
    file.close();
    arguments.replaceInStrings(QStringLiteral("GARBAGE"), garbage);
    arguments.replaceInStrings(QStringLiteral("EMPTY"), database_->url());
    if (arguments.contains(QStringLiteral("DEMO"))) {
        QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
        arguments.replaceInStrings(QStringLiteral("DEMO"), database_->url());
    }
    const Result result = sorvi(arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(says, Qt::CaseInsensitive), qPrintable(result.err));
    QVERIFY(!result.err.contains(QLatin1String("skrito"))); // a password is never shown
}

void tst_App::translationSettingsWithoutWindow() {
    const QString url = database_->url();
    const QString home = database_->folder();
    QVERIFY(sorvi({"init", "--demo", "--db", url}).status == 0);
    QFile ini(home + "/Velmor.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("; kept\r\n[VELMOR]\r\nTRANSLATE=1\r\nLANGUAGE=SLO\r\n[OTHER]\r\nX=2\r\n");
    ini.close();
    Result result = sorvi({"translations", "settings", "--db", url, "--home", home, "--language",
                           "CRO", "--write-mode", "on"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QCOMPARE(result.out, QStringLiteral("LANGUAGE=CRO WRITE.TRANS=1\n"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), QByteArray("; kept\r\n[VELMOR]\r\nTRANSLATE=1\r\nLANGUAGE=CRO\r\n"
                                       "WRITE.TRANS=1\r\n[OTHER]\r\nX=2\r\n"));
    ini.close();
    result = sorvi({"translations", "settings", "--db", url, "--home", home, "--language", "DE",
                    "--translate", "off"});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains("unknown language 'DE'; known: CRO, ENG, SLO"),
             qPrintable(result.err));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("LANGUAGE=CRO\r\nWRITE.TRANS=1\r\n[OTHER]"));
}

void tst_App::translationsImport_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("next"); // the id Prevod_data hands out next
    QTest::newRow("every statement runs")
        << QByteArray("Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME,DT_CHANGE) "
                      "values (7,'TForm3','SORVI',NULL);\r\n"
                      "Insert into prevod_org (ID_PREVODA,ID_PREVOD_ORG,NAME,ORGTEXT) values "
                      "(7,8,'Title','Opomini');\r\n"
                      "Insert into prevod_data (ID_PREVODA,ID_PREVOD_ORG,ID_PREVOD_DATA,NAME,"
                      "TRANSLTEXT,TRANSLATED,KODA_JEZIKA) values "
                      "(7,8,90,'Title','Reminders','Y','ENG');\r\n")
        << 0 << "3 statements run, 0 failed\n"
        << "91";
    QTest::newRow("a failing statement")
        << QByteArray("Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME) values "
                      "(7,'TForm3','SORVI');\n"
                      "Insert into prevod_forme (ID_PREVODA,FORMNAME,PROGRAMNAME) values "
                      "(7,'TForm3','SORVI');\n")
        << 1 << "1 statements run, 1 failed\n"
        << "";
}

void tst_App::translationsImport() {
    QFETCH(QByteArray, script);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, next);
    const QString url = database_->url();
    QVERIFY(sorvi({"init", "--db", url}).status == 0);
    const QString path = database_->folder() + "/Prevodi.sql";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    const Result result =
        sorvi({"translations", "import", "--db", url, "--home", database_->folder(), path});
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    QCOMPARE(QFile::exists(path + ".log"), status != 0);
    if (status != 0)
        QVERIFY2(result.err.contains("1 statements failed; they and their messages are in " + path +
                                     ".log"),
                 qPrintable(result.err));
    auto session = database_->connect();
    auto counter = run(*session, "SELECT STEVEC FROM S_KLJUCI WHERE IDKLJUC='Prevod_data'");
    QCOMPARE(counter->Eof() ? QString() : counter->FieldAsString(0), next);
}

// Translations of a demo office: TForm3 with two entries, ResourceString with one.
static void addTranslations(TOracleSession& session) {
    run(session, "INSERT INTO PREVOD_FORME VALUES (3, 'TForm3', 'SORVI', NULL)");
    run(session, "INSERT INTO PREVOD_FORME VALUES (4, 'ResourceString', 'SORVI', NULL)");
    run(session, "INSERT INTO PREVOD_FORME VALUES (5, 'TForm3', 'VELMOR', NULL)");
    run(session, "INSERT INTO PREVOD_ORG VALUES (3, 30, 'Title', 'Opomini')");
    run(session, "INSERT INTO PREVOD_ORG VALUES (3, 31, 'btnZapri', 'Zapri')");
    run(session, "INSERT INTO PREVOD_ORG VALUES (4, 40, 'sNapaka', 'Napaka: ''%s''')");
    run(session, "INSERT INTO PREVOD_DATA VALUES (3, 30, 300, 'Title', 'Reminders', 'Y', 'ENG')");
    run(session, "INSERT INTO PREVOD_DATA VALUES (3, 31, 301, 'btnZapri', 'Zapri', 'N', 'ENG')");
    run(session, "INSERT INTO PREVOD_DATA VALUES (3, 30, 302, 'Title', 'Opomene', 'Y', 'CRO')");
    run(session, "INSERT INTO PREVOD_DATA VALUES (4, 40, 400, 'sNapaka', 'Error: ''%s''', 'Y', "
                 "'ENG')");
    session.Commit();
}

void tst_App::translationsExportThenImportElsewhere() {
    const QString url = database_->url();
    QVERIFY(sorvi({"init", "--db", url}).status == 0);
    addTranslations(*database_->connect());
    const QString script = database_->folder() + "/TForm3.sql";
    Result result = sorvi({"translations", "export", "--db", url, "--home", database_->folder(),
                           "--form", "tform3", script});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QCOMPARE(result.out, "prevod_forme: 1 rows\nprevod_org: 2 rows\nprevod_data: 3 rows\nScript: " +
                             script + "\n");
    result = sorvi({"translations", "export", "--db", url, "--form", "TForm9", script});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains("TForm9"), qPrintable(result.err));

    TestDatabase other;
    QVERIFY(sorvi({"init", "--db", other.url()}).status == 0);
    result =
        sorvi({"translations", "import", "--db", other.url(), "--home", other.folder(), script});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QCOMPARE(result.out, QStringLiteral("6 statements run, 0 failed\n"));
    auto rows = run(*other.connect(), "SELECT f.FORMNAME, o.NAME, d.KODA_JEZIKA, d.TRANSLTEXT "
                                      "FROM PREVOD_FORME f, PREVOD_ORG o, PREVOD_DATA d "
                                      "WHERE o.ID_PREVODA = f.ID_PREVODA AND d.ID_PREVOD_ORG = "
                                      "o.ID_PREVOD_ORG ORDER BY d.ID_PREVOD_DATA");
    QStringList imported;
    for (; !rows->Eof(); rows->Next())
        imported << QStringList{rows->FieldAsString(0), rows->FieldAsString(1),
                                rows->FieldAsString(2), rows->FieldAsString(3)}
                        .join('|');
    QCOMPARE(imported, (QStringList{"TForm3|Title|ENG|Reminders", "TForm3|btnZapri|ENG|Zapri",
                                    "TForm3|Title|CRO|Opomene"}));
    // The imported unit is listed at the other installation.
    result = sorvi({"translations", "--db", other.url()});
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QStringLiteral("Units of SORVI: entries, and per language finished "
                                        "translations/rows\n"
                                        "  TForm3      2 entries   CRO 1/1   ENG 1/2\n"));
}

void tst_App::translationUnits_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("the units of SORVI")
        << QStringList{} << 2
        << "Units of SORVI: entries, and per language finished translations/rows\n"
           "  ResourceString      1 entries   ENG 1/1\n"
           "  TForm3              2 entries   CRO 1/1   ENG 1/2\n"
        << "Usage: sorvi translations [--form NAME | --constants]";
    QTest::newRow("another program")
        << QStringList{"--program", "velmor"} << 2
        << "Units of VELMOR: entries, and per language finished translations/rows\n"
           "  TForm3      0 entries\n"
        << "Usage: sorvi translations";
    QTest::newRow("a program without units")
        << QStringList{"--program", "OTHER"} << 2 << "OTHER has no translation units.\n"
        << "Usage: sorvi translations";
    QTest::newRow("a unit that does not exist")
        << QStringList{"--form", "TForm9"} << 1 << ""
        << "sorvi translations: SORVI has no unit 'TForm9'; its units: ResourceString, TForm3\n";
    QTest::newRow("no constants unit")
        << QStringList{"--constants", "--program", "VELMOR"} << 1 << ""
        << "VELMOR has no unit 'ResourceString'; its units: TForm3\n";
    QTest::newRow("two units") << QStringList{"--form", "TForm3", "--constants"} << 2 << ""
                               << "--form and --constants name two units; give one";
    QTest::newRow("an unknown language")
        << QStringList{"--form", "TForm3", "--language", "DE"} << 2 << ""
        << "unknown language 'DE'; known: CRO, ENG, SLO";
    QTest::newRow("an unknown subcommand") << QStringList{"print"} << 2 << ""
                                           << "unknown subcommand 'print'";
}

void tst_App::translationUnits() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString url = database_->url();
    // An office with its languages and the translations below, without the demo's windows.
    QVERIFY(sorvi({"init", "--db", url}).status == 0);
    auto session = database_->connect();
    for (const char* code : {"SLO", "CRO", "ENG"})
        run(*session, QStringLiteral("INSERT INTO PREVOD_JEZIKI (KODA_JEZIKA) VALUES ('%1')")
                          .arg(QLatin1String(code)));
    addTranslations(*session);
    const Result result = sorvi(QStringList{"translations", "--db", url} + arguments);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
}

void tst_App::documentFromDemo() {
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    Result result =
        sorvi({"document", "--db", database_->url(), "--template", "1", "--user", "ANA"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QString produced = database_->folder() + "/data/sorvi/dokumenti/Opomin-DOKUMENT.docx";
    QCOMPARE(result.out.trimmed(), "Document: " + produced);
    result = sorvi({"archive", "list", "--db", database_->url()});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(produced) && result.out.contains("ANA"), qPrintable(result.out));
    const QString copy = database_->folder() + "/copy.docx";
    QCOMPARE(sorvi({"archive", "get", "1", "-o", copy, "--db", database_->url()}).status, 0);
    QFile a(produced), b(copy);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    QCOMPARE(sorvi({"archive", "get", "7", "-o", copy, "--db", database_->url()}).status, 1);
}

void tst_App::wordProcessorReadsEveryValue_data() {
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("everyLetter");
    QTest::newRow("docx, one letter") << "1"
                                      << "opomin.docx" << false;
    QTest::newRow("odt, every letter") << "2"
                                       << "opomin.odt" << true;
}

void tst_App::wordProcessorReadsEveryValue() {
    QFETCH(QString, templateId);
    QFETCH(QString, output);
    QFETCH(bool, everyLetter);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    const QString produced = database_->folder() + QLatin1Char('/') + output;
    const Result result = sorvi(
        {"document", "--db", database_->url(), "--template", templateId, "--output", produced});
    QVERIFY2(result.status == 0, qPrintable(result.err));

    QProcess convert;
    convert.setWorkingDirectory(database_->folder());
    convert.start(soffice, {"-env:UserInstallation=file://" + database_->folder() + "/lo-profile",
                            "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                            database_->folder() + "/txt", produced});
    QVERIFY(convert.waitForFinished(120000));
    QFile text(database_->folder() + "/txt/" + QFileInfo(produced).completeBaseName() + ".txt");
    QVERIFY2(text.open(QIODevice::ReadOnly), qPrintable(convert.readAllStandardError()));
    const QString content = QString::fromUtf8(text.readAll());
    QStringList expected{"Janez Novak",
                         "Prešernova cesta 12",
                         "1000 Ljubljana",
                         "Portorož, ",
                         "Spoštovani Janez Novak,",
                         "Obveščamo vas, da najemnina za privez v marini še ni poravnana."};
    if (everyLetter)
        expected << "Hkrati vas opominjamo na neplačan račun za elektriko & vodo <priključek 7>.";
    expected << "Prosimo, da zadevo uredite v osmih dneh.";
    QCOMPARE(content.contains("Hkrati vas opominjamo"), everyLetter);
    qsizetype at = 0;
    for (const QString& line : expected) {
        const qsizetype found = content.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable("missing or out of order: " + line + "\n" + content));
        at = found + line.size();
    }
}

void tst_App::documentFailures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::newRow("statement fails")
        << QStringList{"--template", "1", "--sql", "SELECT NOPE FROM KUPCI"} << 1
        << "Napaka v SQL queriju\n\n\nSELECT NOPE FROM KUPCI";
    QTest::newRow("template not there")
        << QStringList{"--template", "9"} << 1 << "Vzorca ne morem odpreti!";
    QTest::newRow("template not a document")
        << QStringList{"--template", "1", "--template-file", "LINES"} << 1
        << "Vzorca ne morem odpreti!LINES";
    QTest::newRow("output folder missing")
        << QStringList{"--template", "1", "--output", "/nonexistent/folder/x.docx"} << 1
        << "/nonexistent/folder/x.docx";
    QTest::newRow("no template") << QStringList{} << 2 << "--template ID";
    QTest::newRow("bad mode") << QStringList{"--template", "1", "--mode", "x"} << 2 << "--mode";
    QTest::newRow("batch without {n}")
        << QStringList{"--template", "1", "--params-file", "LINES", "--output", "/tmp/x.docx"} << 2
        << "{n}";
    const QStringList batch{"--template", "1",        "--params-file",
                            "LINES",      "--output", "FOLDER/x-{n}.docx"};
    QTest::newRow("no jobs") << batch + QStringList{"--jobs", "0"} << 2
                             << "--jobs must be a whole number of at least 1, not '0'";
    QTest::newRow("negative jobs") << batch + QStringList{"--jobs", "-3"} << 2
                                   << "--jobs must be a whole number of at least 1, not '-3'";
    QTest::newRow("jobs not a number") << batch + QStringList{"--jobs", "four"} << 2
                                       << "--jobs must be a whole number of at least 1, not 'four'";
    QTest::newRow("jobs a fraction") << batch + QStringList{"--jobs", "1.5"} << 2
                                     << "--jobs must be a whole number of at least 1, not '1.5'";
    QTest::newRow("parallel batch, statement fails")
        << batch + QStringList{"--jobs", "2", "--sql", "SELECT NOPE FROM KUPCI"} << 1
        << "Napaka v SQL queriju\n\n\nSELECT NOPE FROM KUPCI";
    QTest::newRow("parallel batch, template not a document")
        << batch + QStringList{"--jobs", "2", "--template-file", "LINES"} << 1
        << "Vzorca ne morem odpreti!LINES";
}

void tst_App::documentFailures() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    QFile lines(database_->folder() + "/lines.txt");
    QVERIFY(lines.open(QIODevice::WriteOnly));
    lines.write("1;1\n2;2\n");
    lines.close();
    arguments.replaceInStrings("LINES", lines.fileName());
    arguments.replaceInStrings("FOLDER", database_->folder());
    const Result result = sorvi(QStringList{"document", "--db", database_->url()} + arguments);
    QCOMPARE(result.status, status);
    says.replace("LINES", lines.fileName());
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    QVERIFY(!result.err.contains('\r'));
    // The system's message stays as it is; the database's or the file's reason follows it.
    if (says.startsWith("Napaka") || says.startsWith("Vzorca")) {
        const QString below = result.err.mid(result.err.indexOf(says) + says.size());
        QVERIFY2(below.startsWith("\nsorvi document: ") && below.trimmed().size() > 16,
                 qPrintable(result.err));
    }
    auto session = database_->connect();
    const bool archived =
        session->TableNames().contains("DOKUMENTI_ARHIV") &&
        run(*session, "SELECT COUNT(*) FROM DOKUMENTI_ARHIV")->FieldAsInteger(0) > 0;
    QVERIFY(!archived);
}

void tst_App::batchFromParameterFile() {
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    QFile lines(database_->folder() + "/lines.txt");
    QVERIFY(lines.open(QIODevice::WriteOnly));
    lines.write("1;1\n\n2;2\n3;3\n");
    lines.close();
    const Result result =
        sorvi({"document", "--db", database_->url(), "--template", "2", "--params-file",
               lines.fileName(), "--output", database_->folder() + "/out-{n}.odt"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY(result.out.contains("3 documents produced, 0 failed"));
    for (const char* name : {"/out-1.odt", "/out-3.odt", "/out-4.odt"})
        QVERIFY2(QFile::exists(database_->folder() + name), name);
    auto session = database_->connect();
    QCOMPARE(run(*session, "SELECT COUNT(*) FROM DOKUMENTI_ARHIV")->FieldAsInteger(0), 3);
}

// A parameter file of count lines, for customers 1 to 5 in turn; the lines notNumbers name a
// customer "x".
QString tst_App::writeLines(int count, const QList<int>& notNumbers) {
    QFile lines(database_->folder() + "/lines.txt");
    if (!lines.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(lines.fileName()));
    for (int line = 1; line <= count; ++line)
        lines.write(
            (notNumbers.contains(line) ? QByteArray("x") : QByteArray::number((line - 1) % 5 + 1)) +
            ";1\n");
    return lines.fileName();
}

// The archive holds the documents of exactly these lines of a batch into folder, numbered in
// the lines' order, each with exactly its file's bytes and its line's customer; the folder holds
// no other document and nothing hidden (no temporary file left).
void tst_App::checkBatchArchive(const QString& folder, const QList<int>& lines, int customers) {
    auto session = database_->connect();
    QStringList surnames;
    for (auto names = run(*session, "SELECT PRIIMEK FROM KUPCI ORDER BY ID"); !names->Eof();
         names->Next())
        surnames << names->FieldAsString(0);
    QCOMPARE(surnames.size(), customers);
    TOracleDataSet entries;
    entries.SetSession(session.get());
    entries.SQL() << "SELECT DOKUMENT, DATOTEKA FROM DOKUMENTI_ARHIV WHERE DOKUMENT LIKE :F "
                     "ORDER BY ID";
    entries.SetVariable("F", folder + "/%");
    entries.Open();
    QStringList archived;
    for (; !entries.Eof(); entries.Next()) {
        const QString document = entries.Fields(0).AsString();
        archived << QFileInfo(document).fileName();
        QVERIFY2(readFile(document) == entries.Fields(1).AsBytes(), qPrintable(document));
        const int line = QFileInfo(document).completeBaseName().mid(4).toInt();
        const QByteArray content = TestDocuments::readEntry(document, "content.xml");
        QVERIFY2(content.contains(surnames[(line - 1) % customers].toUtf8()), qPrintable(document));
    }
    QStringList expected;
    for (const int line : lines)
        expected << QStringLiteral("out-%1.odt").arg(line);
    QCOMPARE(archived, expected);
    QStringList inFolder = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    inFolder.removeIf([](const QString& name) { return !name.startsWith("out-"); });
    expected.sort();
    QCOMPARE(inFolder, expected);
}

void tst_App::parallelBatch_data() {
    QTest::addColumn<QList<int>>("readOnly");   // lines whose output is a read-only file
    QTest::addColumn<QList<int>>("folders");    // lines whose output is a folder
    QTest::addColumn<QList<int>>("notNumbers"); // lines whose customer makes the query fail
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("every line") << QList<int>{} << QList<int>{} << QList<int>{}
                                << "40 documents produced, 0 failed" << QStringList{};
    QTest::newRow("a worker fails in the middle")
        << QList<int>{17} << QList<int>{} << QList<int>{}
        << "39 documents produced, 1 failed: line 17"
        << QStringList{
               "sorvi document: line 17: FOLDER/out-17.odt: cannot save: the file is read-only"};
    QTest::newRow("a file that cannot take its name, and a worker failure")
        << QList<int>{30} << QList<int>{2} << QList<int>{}
        << "38 documents produced, 2 failed: line 2, line 30"
        << QStringList{"sorvi document: line 2: FOLDER/out-2.odt: cannot save: cannot replace the "
                       "file: Is a directory",
                       "sorvi document: line 30: "};
    // The lines after a failed query have their own values, not the failed line's or those
    // before it.
    QTest::newRow("queries that fail in the middle")
        << QList<int>{} << QList<int>{} << QList<int>{9, 10}
        << "38 documents produced, 2 failed: lines 9-10"
        << QStringList{"Napaka v SQL queriju",
                       "sorvi document: line 9: ", "sorvi document: line 10: "};
}

void tst_App::parallelBatch() {
    QFETCH(QList<int>, readOnly);
    QFETCH(QList<int>, folders);
    QFETCH(QList<int>, notNumbers);
    QFETCH(QString, summary);
    QFETCH(QStringList, says);
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    constexpr int count = 40;
    const QString lines = writeLines(count, notNumbers);
    // The template's query, its customer read as a number: "x" is none.
    const QString sql = run(*database_->connect(), "SELECT VPRASANJE FROM SORVI WHERE ID=2")
                            ->FieldAsString(0)
                            .replace("K.ID=:KUPEC", "K.ID=TO_NUMBER(:KUPEC)");
    QVERIFY(sql.contains("TO_NUMBER"));
    const QString folder = database_->folder() + "/out";
    QVERIFY(QDir().mkpath(folder));
    for (const int line : readOnly) {
        QFile file(folder + QStringLiteral("/out-%1.odt").arg(line));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner));
    }
    for (const int line : folders)
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/out-%1.odt").arg(line)));
    const Result result =
        sorvi({"document", "--db", database_->url(), "--template", "2", "--params-file", lines,
               "--output", folder + "/out-{n}.odt", "--jobs", "4", "--sql", sql});
    QCOMPARE(result.status,
             readOnly.isEmpty() && folders.isEmpty() && notNumbers.isEmpty() ? 0 : 1);
    QCOMPARE(result.out, summary + '\n');
    for (QString line : says)
        QVERIFY2(result.err.contains(line.replace("FOLDER", folder)), qPrintable(result.err));
    QList<int> produced;
    for (int line = 1; line <= count; ++line)
        if (!readOnly.contains(line) && !folders.contains(line) && !notNumbers.contains(line))
            produced << line;
    for (const int line : readOnly) {
        QCOMPARE(readFile(folder + QStringLiteral("/out-%1.odt").arg(line)), QByteArray("kept"));
        QVERIFY(QFile::remove(folder + QStringLiteral("/out-%1.odt").arg(line)));
    }
    for (const int line : folders)
        QVERIFY(QDir().rmdir(folder + QStringLiteral("/out-%1.odt").arg(line)));
    checkBatchArchive(folder, produced, 5);
}

// One job at a time, as before the batch ran in parallel, and several: the same entries, each
// document with the same parts.
void tst_App::archiveAlikeForAnyJobs() {
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    constexpr int count = 12;
    const QString lines = writeLines(count);
    for (const QString jobs : {"1", "3"}) {
        const QString folder = database_->folder() + "/jobs-" + jobs;
        QVERIFY(QDir().mkpath(folder));
        const Result result =
            sorvi({"document", "--db", database_->url(), "--template", "2", "--params-file", lines,
                   "--output", folder + "/out-{n}.odt", "--jobs", jobs, "--user", "ANA"});
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QCOMPARE(result.out, QStringLiteral("12 documents produced, 0 failed\n"));
    }
    auto session = database_->connect();
    const auto entries = [&](const QString& jobs) {
        QStringList rows;
        for (auto row = run(*session,
                            "SELECT DOKUMENT, STEVILKA_VZORCA, USER_KREIRANJA, DATUM_KREIRANJA, "
                            "USER_SPREMEMBE, DATUM_SPREMEMBE, IDOPOMINA, IDKUPCA, IDPLOVILA, "
                            "KOMENTAR, VZOREC FROM DOKUMENTI_ARHIV WHERE DOKUMENT LIKE :F ORDER "
                            "BY ID",
                            {{"F", database_->folder() + "/jobs-" + jobs + "/%"}});
             !row->Eof(); row->Next()) {
            QStringList fields{QFileInfo(row->FieldAsString(0)).fileName()};
            for (int field = 1; field < row->FieldCount(); ++field)
                fields << row->FieldAsString(field);
            rows << fields.join('|');
        }
        return rows;
    };
    const QStringList one = entries("1");
    QCOMPARE(one.size(), count);
    QCOMPARE(entries("3"), one);
    for (int line = 1; line <= count; ++line) {
        const QString name = QStringLiteral("/out-%1.odt").arg(line);
        const QString a = database_->folder() + "/jobs-1" + name;
        const QString b = database_->folder() + "/jobs-3" + name;
        QCOMPARE(TestDocuments::entryNames(b), TestDocuments::entryNames(a));
        for (const QString& entry : TestDocuments::entryNames(a))
            QVERIFY2(TestDocuments::readEntry(b, entry) == TestDocuments::readEntry(a, entry),
                     qPrintable(name + ": " + entry));
    }
    checkBatchArchive(
        database_->folder() + "/jobs-3",
        [] {
            QList<int> all;
            for (int line = 1; line <= count; ++line)
                all << line;
            return all;
        }(),
        5);
}

void tst_App::ctrlCStopsBatch_data() {
    QTest::addColumn<QString>("jobs");
    QTest::newRow("one by one") << "1";
    QTest::newRow("in parallel") << "4";
}

// SIGINT in the middle of a real batch: the documents archived so far are whole, each with its
// file; the rest are neither archived nor left as files; the summary says so, exit 130.
void tst_App::ctrlCStopsBatch() {
    QFETCH(QString, jobs);
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    constexpr int count = 2000;
    const QString lines = writeLines(count);
    const QString folder = database_->folder() + "/out";
    QVERIFY(QDir().mkpath(folder));
    QProcess batch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", database_->folder() + "/data");
    batch.setProcessEnvironment(env);
    batch.start(SORVI_PROGRAM,
                {"document", "--db", database_->url(), "--template", "2", "--params-file", lines,
                 "--output", folder + "/out-{n}.odt", "--jobs", jobs});
    QVERIFY(batch.waitForStarted());
    const QString awaited = folder + "/out-25.odt";
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(awaited) && batch.state() == QProcess::Running && !deadline.hasExpired())
        batch.waitForFinished(0);
    QVERIFY2(QFile::exists(awaited), qPrintable(awaited));
    QCOMPARE(::kill(pid_t(batch.processId()), SIGINT), 0);
    QVERIFY(batch.waitForFinished(30000));
    const QString out = QString::fromUtf8(batch.readAllStandardOutput());
    QCOMPARE(batch.exitStatus(), QProcess::NormalExit);
    QVERIFY2(batch.exitCode() == 130, qPrintable(out + batch.readAllStandardError()));
    static const QRegularExpression summary("^(\\d+) documents produced, 0 failed; (\\d+) not "
                                            "tried, from line (\\d+); interrupted\\n$");
    const QRegularExpressionMatch match = summary.match(out);
    QVERIFY2(match.hasMatch(), qPrintable(out));
    const int produced = match.captured(1).toInt();
    QVERIFY(produced >= 25);
    QCOMPARE(match.captured(2).toInt(), count - produced);
    QCOMPARE(match.captured(3).toInt(), produced + 1);
    QList<int> archived;
    for (int line = 1; line <= produced; ++line)
        archived << line;
    checkBatchArchive(folder, archived, 5);
}

void tst_App::badTemplates_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated zip") << "truncated"
                                   << "Vzorca ne morem odpreti!"
                                   << "damaged zip package";
    QTest::newRow("folder") << "folder"
                            << "Vzorca ne morem odpreti!"
                            << "is a folder, not a file";
    QTest::newRow("named pipe") << "fifo"
                                << "Vzorca ne morem odpreti!"
                                << "is a named pipe, not a file";
    QTest::newRow("output is the template") << "same"
                                            << "would replace its template"
                                            << "would replace its template";
    QTest::newRow("output is a link to the template") << "link"
                                                      << "would replace its template"
                                                      << "would replace its template";
}

// A template that cannot serve ends the command with a message, exit 1, no output file, no
// archive row and the template as it was; none of them hangs.
void tst_App::badTemplates() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QFETCH(QString, reason);
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    const QString folder = database_->folder();
    const QString demo = folder + "/demo.docx";
    QVERIFY(QFile::copy(QFINDTESTDATA("../data/packages/deflated-bar.docx"), demo));
    QString templateFile = folder + "/template.docx";
    QString output = folder + "/out.docx";
    if (kind == "truncated") {
        QFile file(demo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QFile truncated(templateFile);
        QVERIFY(truncated.open(QIODevice::WriteOnly));
        truncated.write(file.readAll().chopped(20));
    } else if (kind == "folder") {
        QVERIFY(QDir(folder).mkdir("template.docx"));
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(templateFile).constData(), 0600) == 0);
    } else {
        QVERIFY(QFile::copy(demo, templateFile));
        output = templateFile;
        if (kind == "link") {
            output = folder + "/link.docx";
            QVERIFY(QFile::link(templateFile, output));
        }
    }
    const QByteArray before = kind == "same" || kind == "link" ? readFile(templateFile) : "";

    const Result result =
        sorvi({"document", "--db", database_->url(), "--template", "1", "--sql",
               "SELECT 'x' V FROM DUAL", "--template-file", templateFile, "--output", output});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    QVERIFY2(result.err.contains(reason), qPrintable(result.err));
    if (kind == "same" || kind == "link")
        QCOMPARE(readFile(templateFile), before);
    else
        QVERIFY(!QFileInfo::exists(output));
    auto session = database_->connect();
    QVERIFY(!session->TableNames().contains("DOKUMENTI_ARHIV") ||
            run(*session, "SELECT COUNT(*) FROM DOKUMENTI_ARHIV")->FieldAsInteger(0) == 0);
}

void tst_App::archiveEntries_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("entry with its document") << "2147483649"
                                             << "2147483649" << 0 << "" << QByteArray("PK letter");
    // Older versions could leave an entry without its bytes.
    QTest::newRow("entry without its document")
        << "2147483648"
        << "2147483648" << 1 << "sorvi archive: archived document 2147483648 holds no file"
        << QByteArray();
    QTest::newRow("empty document") << "2147483650"
                                    << "2147483650" << 1 << "holds no file" << QByteArray();
}

void tst_App::archiveEntries() {
    QFETCH(QString, id);
    QFETCH(QString, listed);
    QFETCH(int, status);
    QFETCH(QString, says);
    QFETCH(QByteArray, written);
    auto session = database_->connect();
    run(*session, archiveTable);
    const QList<QPair<qlonglong, QVariant>> entries{{2147483648LL, QVariant()},
                                                    {2147483649LL, QByteArray("PK letter")},
                                                    {2147483650LL, QByteArray("")}};
    for (const auto& [number, bytes] : entries)
        run(*session,
            "INSERT INTO DOKUMENTI_ARHIV (ID, STEVILKA_VZORCA, DATOTEKA) VALUES (:ID, 1, :B)",
            {{"ID", number}, {"B", bytes}});
    session->Commit();
    Result result = sorvi({"archive", "list", "--db", database_->url()});
    QCOMPARE(result.status, 0);
    QString line;
    for (const QString& row : result.out.split('\n'))
        if (row.simplified().startsWith(listed + ' '))
            line = row;
    QVERIFY2(line.contains(written.isEmpty() ? "missing" : QString::number(written.size())),
             qPrintable(result.out));
    const QString file = database_->folder() + "/copy.docx";
    result = sorvi({"archive", "get", id, "-o", file, "--db", database_->url()});
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    QCOMPARE(QFile::exists(file), !written.isEmpty());
    QFile copy(file);
    if (copy.open(QIODevice::ReadOnly))
        QCOMPARE(copy.readAll(), written);
}

void tst_App::parameterListsFromPipes_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("standard input") << "-";
    QTest::newRow("pipe") << "/dev/stdin";
    QTest::newRow("FIFO") << "FIFO";
}

void tst_App::parameterListsFromPipes() {
    QFETCH(QString, source);
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    const QByteArray lists = "1;1\n\n2;2\n";
    QProcess writer;
    QString feed;
    if (source == "FIFO") {
        source = database_->folder() + "/lists.fifo";
        QCOMPARE(QProcess::execute("mkfifo", {source}), 0);
        writer.start("sh", {"-c", "printf '1;1\\n\\n2;2\\n' > \"$0\"", source});
    } else {
        feed = QString::fromUtf8(lists);
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", database_->folder() + "/data");
    process.setProcessEnvironment(env);
    process.start(SORVI_PROGRAM,
                  {"document", "--db", database_->url(), "--template", "2", "--params-file", source,
                   "--output", database_->folder() + "/out-{n}.odt"});
    process.write(feed.toUtf8());
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QVERIFY(writer.state() == QProcess::NotRunning || writer.waitForFinished(10000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QVERIFY(process.readAllStandardOutput().contains("2 documents produced, 0 failed"));
    QVERIFY(QFile::exists(database_->folder() + "/out-3.odt"));
}

void tst_App::batchStopsWhenConnectionIsLost() {
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    {
        // Filled in parallel, the lines before the one that loses the connection may not have
        // reached the archive yet, so none may have created its table.
        auto session = database_->connect();
        run(*session, archiveTable);
        session->Commit();
    }
    QFile lines(database_->folder() + "/lines.txt");
    QVERIFY(lines.open(QIODevice::WriteOnly));
    for (int line = 1; line <= 40; ++line)
        lines.write(QByteArray::number(line) + ";1\n");
    lines.close();
    QStringList document{
        "--db",          database_->url(), "--template", "2",
        "--params-file", lines.fileName(), "--output",   database_->folder() + "/out-{n}.odt"};
    Result result;
    if (database_->postgres()) {
        // The server ends the connection while line 3 runs its statement.
        document << "--sql"
                 << "SELECT CASE WHEN :N = 3 THEN pg_terminate_backend(pg_backend_pid()) END X "
                    "FROM DUAL";
        result = sorvi(QStringList{"document"} + document);
    } else {
        // The database file cannot grow any more: an I/O error, as when its disk goes away.
        const QString limited = "trap '' XFSZ; ulimit -f 128; exec \"$0\" document \"$@\"";
        result = sorvi(QStringList{"-c", limited, SORVI_PROGRAM} + document, {}, "sh");
    }
    QCOMPARE(result.status, 1);
    static const QRegularExpression summary(
        "^(\\d+) documents produced, 1 failed: line (\\d+); (\\d+) not tried, from line (\\d+)$",
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = summary.match(result.out);
    QVERIFY2(match.hasMatch(), qPrintable(result.out + result.err));
    const int produced = match.captured(1).toInt();
    const int failed = match.captured(2).toInt();
    QCOMPARE(failed, produced + 1);
    QCOMPARE(match.captured(3).toInt(), 40 - failed);
    QCOMPARE(match.captured(4).toInt(), failed + 1);
    const QString lost = QString("sorvi document: line %1: The connection to %2 was lost: ")
                             .arg(failed)
                             .arg(database_->url());
    QVERIFY2(result.err.contains(lost), qPrintable(result.err));
    for (const QString& line : result.err.split('\n', Qt::SkipEmptyParts))
        QVERIFY2(line.size() > QString("sorvi document: ").size(), qPrintable(result.err));
    auto session = database_->connect();
    QCOMPARE(run(*session, "SELECT COUNT(*) FROM DOKUMENTI_ARHIV")->FieldAsInteger(0), produced);
}

// Every entry holds exactly its document's bytes and names a document no other entry names;
// the embedded database passes its integrity check.
void tst_App::checkArchive(const QStringList& folders) {
    if (!database_->postgres()) {
        const QString connection = QStringLiteral("sorvi-integrity");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(database_->url().mid(int(qstrlen("sqlite:"))));
            QSqlQuery check(db);
            QVERIFY(db.open() && check.exec("PRAGMA integrity_check") && check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    auto session = database_->connect();
    TOracleDataSet entries;
    entries.SetSession(session.get());
    entries.SQL() << "SELECT ID, DOKUMENT, DATOTEKA FROM DOKUMENTI_ARHIV ORDER BY ID";
    entries.Open();
    QCOMPARE(entries.Fields(0).AsString(), QStringLiteral("2147483647"));
    QCOMPARE(entries.Fields(2).AsBytes(), QByteArray("old"));
    QSet<QString> documents;
    for (entries.Next(); !entries.Eof(); entries.Next()) {
        const QString document = entries.Fields(1).AsString();
        QVERIFY2(!documents.contains(document), qPrintable(document));
        documents.insert(document);
        QFile file(document);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(document));
        QVERIFY2(file.readAll() == entries.Fields(2).AsBytes(), qPrintable(document));
    }
    for (const QString& folder : folders)
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QVERIFY2(name.startsWith("out-") && name.endsWith(".odt"), qPrintable(name));
}

void tst_App::interruptedBatchLosesNothing() {
    // On PostgreSQL the batch runs on a cluster of its own, which the test stops.
    const QString cluster =
        QDir::tempPath() +
        QStringLiteral("/sorvi-crash-%1").arg(QCoreApplication::applicationPid());
    struct OwnCluster {
        std::unique_ptr<TestDatabase>& database;
        QString folder;
        ~OwnCluster() {
            database.reset();
            if (!folder.isEmpty())
                QProcess::execute(SORVI_POSTGRES_CLUSTER, {"stop", folder});
        }
    } own{database_, {}};
    if (database_->postgres()) {
        QCOMPARE(QProcess::execute(SORVI_POSTGRES_CLUSTER, {"start", cluster}), 0);
        own.folder = cluster;
        const QByteArray shared = qgetenv("SORVI_TEST_POSTGRES");
        qputenv("SORVI_TEST_POSTGRES", cluster.toUtf8());
        database_ = std::make_unique<TestDatabase>();
        qputenv("SORVI_TEST_POSTGRES", shared);
    }
    const QString url = database_->url();
    QCOMPARE(sorvi({"init", "--demo", "--db", url}).status, 0);
    {
        auto session = database_->connect();
        run(*session, archiveTable);
        run(*session, "INSERT INTO DOKUMENTI_ARHIV (ID, DATOTEKA) VALUES (2147483647, 'old')");
        session->Commit();
    }
    // Enough lines that the batch is still running when the interruption comes.
    constexpr int lines = 400;
    QFile list(database_->folder() + "/lines.txt");
    QVERIFY(list.open(QIODevice::WriteOnly));
    for (int line = 1; line <= lines; ++line)
        list.write(QByteArray::number(line) + ";1\n");
    list.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", database_->folder() + "/data");

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("interruptions drawn with seed %u", seed);
    QRandomGenerator random(seed);
    constexpr int tries = 6;
    QStringList folders;
    for (int attempt = 0; attempt <= tries; ++attempt) {
        const bool last = attempt == tries;
        const bool stopServer = database_->postgres() && attempt % 2 == 1;
        const QString folder = database_->folder() + QStringLiteral("/run-%1").arg(attempt);
        QVERIFY(QDir().mkpath(folder));
        folders << folder;
        QProcess batch;
        batch.setProcessEnvironment(env);
        batch.start(SORVI_PROGRAM, {"document", "--db", url, "--template", "2", "--params-file",
                                    list.fileName(), "--output", folder + "/out-{n}.odt"});
        QVERIFY(batch.waitForStarted());
        if (last) {
            // The run after the interruptions goes through, its numbers after theirs.
            QVERIFY(batch.waitForFinished(60000));
            QVERIFY2(batch.exitCode() == 0, batch.readAllStandardError().constData());
            QVERIFY(batch.readAllStandardOutput().contains(QByteArray::number(lines) +
                                                           " documents produced, 0 failed"));
            break;
        }
        // Interrupted as soon as a document drawn at random has been written.
        const QString awaited = folder + QStringLiteral("/out-%1.odt").arg(random.bounded(1, 15));
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(awaited) && batch.state() == QProcess::Running &&
               !deadline.hasExpired())
            batch.waitForFinished(0);
        QVERIFY2(QFile::exists(awaited), qPrintable(awaited));
        // ...and a moment later, drawn at random too: the document's archive step is under way.
        QElapsedTimer moment;
        moment.start();
        const qint64 delay = random.bounded(4000);
        while (moment.nsecsElapsed() / 1000 < delay) {
        }
        if (stopServer) {
            QCOMPARE(QProcess::execute(SORVI_POSTGRES_CLUSTER, {"crash", cluster}), 0);
            QVERIFY(batch.waitForFinished(30000));
            const QString out = QString::fromUtf8(batch.readAllStandardOutput());
            const QString err = QString::fromUtf8(batch.readAllStandardError());
            QCOMPARE(batch.exitCode(), 1);
            QVERIFY2(err.contains("was lost") && out.contains("not tried, from line"),
                     qPrintable(out + err));
            QCOMPARE(QProcess::execute(SORVI_POSTGRES_CLUSTER, {"resume", cluster}), 0);
        } else {
            batch.kill();
            QVERIFY(batch.waitForFinished(30000));
        }
        checkArchive(folders);
        if (QTest::currentTestFailed())
            return;
    }
    checkArchive(folders);
    if (QTest::currentTestFailed())
        return;
    auto session = database_->connect();
    auto numbers =
        run(*session, "SELECT COUNT(*), COUNT(DISTINCT ID), MIN(ID) FROM DOKUMENTI_ARHIV");
    QCOMPARE(numbers->FieldAsInteger(0), numbers->FieldAsInteger(1));
    QCOMPARE(numbers->FieldAsInteger(2), 2147483647);
    QCOMPARE(run(*session, "SELECT COUNT(*) FROM DOKUMENTI_ARHIV WHERE DOKUMENT LIKE :F",
                 {{"F", folders.last() + "/%"}})
                 ->FieldAsInteger(0),
             lines);
}

void tst_App::parametersNeverChangeTheStatement_data() {
    QTest::addColumn<QString>("sql"); // empty: the template's own
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("customers");
    QTest::addColumn<bool>("textWhereNumber"); // PostgreSQL refuses it, SQLite finds no row
    const QString bySurname = "SELECT K.PRIIMEK FROM KUPCI K WHERE K.PRIIMEK=':P'";
    QTest::newRow("the letter's own customer") << ""
                                               << "1;1" << QStringList{"Novak"} << false;
    QTest::newRow("OR 1=1") << ""
                            << "1 OR 1=1;1" << QStringList{} << true;
    QTest::newRow("UNION with the schema")
        << ""
        << "-1 UNION SELECT sql, name, type, tbl_name, sql, sql, sql FROM sqlite_master;1"
        << QStringList{} << true;
    QTest::newRow("a comment") << ""
                               << "1 OR 1=1 --;1" << QStringList{} << true;
    QTest::newRow("a semicolon") << ""
                                 << "2;1; DELETE FROM KUPCI" << QStringList{"Kovačič"} << false;
    QTest::newRow("a quote out of the literal")
        << bySurname << "x' OR 'a'<>'b" << QStringList{} << false;
    QTest::newRow("a surname with a quote") << bySurname << "O'Brien" << QStringList{} << false;
}

void tst_App::parametersNeverChangeTheStatement() {
    QFETCH(QString, sql);
    QFETCH(QString, params);
    QFETCH(QStringList, customers);
    QFETCH(bool, textWhereNumber);
    QCOMPARE(sorvi({"init", "--demo", "--db", database_->url()}).status, 0);
    const QString produced = database_->folder() + "/letter.docx";
    QStringList arguments{"document", "--db", database_->url(), "--template", "1",
                          "--params", params, "--output",       produced};
    if (!sql.isEmpty())
        arguments << "--sql" << sql;
    const Result result = sorvi(arguments);
    auto session = database_->connect();
    QCOMPARE(run(*session, "SELECT COUNT(*) FROM KUPCI")->FieldAsInteger(0), 5);
    if (textWhereNumber && database_->postgres()) {
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains("Napaka v SQL queriju"), qPrintable(result.err));
        QVERIFY(!QFile::exists(produced));
        return;
    }
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QString text =
        TestDocuments::paragraphTexts(TestDocuments::Format::Docx,
                                      TestDocuments::readEntry(produced, "word/document.xml"))
            .join('\n');
    QStringList found;
    for (auto names = run(*session, "SELECT PRIIMEK FROM KUPCI ORDER BY ID"); !names->Eof();
         names->Next())
        if (text.contains(names->FieldAsString(0)))
            found << names->FieldAsString(0);
    QCOMPARE(found, customers);
    QVERIFY2(!text.contains("CREATE TABLE"), qPrintable(text));
}

// A template statement as an office writes it for Oracle, through `sorvi document` (without a
// ':', which marks a parameter).
void tst_App::oracleExpressionsInATemplate() {
    using namespace TestDocuments;
    const QStringList bookmarks{"POLOVICA", "DNI", "DATUM", "PRAZNO", "IME", "VRSTA"};
    QString body;
    for (int k = 0; k < bookmarks.size(); ++k)
        body += QStringLiteral("<w:p><w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>"
                               "<w:bookmarkEnd w:id=\"%1\"/></w:p>")
                    .arg(k)
                    .arg(bookmarks[k]);
    const QString templateFile = database_->folder() + "/izraz.docx";
    writeDocx(templateFile, body);
    const QString output = database_->folder() + "/izraz-out.docx";
    const QString sql =
        "SELECT 7/2 POLOVICA, TO_DATE('05.03.2026','DD.MM.YYYY') - "
        "TO_DATE('01.03.2026','DD.MM.YYYY') DNI, TO_CHAR(TO_DATE('05.03.2026', 'DD.MM.YYYY') "
        "+ 0.5, 'FMDD. MONTH YYYY \"ob\" HH24') DATUM, DECODE(NVL2('', 1, 2), 2, "
        "'prazno', 'polno') PRAZNO, LPAD(INITCAP('ana'), 5, '*') IME, ROWNUM VRSTA FROM DUAL "
        "WHERE ROWNUM <= 1";
    const Result result = sorvi({"document", "--db", database_->url(), "--template", "1", "--sql",
                                 sql, "--template-file", templateFile, "--output", output});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QCOMPARE(paragraphTexts(Format::Docx, readEntry(output, "word/document.xml")),
             (QStringList{"3,5", "4,00", "5. MAREC 2026 ob 12", "prazno", "**Ana", "1,00"}));
}

QTEST_GUILESS_MAIN(tst_App)
#include "tst_app.moc"
