/*
 * Opens the letters window through the exported IzpisSorvov and IzpisSorvov2 and drives it as a
 * user would, then inspects the OPOMINI rows, the printed document and the archive. A test passes
 * its actions as a callback to letters(), which registers it for the next TForm3, makes the call
 * and comes back when the window has gone; what the test needs from the window is copied into
 * locals meanwhile. Window and test share one session, so pending changes are visible to both,
 * while messages to the user collect in windows_->messages.
 */
#include "AutomationSettings.h"
#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "HostSchema.h"
#include "ModalWindow.h"
#include "OracleDataSet.h"
#include "PrintingWindows.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "TestDocuments.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UserInteraction.h"
#include "WordApplication.h"
#include "sorvi/sorvi.h"
#include "uDM.h"
#include "ui_Unit3.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTest>

// The reminder letters window through its exports, on real widgets and real events.
class tst_Form3 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void headerClicksReverseOneDirection();
    void escapeHidesThePanelThenCloses();
    void newLetterNeedsATemplate();
    void newLetterIsStoredAsTyped();
    void customerWithoutRowGetsEmptyNames();
    void refusedLetterStaysInThePanel();
    void changedTextGoesToTheOpenedLetter();
    void emptyListOpensAnEmptyPanel();
    void hostCommitsEachStoredLetter();
    void letterNumbersPast32Bits_data();
    void letterNumbersPast32Bits();
    void changedTextOfALetterPast32Bits();
    void printArchivesAndReprints();
    void printRefusedWithAReason_data();
    void printRefusedWithAReason();
    void preparationOpensTheTemplateWindow();
    void privilegedUser_data();
    void privilegedUser();

private:
    // Runs the letters window of a customer; `drive` acts in it while it is shown.
    void letters(int customer, const std::function<void(TForm3&)>& drive,
                 const QString& user = "ANA", std::optional<int> vessel = std::nullopt);
    QString path(const QString& name) const { return database_->folder() + '/' + name; }
    qint64 count(const QString& sql) { return run(*session_, sql)->FieldAsInteger(0); }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    std::unique_ptr<PrintingWindows> windows_;
};

void tst_Form3::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    for (const char* table : {"KUPCI", "NPISMO", "OPOMINI"})
        run(*session_, CreateHostTableStatement(table));
    run(*session_, CreateSorviStatement());
    run(*session_, "INSERT INTO KUPCI VALUES (1, 'Janez', 'Novak', 'Obala 8', 'Piran', '6330', "
                   "'SLO')");
    // The two empty bookmarks carry the names of the columns that the template's queries select;
    // printing puts each column's value at the bookmark of that name.
    TestDocuments::writeDocx(
        path("opomin.docx"),
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"PRIIMEK\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
        "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"TEKST\"/><w:bookmarkEnd w:id=\"2\"/></w:p>");
    // VPRASANJE holds two queries separated by a semicolon, one by customer and one by letter. The
    // path is bound as a parameter because the folder differs from run to run.
    run(*session_,
        "INSERT INTO SORVI (ID, OPIS, VPRASANJE, VZOREC) VALUES (1, 'Opomin', "
        "'SELECT PRIIMEK FROM KUPCI WHERE ID=:KUPEC; SELECT TEKST FROM OPOMINI WHERE "
        "ID=:OPOMIN', :V)",
        {{"V", path("opomin.docx")}});
    session_->Commit();
    // This global outlives a window. From false, the first header click sorts ascending, so
    // without the reset the sorting test would depend on the tests before it.
    SortAscending = false;
    windows_ = std::make_unique<PrintingWindows>(database_->folder());
}

void tst_Form3::cleanup() {
    windows_.reset();
    session_.reset();
    database_.reset();
}

void tst_Form3::letters(int customer, const std::function<void(TForm3&)>& drive,
                        const QString& user, std::optional<int> vessel) {
    const NextModalWindow<TForm3> window([&](TForm3& shown) {
        drive(shown);
        // The callback may have closed the window itself, and done() again would overwrite the
        // result it produced. Otherwise the window is closed here, or the call would not return.
        if (shown.isVisible())
            shown.done(QDialog::Rejected);
    });
    // Kept in a variable so that the pointer from constData() stays valid during the call. A null
    // QString becomes a null pointer, which differs from an empty name.
    const QByteArray name = user.toUtf8();
    if (vessel)
        IzpisSorvov2(session_.get(), customer, *vessel, user.isNull() ? nullptr : name.constData());
    else
        IzpisSorvov(session_.get(), customer, user.isNull() ? nullptr : name.constData());
    // Guards against a call that returns without showing a window, in which case the callback's
    // checks never ran. These macros return from letters() alone, so the calling test goes on to
    // its own comparisons.
    QVERIFY(window.shown());
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
}

// Writes a letter on template 1 through the panel.
void writeLetter(TForm3& window, const QString& text) {
    // init stores a single template, so index 0 picks it. After a refusal the panel is still open
    // with the text, so callers look at the panel to tell the outcome.
    Ui::TForm3& ui = window.Components();
    QTest::mouseClick(ui.btnNovDopis, Qt::LeftButton);
    ui.DBsorvi->setCurrentIndex(0);
    ui.memoTekst->setPlainText(text);
    QTest::mouseClick(ui.btnPotrdiTekst, Qt::LeftButton);
}

void tst_Form3::headerClicksReverseOneDirection() {
    QStringList orders;
    letters(1, [&](TForm3& window) {
        QHeaderView* header = window.Components().GridOpomini->horizontalHeader();
        // One direction is shared by the columns: ascending on the first click, descending on the
        // second, and ascending again on the third although DATUM had not been clicked before.
        for (int column : {1, 1, 0}) { // PRIIMEK, PRIIMEK, DATUM
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, 5));
            orders << DM->Qopomini->SQL().join(' ').section(" ORDER BY ", 1);
        }
        ShowMessage("any message"); // the end of a message re-reads the list in the default order
        orders << DM->Qopomini->SQL().join(' ').section(" ORDER BY ", 1);
    });
    QCOMPARE(orders,
             (QStringList{"PRIIMEK  ASC , OPOMINI.ID  ASC ", "PRIIMEK  DESC , OPOMINI.ID  DESC ",
                          "DATUM_KREIRANJA  ASC , OPOMINI.ID  ASC ",
                          "OPOMINI.DATUM_KREIRANJA DESC, OPOMINI.PRIIMEK "}));
}

void tst_Form3::escapeHidesThePanelThenCloses() {
    bool panelHidden = false;
    // Escape works in two steps: with the panel open it closes just the panel, and the next one
    // rejects the window. The result stays -1 if the window survives, which no real outcome
    // equals.
    int result = -1;
    letters(1, [&](TForm3& window) {
        QTest::mouseClick(window.Components().btnNovDopis, Qt::LeftButton);
        QTest::keyClick(window.Components().memoTekst, Qt::Key_Escape);
        panelHidden = !window.Components().pnlTekst->isVisible() && window.isVisible();
        QTest::keyClick(window.Components().GridOpomini, Qt::Key_Escape);
        result = window.isVisible() ? -1 : window.result();
    });
    QVERIFY(panelHidden);
    QCOMPARE(result, int(QDialog::Rejected));
}

void tst_Form3::newLetterNeedsATemplate() {
    bool panelOpen = false;
    letters(1, [&](TForm3& window) {
        Ui::TForm3& ui = window.Components();
        QTest::mouseClick(ui.btnNovDopis, Qt::LeftButton);
        ui.memoTekst->setPlainText("Brez vzorca");
        QTest::mouseClick(ui.btnPotrdiTekst, Qt::LeftButton);
        panelOpen = ui.pnlTekst->isVisible();
    });
    QCOMPARE(windows_->messages, QStringList{"Izberi vzorec!"});
    QVERIFY(panelOpen);
    QCOMPARE(count("SELECT COUNT(*) FROM OPOMINI"), 0);
}

void tst_Form3::newLetterIsStoredAsTyped() {
    int length = -1;
    letters(1, [&](TForm3& window) {
        // The apostrophes would end a string literal early if the text were pasted into the
        // statement unescaped.
        writeLetter(window, QStringLiteral("Don't forget the 'mooring' fee"));
        writeLetter(window, QStringLiteral("Drugi"));
        length = DM->Qopomini->RecordCount();
    });
    QCOMPARE(length, 2);
    QVERIFY(session_->InTransaction()); // the window commits nothing of its own
    auto letter = run(*session_, "SELECT ID, TEKST, ID_VZORCA, PRIIMEK, NASLOV, USER_KREIRANJA, "
                                 "ID_PLOVILA FROM OPOMINI ORDER BY ID");
    // Numbering starts at 1 in an empty table. ID_PLOVILA, checked below, is 0 because the window
    // was opened without a vessel.
    QCOMPARE(letter->FieldAsInteger(0), 1);
    QCOMPARE(letter->FieldAsString(1), QStringLiteral("Don't forget the 'mooring' fee"));
    QCOMPARE(letter->FieldAsInteger(2), 1);
    QCOMPARE(letter->FieldAsString(3), QStringLiteral("Novak"));
    QCOMPARE(letter->FieldAsString(4), QStringLiteral("Obala 8"));
    QCOMPARE(letter->FieldAsString(5), QStringLiteral("ANA"));
    QCOMPARE(letter->FieldAsInteger(6), 0);
    letter->Next();
    QCOMPARE(letter->FieldAsInteger(0), 2);
}

void tst_Form3::customerWithoutRowGetsEmptyNames() {
    // KUPCI has no row 99. The letter is stored all the same, with null names and the customer
    // number from the call.
    letters(99, [&](TForm3& window) { writeLetter(window, QStringLiteral("Neznan")); });
    auto letter = run(*session_, "SELECT IME, PRIIMEK, ID_KUPCA FROM OPOMINI");
    QVERIFY(letter->FieldIsNull(0) && letter->FieldIsNull(1));
    QCOMPARE(letter->FieldAsInteger(2), 99);
}

void tst_Form3::refusedLetterStaysInThePanel() {
    bool panelOpen = false;
    QString kept;
    letters(1, [&](TForm3& window) {
        writeLetter(window, QString(2001, QLatin1Char('x')));
        panelOpen = window.Components().pnlTekst->isVisible();
        kept = window.Components().memoTekst->toPlainText();
    });
    QCOMPARE(windows_->messages.size(), 1); // the database's refusal
    QVERIFY(panelOpen);
    QCOMPARE(kept.size(), 2001);
    QCOMPARE(count("SELECT COUNT(*) FROM OPOMINI"), 0);
}

void tst_Form3::changedTextGoesToTheOpenedLetter() {
    run(*session_, "ALTER TABLE OPOMINI ADD (ID_PLOVILA INTEGER)");
    run(*session_, "ALTER TABLE OPOMINI ADD (IME VARCHAR2(20), PRIIMEK VARCHAR2(40), NASLOV "
                   "VARCHAR2(60), MESTO VARCHAR2(20), POSTA VARCHAR2(10), NDRZAVA VARCHAR2(3), "
                   "ID_VZORCA INTEGER)");
    // Letter 1 is dated 1 January 2025 and letter 2 the day after. The default order is newest
    // first, so letter 2 heads the list and letter 1 ends it.
    for (int id : {1, 2})
        run(*session_,
            "INSERT INTO OPOMINI (ID, ID_KUPCA, TEKST, DATUM_KREIRANJA) VALUES (:ID, 1, "
            ":T, TO_DATE('01/0' || :ID || '/2025','mm/dd/yyyy'))",
            {{"ID", id}, {"T", QStringLiteral("Prvotni %1").arg(id)}});
    session_->Commit();
    letters(1, [&](TForm3& window) {
        Ui::TForm3& ui = window.Components();
        DM->Qopomini->Last(); // the older letter, number 1
        QTest::keyClick(ui.GridOpomini, Qt::Key_Return);
        QVERIFY(ui.pnlTekst->isVisible());
        QCOMPARE(ui.memoTekst->toPlainText(), QStringLiteral("Prvotni 1"));
        // The current row is now letter 2 while the panel shows letter 1. The save has to go by
        // the letter that was opened, or the new text would land in letter 2.
        DM->Qopomini->First(); // the list moves on meanwhile
        ui.memoTekst->setPlainText(QStringLiteral("Spremenjen"));
        QTest::mouseClick(ui.btnPotrdiTekst, Qt::LeftButton);
    });
    QCOMPARE(run(*session_, "SELECT TEKST FROM OPOMINI WHERE ID=1")->FieldAsString(0),
             QStringLiteral("Spremenjen"));
    QCOMPARE(run(*session_, "SELECT TEKST FROM OPOMINI WHERE ID=2")->FieldAsString(0),
             QStringLiteral("Prvotni 2"));
}

void tst_Form3::emptyListOpensAnEmptyPanel() {
    bool emptyPanel = false;
    letters(1, [&](TForm3& window) {
        Ui::TForm3& ui = window.Components();
        // The list has no rows, so the double click opens the panel without a letter behind it,
        // and confirming must neither update nor insert one.
        QTest::mouseDClick(ui.GridOpomini->viewport(), Qt::LeftButton, {}, QPoint(100, 200));
        emptyPanel = ui.pnlTekst->isVisible() && ui.memoTekst->toPlainText().isEmpty();
        QTest::mouseClick(ui.btnPotrdiTekst, Qt::LeftButton);
    });
    QVERIFY(emptyPanel);
    QCOMPARE(count("SELECT COUNT(*) FROM OPOMINI"), 0);
}

void tst_Form3::hostCommitsEachStoredLetter() {
    // With the switch on, the first letter is committed while the window is still open. The
    // refused second one must not leave a transaction behind, hence the check in the callback
    // before the window closes. Without the switch the transaction stays open, as
    // newLetterIsStoredAsTyped shows.
    sorvi_set_commit_confirmed_changes(1);
    qint64 committedWhileOpen = -1;
    bool heldAfterRefusal = true;
    letters(1, [&](TForm3& window) {
        writeLetter(window, QStringLiteral("Prvi"));
        committedWhileOpen = committedRows(*database_, QStringLiteral("OPOMINI"));
        writeLetter(window, QString(2001, QLatin1Char('x'))); // refused
        heldAfterRefusal = session_->InTransaction();
    });
    // The switch belongs to no session or window, so it is put back before the first check that
    // could end the test.
    sorvi_set_commit_confirmed_changes(0);
    QCOMPARE(committedWhileOpen, 1);
    QVERIFY(!heldAfterRefusal);
    QCOMPARE(windows_->messages.size(), 1); // the database's refusal
    QCOMPARE(committedRows(*database_, QStringLiteral("OPOMINI")), 1);
}

void tst_Form3::letterNumbersPast32Bits_data() {
    // A new letter takes the highest number plus one. 2147483647 leads to 2147483648, one past the
    // signed 32-bit range. 4294967296 cut to 32 bits is 0 and its successor would be 1, a number
    // that letter 1 already has.
    QTest::addColumn<qint64>("highest");
    QTest::newRow("the last 32-bit number") << qint64(2147483647);
    QTest::newRow("2^32") << qint64(4294967296);
}

void tst_Form3::letterNumbersPast32Bits() {
    QFETCH(qint64, highest);
    for (const QString& alteration : OpominiAlterations())
        run(*session_, alteration);
    for (qint64 id : {qint64(1), highest})
        run(*session_, "INSERT INTO OPOMINI (ID, ID_KUPCA, TEKST) VALUES (:ID, 1, :T)",
            {{"ID", id}, {"T", QStringLiteral("Star %1").arg(id)}});
    session_->Commit();
    letters(1, [&](TForm3& window) { writeLetter(window, QStringLiteral("Nov")); });
    auto rows = run(*session_, "SELECT ID, TEKST FROM OPOMINI ORDER BY ID");
    QStringList stored;
    for (; !rows->Eof(); rows->Next())
        stored << QString::number(rows->FieldAsInteger(0)) + ' ' + rows->FieldAsString(1);
    QCOMPARE(stored, (QStringList{"1 Star 1", QStringLiteral("%1 Star %1").arg(highest),
                                  QStringLiteral("%1 Nov").arg(highest + 1)}));
}

void tst_Form3::changedTextOfALetterPast32Bits() {
    for (const QString& alteration : OpominiAlterations())
        run(*session_, alteration);
    const qint64 big = 4294967297; // 2^32 + 1: letter 1 in 32 bits
    run(*session_,
        "INSERT INTO OPOMINI (ID, ID_KUPCA, TEKST, DATUM_KREIRANJA) VALUES (1, 1, 'Prvi', "
        "TO_DATE('01/01/2025','mm/dd/yyyy'))");
    run(*session_,
        "INSERT INTO OPOMINI (ID, ID_KUPCA, TEKST, DATUM_KREIRANJA) VALUES (:ID, 1, 'Velik', "
        "TO_DATE('02/01/2025','mm/dd/yyyy'))",
        {{"ID", big}});
    session_->Commit();
    letters(1, [&](TForm3& window) {
        Ui::TForm3& ui = window.Components();
        DM->Qopomini->First(); // the newer letter
        QTest::keyClick(ui.GridOpomini, Qt::Key_Return);
        QCOMPARE(ui.memoTekst->toPlainText(), QStringLiteral("Velik"));
        ui.memoTekst->setPlainText(QStringLiteral("Spremenjen"));
        QTest::mouseClick(ui.btnPotrdiTekst, Qt::LeftButton);
    });
    // A number cut to 32 bits would have sent the change to letter 1, so both rows are checked.
    QCOMPARE(run(*session_, "SELECT TEKST FROM OPOMINI WHERE ID=1")->FieldAsString(0),
             QStringLiteral("Prvi"));
    QCOMPARE(
        run(*session_, "SELECT TEKST FROM OPOMINI WHERE ID=:ID", {{"ID", big}})->FieldAsString(0),
        QStringLiteral("Spremenjen"));
}

void tst_Form3::printArchivesAndReprints() {
    // The ampersand and angle brackets are markup in the document's XML; they come back intact
    // only if they were escaped on the way in.
    letters(1, [&](TForm3& window) { writeLetter(window, QStringLiteral("Plačajte & <hitro>")); });
    // The window leaves its transaction open, so the test commits the letter before a second
    // window prints it.
    session_->Commit();
    int result = -1;
    letters(1, [&](TForm3& window) {
        QTest::mouseClick(window.Components().btnIzpis, Qt::LeftButton);
        result = window.result();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY2(windows_->messages.isEmpty(), qPrintable(windows_->messages.join('|')));
    // The output is named after the template with a suffix added. Despite ending in .DOC it is
    // still a zip package, which is why word/document.xml can be read from it.
    const QString produced = path("opomin.docx-DOKUMENT.DOC");
    QCOMPARE(TestDocuments::paragraphTexts(TestDocuments::Format::Docx,
                                           TestDocuments::readEntry(produced, "word/document.xml")),
             (QStringList{"Novak", "Plačajte & <hitro>"}));
    TOracleDataSet entry;
    entry.SetSession(session_.get());
    entry.SQL() << "SELECT IDOPOMINA, IDKUPCA, DATOTEKA FROM DOKUMENTI_ARHIV";
    entry.Open();
    QCOMPARE(entry.Fields(0).AsInteger(), 1);
    QCOMPARE(entry.Fields(1).AsInteger(), 1);
    QFile file(produced);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The archive holds the printed file byte for byte, and the reprint below has to write those
    // same bytes to temp_arhiv_info.doc.
    QCOMPARE(entry.Fields(2).AsBytes(), bytes);
    entry.Close();
    session_->Commit();

    letters(1, [&](TForm3& window) {
        QTest::mouseClick(window.Components().btnArhiviraniIspis, Qt::LeftButton);
    });
    QFile reprint(path("temp_arhiv_info.doc"));
    QVERIFY(reprint.open(QIODevice::ReadOnly));
    QCOMPARE(reprint.readAll(), bytes);
}

void tst_Form3::printRefusedWithAReason_data() {
    QTest::addColumn<QString>("letter"); // what the list holds
    QTest::addColumn<QString>("says");
    QTest::newRow("no letter") << "none"
                               << "Ni dopisa za izpis.";
    QTest::newRow("letter without a template")
        << "without template"
        << "Dopis št. 1 nima vzorca, zato ga ni mogoče izpisati.";
    QTest::newRow("template row deleted")
        << "template deleted"
        << "Vzorca št. 1 za dopis št. 1 ni več v tabeli SORVI, zato dopisa ni mogoče izpisati.";
}

// "Izpis" on a letter that cannot be printed says why and leaves the window open.
void tst_Form3::printRefusedWithAReason() {
    QFETCH(QString, letter);
    QFETCH(QString, says);
    // A first window writes the letter, unless the row asks for an empty list; then SQL takes the
    // template away where the row says so, and a second window tries to print.
    letters(1, [&](TForm3& window) {
        if (letter != "none")
            writeLetter(window, QStringLiteral("Opomin"));
    });
    if (letter == "without template")
        run(*session_, "UPDATE OPOMINI SET ID_VZORCA=NULL");
    if (letter == "template deleted")
        run(*session_, "DELETE FROM SORVI");
    session_->Commit();
    bool stayedOpen = false;
    letters(1, [&](TForm3& window) {
        QTest::mouseClick(window.Components().btnIzpis, Qt::LeftButton);
        stayedOpen = window.isVisible();
    });
    QCOMPARE(windows_->messages, QStringList{says});
    QVERIFY(stayedOpen);
    // The archive table may not exist when nothing was ever printed; the first condition then
    // keeps COUNT from running against a missing table.
    QVERIFY(!session_->TableNames().contains("DOKUMENTI_ARHIV") ||
            count("SELECT COUNT(*) FROM DOKUMENTI_ARHIV") == 0);
}

void tst_Form3::preparationOpensTheTemplateWindow() {
    QString shownTitle;
    int listRows = -1;
    letters(
        1,
        [&](TForm3& window) {
            // The click on btnPriprava blocks inside the letters window's callback until the
            // template window is closed, so the driver of that inner window must be in place
            // first.
            const NextModalWindow<TForm2> templates([&](TForm2& shown) {
                shownTitle = shown.windowTitle();
                // Inserted over the shared session while the letters list is already open and
                // empty, so the count becomes 1 only if the list is read again.
                run(*session_, "INSERT INTO OPOMINI (ID, ID_KUPCA, TEKST) VALUES (5, 1, 'Med')");
                QTest::mouseClick(shown.findChild<QPushButton*>("btnZapri"), Qt::LeftButton);
            });
            QTest::mouseClick(window.Components().btnPriprava, Qt::LeftButton);
            listRows = DM->Qopomini->RecordCount(); // re-read when the template window ended
        },
        "GLAVNIUREDNIK");
    QCOMPARE(shownTitle, QStringLiteral("SQL    -  IMENA POLJ SO BOOKMARKI V IZPISU"));
    QCOMPARE(listRows, 1);
}

// The two exports compare the name differently: without a vessel, " glavniurednik " enables the
// button despite blanks and lower case, while with a vessel the same spelling leaves it disabled.
void tst_Form3::privilegedUser_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("withVessel");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("exact") << "GLAVNIUREDNIK" << false << true;
    QTest::newRow("exact, vessel") << "GLAVNIUREDNIK" << true << true;
    QTest::newRow("lower case, blanks") << " glavniurednik " << false << true;
    QTest::newRow("lower case, blanks, vessel") << " glavniurednik " << true << false;
    QTest::newRow("null") << QString() << false << false;
    QTest::newRow("other") << "REFERENTKA" << false << false;
}

void tst_Form3::privilegedUser() {
    QFETCH(QString, user);
    QFETCH(bool, withVessel);
    QFETCH(bool, enabled);
    // Starts as the opposite of the expected value, so a callback that never runs fails the
    // comparison.
    bool buttonEnabled = !enabled;
    letters(
        1, [&](TForm3& window) { buttonEnabled = window.Components().btnPriprava->isEnabled(); },
        user, withVessel ? std::optional<int>(3) : std::nullopt);
    QCOMPARE(buttonEnabled, enabled);
}

QTEST_MAIN(tst_Form3)
#include "tst_form3.moc"
