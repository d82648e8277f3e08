#include "DocumentArchive.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "Workstations.h"

#include <QFile>
#include <QTest>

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
    QVERIFY(RunWorkstations(workers, {database.url(), file, QString::number(documentsPerWorker)}));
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
    return TestOrWorkstation<tst_Numbering>(argc, argv, [](const QStringList& arguments) {
        return archiveWorker(arguments.value(0), arguments.value(1), arguments.value(2).toInt());
    });
}

#include "tst_numbering.moc"
