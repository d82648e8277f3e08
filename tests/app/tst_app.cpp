#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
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

private:
    struct Result {
        int status;
        QString out;
        QString err;
    };
    Result sorvi(const QStringList& arguments, const QProcessEnvironment& environment = {});

    std::unique_ptr<TestDatabase> database_;
};

void tst_App::init() { database_ = std::make_unique<TestDatabase>(); }

tst_App::Result tst_App::sorvi(const QStringList& arguments, const QProcessEnvironment& environment) {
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
    QCOMPARE(run(*session, "SELECT OPIS FROM PREVOD_JEZIKI WHERE KODA_JEZIKA='SLO'")->FieldAsString(0),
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
    QTest::newRow("unknown scheme") << QStringList{"init", "--db", "oracle://x/y"} << 1
                                    << "Unknown database URL scheme";
    QTest::newRow("folder missing") << QStringList{"init", "--db", "sqlite:/nonexistent/x.db"} << 1
                                    << "/nonexistent";
    QTest::newRow("not a database") << QStringList{"init", "--db", "GARBAGE"} << 1
                                    << "not a database";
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
    const Result result = sorvi(arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(tst_App)
#include "tst_app.moc"
