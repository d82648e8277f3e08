/*
 * Starts several worker processes against one database and checks that the numbers they draw run
 * from 1 upward with no gap and no duplicate. The same executable serves as test and as worker:
 * main hands the worker's arguments to letterWorker or archiveWorker. The test slots prepare the
 * tables, wait in RunWorkstations, then judge the outcome purely from counts in the table. Workers
 * share nothing but the database, and each logs on with its own session.
 */
#include "DocumentArchive.h"
#include "HostSchema.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "Workstations.h"

#include "DBLookupComboBox.h"
#include "Unit3.h"
#include "sorvi/sorvi.h"
#include "ui_Unit3.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Numbers drawn as "highest plus one" by several programs at the same moment.
class tst_Numbering : public QObject {
    Q_OBJECT

private slots:
    void archiveNumbersOnceEach();
    void letterNumbersOnceEach();
};

namespace {

constexpr int workers = 8;
constexpr int documentsPerWorker = 50;
constexpr int lettersPerWorker = 50;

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

// One workstation in the letters window: writes its letters one by one, and the host commits
// after each.
int letterWorker(const QString& url, int count) {
    TOracleSession session;
    session.SetLogonDatabase(url);
    session.LogOn();
    int written = 0;
    // Queued before IzpisSorvov because that call blocks while the window is open; its event loop
    // then runs this lambda. The captures by reference stay valid, since the function is still
    // waiting inside the call.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TForm3*>(QApplication::activeModalWidget());
        Ui::TForm3& ui = window->Components();
        for (int i = 0; i < count; ++i) {
            QTest::mouseClick(ui.btnNovDopis, Qt::LeftButton);
            ui.DBsorvi->setCurrentIndex(0);
            ui.memoTekst->setPlainText(QStringLiteral("Opomin %1").arg(i));
            QTest::mouseClick(ui.btnPotrdiTekst, Qt::LeftButton);
            if (ui.pnlTekst->isVisible())
                break; // refused: the error was shown
            session.Commit();
            ++written;
        }
        // Closing the window is what lets IzpisSorvov return, also after a refused letter.
        window->done(QDialog::Rejected);
    });
    IzpisSorvov(&session, 1, "WORKER");
    // A refusal leaves written below count, so the worker ends with 1.
    return written == count && !*sorvi_last_error() ? 0 : 1;
}

} // namespace

void tst_Numbering::letterNumbersOnceEach() {
    TestDatabase database;
    auto session = database.connect();
    for (const char* table : {"KUPCI", "NPISMO", "OPOMINI"})
        run(*session, CreateHostTableStatement(table));
    for (const QString& alteration : OpominiAlterations())
        run(*session, alteration);
    run(*session, CreateSorviStatement());
    run(*session, "INSERT INTO SORVI (ID, OPIS) VALUES (1, 'Opomin')");
    // Workers log on in other sessions and see the template row only once it is committed.
    session->Commit();
    QVERIFY(
        RunWorkstations(workers, {"letters", database.url(), QString::number(lettersPerWorker)}));
    auto counts =
        run(*session, "SELECT COUNT(*), COUNT(DISTINCT ID), MIN(ID), MAX(ID) FROM OPOMINI");
    const int total = workers * lettersPerWorker;
    QCOMPARE(counts->FieldAsInteger(0), total);
    QCOMPARE(counts->FieldAsInteger(1), total);
    // Eight workers with 50 letters each give 400. With 400 rows, 400 distinct numbers, lowest 1
    // and highest 400, no number is missing or used twice.
    QCOMPARE(counts->FieldAsInteger(2), 1);
    QCOMPARE(counts->FieldAsInteger(3), total);
}

void tst_Numbering::archiveNumbersOnceEach() {
    TestDatabase database;
    const QString file = database.folder() + QStringLiteral("/letter.docx");
    QFile letter(file);
    QVERIFY(letter.open(QIODevice::WriteOnly));
    letter.write("PK\x03\x04 letter bytes");
    letter.close();
    auto session = database.connect();
    run(*session, CreateArchiveStatement());
    QVERIFY(RunWorkstations(
        workers, {"archive", database.url(), file, QString::number(documentsPerWorker)}));
    // COUNT(DATOTEKA) skips nulls, so reaching the total means that no row lacks its file.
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
    return TestOrWorkstation<tst_Numbering, QApplication>(
        argc, argv, [](const QStringList& arguments) {
            // The worker's role comes first. Letters carry the count in position 2; the archive
            // has the file path there and the count in position 3.
            if (arguments.value(0) == QLatin1String("letters"))
                return letterWorker(arguments.value(1), arguments.value(2).toInt());
            return archiveWorker(arguments.value(1), arguments.value(2),
                                 arguments.value(3).toInt());
        });
}

#include "tst_numbering.moc"
