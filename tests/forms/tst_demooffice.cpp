/*
 * Drives the letters window through real mouse clicks and checks what reaches the disk and the
 * database. Each data row gets its own database, session and printing windows from init(). The
 * test clicks through click() twice: first to print, then to reprint from the archive. The bytes
 * of the printed file are the yardstick for both the archive row and the reprinted file.
 */
#include "AutomationSettings.h"
#include "DemoOffice.h"
#include "ModalWindow.h"
#include "OracleDataSet.h"
#include "OracleSession.h"
#include "PrintingWindows.h"
#include "ProgramFolder.h"
#include "TestDocuments.h"
#include "Unit3.h"
#include "UserInteraction.h"
#include "WordApplication.h"
#include "sorvi/sorvi.h"
#include "ui_Unit3.h"

#include <QFile>
#include <QTest>

// The letters window over a fresh demo office, as the README tells a new user to try it: a
// letter prints through its template and its archived copy comes back.
class tst_DemoOffice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void printsAndReprintsALetter_data();
    void printsAndReprintsALetter();

private:
    // Opens customer 1's letters, selects the letter with text and clicks button there.
    void click(const QString& text, QPushButton* Ui::TForm3::*button);

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    std::unique_ptr<PrintingWindows> windows_;
};

void tst_DemoOffice::init() {
    database_ = std::make_unique<TestDatabase>();
    InitDemoOffice(*database_);
    session_ = database_->connect();
    windows_ = std::make_unique<PrintingWindows>(database_->folder());
}

// Released in reverse order of init(), so the session that came from the database is gone before
// the database itself.
void tst_DemoOffice::cleanup() {
    windows_.reset();
    session_.reset();
    database_.reset();
}

void tst_DemoOffice::click(const QString& text, QPushButton* Ui::TForm3::*button) {
    // Set up before IzpisSorvov() is called, because the clicks have to run while that call has
    // its modal window open.
    const NextModalWindow<TForm3> letters([&](TForm3& window) {
        Ui::TForm3& ui = window.Components();
        const QAbstractItemModel& model = *ui.GridOpomini->model();
        // The search starts at row 0 of column 3 and stops at the first exact match, so the size
        // below is 0 or 1 and a duplicate text would not show.
        const QModelIndexList found =
            model.match(model.index(0, 3), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        const QModelIndex cell = found.first();
        QTest::mouseClick(ui.GridOpomini->viewport(), Qt::LeftButton, {},
                          ui.GridOpomini->visualRect(cell).center());
        QTest::mouseClick(ui.*button, Qt::LeftButton);
        // A window still open after the button click is closed here, so that IzpisSorvov() can
        // return.
        if (window.isVisible())
            window.done(QDialog::Rejected);
    });
    IzpisSorvov(session_.get(), 1, "ANA");
    QVERIFY(letters.shown());
    session_->Commit();
}

void tst_DemoOffice::printsAndReprintsALetter_data() {
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("texts");
    const QString first = "Obveščamo vas, da najemnina za privez v marini še ni poravnana.";
    const QString third =
        "Hkrati vas opominjamo na neplačan račun za elektriko & vodo <priključek 7>.";
    QTest::newRow("one letter, .docx") << 1 << "Opomin-DOKUMENT.docx" << QStringList{first};
    // Here the grid row is found by the third text, the archive row by IDOPOMINA 3, and the
    // document must hold both texts.
    QTest::newRow("every letter of the customer, .odt")
        << 3 << "Opomin-DOKUMENT.odt" << QStringList{first, third};
}

void tst_DemoOffice::printsAndReprintsALetter() {
    QFETCH(int, letter);
    QFETCH(QString, document);
    QFETCH(QStringList, texts);

    // The letter is found by its own text, the last of the texts its document shows.
    click(texts.last(), &Ui::TForm3::btnIzpis);
    QVERIFY2(windows_->messages.isEmpty(), qPrintable(windows_->messages.join('|')));
    const QString produced = database_->folder() + "/sorvi/dokumenti/" + document;
    QVERIFY2(QFile::exists(produced), qPrintable(produced));
    const auto format =
        document.endsWith(".odt") ? TestDocuments::Format::Odt : TestDocuments::Format::Docx;
    const QStringList paragraphs = TestDocuments::paragraphTexts(
        format, TestDocuments::readEntry(produced, TestDocuments::bodyPart(format)));
    QVERIFY2(paragraphs.contains("Janez Novak"), qPrintable(paragraphs.join('|')));
    // Whole paragraphs are compared, so "elektriko & vodo <priključek 7>" must come back with its
    // & and angle brackets intact.
    for (const QString& text : texts)
        QVERIFY2(paragraphs.contains(text), qPrintable(paragraphs.join('|')));
    QFile file(produced);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    TOracleDataSet entry;
    entry.SetSession(session_.get());
    entry.SQL() << "SELECT DATOTEKA FROM DOKUMENTI_ARHIV WHERE IDOPOMINA=:L";
    entry.SetVariable("L", letter);
    entry.Open();
    QVERIFY(!entry.IsEmpty());
    QCOMPARE(entry.Fields(0).AsBytes(), bytes);
    entry.Close();

    // Opens the window afresh on the same letter, now for its archived copy.
    click(texts.last(), &Ui::TForm3::btnArhiviraniIspis);
    QVERIFY2(windows_->messages.isEmpty(), qPrintable(windows_->messages.join('|')));
    // The name ends in .doc for both rows; only the content is compared, which for the second row
    // is the .odt file's bytes.
    QFile reprint(database_->folder() + "/temp_arhiv_info.doc");
    QVERIFY(reprint.open(QIODevice::ReadOnly));
    QCOMPARE(reprint.readAll(), bytes);
}

QTEST_MAIN(tst_DemoOffice)
#include "tst_demooffice.moc"
