#include "DocumentArchive.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstring>

// Numbers drawn as "highest plus one" by several programs at the same moment.
class tst_Numbering : public QObject {
    Q_OBJECT

private slots:
    void archiveNumbersOnceEach();
};

namespace {

constexpr int workers = 8;
constexpr int documentsPerWorker = 50;

// One workstation: archives its documents one by one, committing after each, as the program does.
int archiveWorker(const QString& url, const QString& file, int count) {
    TOracleSession session;
    session.SetLogonDatabase(url);
    session.LogOn();
    for (int i = 0; i < count; ++i) {
        ArchiveDocument(session, 1, file, QStringLiteral("WORKER"));
        session.Commit();
    }
    return 0;
}

} // namespace

void tst_Numbering::archiveNumbersOnceEach() {
    TestDatabase database;
    const QString file = database.folder() + QStringLiteral("/letter.docx");
    QFile letter(file);
    QVERIFY(letter.open(QIODevice::WriteOnly));
    letter.write("PK\x03\x04 letter bytes");
    letter.close();
    auto session = database.connect();
    run(*session, CreateArchiveStatement());
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 0; w < workers; ++w) {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(
            QCoreApplication::applicationFilePath(),
            {"--archive-worker", database.url(), file, QString::number(documentsPerWorker)});
    }
    for (auto& process : processes) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitCode(), 0);
    }
    auto counts = run(*session, "SELECT COUNT(*), COUNT(DISTINCT ID), MIN(ID), MAX(ID), "
                                "COUNT(DATOTEKA) FROM DOKUMENTI_ARHIV");
    const int total = workers * documentsPerWorker;
    QCOMPARE(counts->FieldAsInteger(0), total);
    QCOMPARE(counts->FieldAsInteger(1), total);
    QCOMPARE(counts->FieldAsInteger(2), 1);
    QCOMPARE(counts->FieldAsInteger(3), total);
    QCOMPARE(counts->FieldAsInteger(4), total);
}

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--archive-worker") == 0) {
        QCoreApplication application(argc, argv);
        try {
            return archiveWorker(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]),
                                 std::atoi(argv[4]));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "worker: %s\n", error.what());
            return 1;
        }
    }
    QCoreApplication application(argc, argv);
    tst_Numbering test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_numbering.moc"
