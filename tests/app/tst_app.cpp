#include "TestDatabase.h"
#include "TestDocuments.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The sorvi program as a user runs it.
class tst_App : public QObject {
    Q_OBJECT

private slots:
    void init();
    void help_data();
    void help();
    void initDemo();
    void initDefaultDatabase();
    void badInput_data();
    void badInput();
    void documentFromDemo();
    void wordProcessorReadsEveryValue_data();
    void wordProcessorReadsEveryValue();
    void documentFailures_data();
    void documentFailures();
    void batchFromParameterFile();
    void oracleExpressionsInATemplate();

private:
    struct Result {
        int status;
        QString out;
        QString err;
    };
    Result sorvi(const QStringList& arguments, const QProcessEnvironment& environment = {});

    std::unique_ptr<TestDatabase> database_;
};

void tst_App::init() {
    database_ = std::make_unique<TestDatabase>();
}

tst_App::Result tst_App::sorvi(const QStringList& arguments,
                               const QProcessEnvironment& environment) {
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
    process.start(QStringLiteral(SORVI_PROGRAM), arguments);
    if (!process.waitForFinished(60000))
        qFatal("sorvi did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void tst_App::help_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    QTest::newRow("program") << QStringList{"--help"} << "sorvi COMMAND";
    QTest::newRow("init") << QStringList{"init", "--help"} << "--demo";
    QTest::newRow("document") << QStringList{"document", "--help"} << "--params-file";
    QTest::newRow("archive") << QStringList{"archive", "--help"} << "get ID -o FILE";
    QTest::newRow("templates") << QStringList{"templates", "--help"} << "template administration";
}

void tst_App::help() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const Result result = sorvi(arguments);
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(says), qPrintable(result.out));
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

    // A second run keeps what is there and adds nothing twice.
    result = sorvi({"init", "--demo", "--db", url});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.contains("Existing tables kept: KUPCI"));
    QVERIFY(result.out.contains("Demo data: already present"));
    QCOMPARE(run(*session, "SELECT COUNT(*) FROM KUPCI")->FieldAsInteger(0), 5);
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
    QTest::newRow("no office tables")
        << QStringList{"document", "--db", "EMPTY", "--template", "1"} << 1 << "SORVI";
    QTest::newRow("unknown command") << QStringList{"print"} << 2 << "unknown command 'print'";
    QTest::newRow("unknown option") << QStringList{"init", "--colour"} << 2 << "colour";
    QTest::newRow("stray argument") << QStringList{"init", "extra"} << 2 << "extra";
    QTest::newRow("no command") << QStringList{} << 2 << "Usage";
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
    const Result result = sorvi(arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(says, Qt::CaseInsensitive), qPrintable(result.err));
    QVERIFY(!result.err.contains(QLatin1String("skrito"))); // a password is never shown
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
    QTest::newRow("output folder missing")
        << QStringList{"--template", "1", "--output", "/nonexistent/folder/x.docx"} << 1
        << "/nonexistent/folder/x.docx";
    QTest::newRow("no template") << QStringList{} << 2 << "--template ID";
    QTest::newRow("bad mode") << QStringList{"--template", "1", "--mode", "x"} << 2 << "--mode";
    QTest::newRow("batch without {n}")
        << QStringList{"--template", "1", "--params-file", "LINES", "--output", "/tmp/x.docx"} << 2
        << "{n}";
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
    const Result result = sorvi(QStringList{"document", "--db", database_->url()} + arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    QVERIFY(!result.err.contains('\r'));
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
