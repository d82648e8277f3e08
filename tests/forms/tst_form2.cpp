/*
 * Drives the TForm2 window with synthetic clicks and keys over a temporary database and checks
 * both what its widgets show and what reaches the SORVI table. Before a test function runs,
 * database, session, data module and form are built in that order, and afterwards they are taken
 * down in reverse. Requests to the user go to a handler that records them and answers at once, so
 * no test waits for input. Stored values are read back over a second connection, which tells
 * committed changes from pending ones.
 */
#include "CallLifecycle.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBMemo.h"
#include "DBNavigator.h"
#include "FormComponents.h"
#include "ModalWindow.h"
#include "OraclePrevod.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "TranslationTables.h"
#include "Unit2.h"
#include "UserInteraction.h"
#include "sorvi/sorvi.h"
#include "uDM.h"
#include "ui_Unit2.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

// The template administration window on real widgets and real events.
class tst_Form2 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lengthLabelFollowsTheMemo();
    void filePick_data();
    void filePick();
    void duplicateNumberKeepsTheWindowOpen();
    void escapeCancelsAndNeverCloses();
    void exportCreatesTheTableAndShowsTheWindow();
    void navigatorButtonsAreNoComponents();
    void walkSkipsTheNavigatorsButtons();

private:
    QString committed(const QString& sql);

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    std::unique_ptr<TForm2> form_;
    QList<UserRequest> requests_;
    // Given to SaveFile requests, while other kinds get a default answer. It is not reset between
    // tests, so a test that opens the file dialog sets it before the click.
    UserAnswer fileAnswer_;
};

// Qt Test calls this before each test function and again for each data row, so the three filePick
// rows all start from the same two SORVI rows.
void tst_Form2::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    run(*session_, CreateSorviStatement());
    run(*session_, "INSERT INTO SORVI (ID, OPIS, VPRASANJE, VZOREC) VALUES (1, 'Opomin', "
                   "'SELECT * FROM KUPCI WHERE ID=:ID', '/srv/vzorci/opomin.docx')");
    run(*session_, "INSERT INTO SORVI (ID, OPIS) VALUES (2, 'Dopis')");
    session_->Commit();
    requests_.clear();
    SetUserInteraction([this](const UserRequest& request) {
        requests_ << request;
        return request.kind == UserRequest::Kind::SaveFile ? fileAnswer_ : UserAnswer{};
    });
    CreateDataModule(session_.get());
    OpenStatement(*DM->Qseznam, QStringLiteral("SELECT SORVI.*,SORVI.ROWID FROM SORVI "));
    form_ = std::make_unique<TForm2>();
    form_->BindData(DM->DataSource1);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void tst_Form2::cleanup() {
    form_.reset();
    FreeDataModule();
    SetUserInteraction({});
    session_.reset();
    database_.reset();
}

QString tst_Form2::committed(const QString& sql) {
    auto other = database_->connect();
    return run(*other, sql)->FieldAsString(0);
}

void tst_Form2::lengthLabelFollowsTheMemo() {
    Ui::TForm2& ui = form_->Components();
    // The query of row 1 has 32 characters; the typed " AND 1=1" adds 8 and makes 40. On row 2
    // VPRASANJE is null and counts as 0.
    QCOMPARE(ui.lblStevilo->text(), QStringLiteral("32"));
    ui.DBMemo1->setFocus();
    ui.DBMemo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(ui.DBMemo1, QStringLiteral(" AND 1=1"));
    QCOMPARE(ui.lblStevilo->text(), QStringLiteral("40"));
    // Moving to the next row also posts and commits the edit, so the second connection finds the
    // longer query without a separate save.
    QTest::mouseClick(ui.DBNavigator1->Button(TNavigateBtn::Next), Qt::LeftButton);
    QCOMPARE(ui.lblStevilo->text(), QStringLiteral("0"));
    QCOMPARE(committed("SELECT VPRASANJE FROM SORVI WHERE ID=1"),
             QStringLiteral("SELECT * FROM KUPCI WHERE ID=:ID AND 1=1"));
}

void tst_Form2::filePick_data() {
    QTest::addColumn<bool>("viaButton");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("stored");
    QTest::newRow("button, chosen") << true << int(mrOk) << "/home/pisarna/novi-vzorec.docx";
    QTest::newRow("double click, chosen") << false << int(mrOk) << "/home/pisarna/novi-vzorec.docx";
    QTest::newRow("cancelled") << true << int(mrCancel) << "/srv/vzorci/opomin.docx";
}

void tst_Form2::filePick() {
    QFETCH(bool, viaButton);
    QFETCH(int, result);
    QFETCH(QString, stored);
    fileAnswer_ = UserAnswer{
        result, result == mrOk ? QStringLiteral("/home/pisarna/novi-vzorec.docx") : QString()};
    Ui::TForm2& ui = form_->Components();
    if (viaButton)
        QTest::mouseClick(ui.btnIzberiVzorec, Qt::LeftButton);
    else
        QTest::mouseDClick(ui.DBeVzorec, Qt::LeftButton);
    QCOMPARE(requests_.size(), 1);
    QCOMPARE(requests_[0].kind, UserRequest::Kind::SaveFile);
    QCOMPARE(requests_[0].caption, QStringLiteral("Izberi vzorčno datoteko"));
    // The dialog starts in the folder of the stored template: /srv/vzorci/opomin.docx gives
    // /srv/vzorci.
    QCOMPARE(requests_[0].value, QStringLiteral("/srv/vzorci"));
    QCOMPARE(requests_[0].defaultSuffix, QStringLiteral("DOC"));
    QVERIFY(requests_[0].filter.startsWith(QStringLiteral("WORD DOC datoteka (*.doc *.docx")));
    QCOMPARE(ui.DBeVzorec->text(), stored);
    QCOMPARE(DM->Qseznam->State(), TDataSetState::Browse);
    QCOMPARE(committed("SELECT VZOREC FROM SORVI WHERE ID=1"), stored);
}

// Number 2 belongs to a row from init, so closing fails to post: one message appears, the window
// stays and the row remains in Insert with its values. Changing just the number to 3 then lets the
// same button post, commit and close, and OPIS is still Dvojnik.
void tst_Form2::duplicateNumberKeepsTheWindowOpen() {
    Ui::TForm2& ui = form_->Components();
    QTest::mouseClick(ui.DBNavigator1->Button(TNavigateBtn::Insert), Qt::LeftButton);
    DM->Qseznam->FieldByName(u"ID").SetAsInteger(2);
    DM->Qseznam->FieldByName(u"OPIS").SetAsString(QStringLiteral("Dvojnik"));
    QTest::mouseClick(ui.btnZapri, Qt::LeftButton);
    QCOMPARE(requests_.size(), 1); // the database's refusal, shown
    QVERIFY(form_->isVisible());
    QCOMPARE(DM->Qseznam->State(), TDataSetState::Insert);
    DM->Qseznam->FieldByName(u"ID").SetAsInteger(3);
    QTest::mouseClick(ui.btnZapri, Qt::LeftButton);
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Accepted));
    QCOMPARE(committed("SELECT OPIS FROM SORVI WHERE ID=3"), QStringLiteral("Dvojnik"));
}

void tst_Form2::escapeCancelsAndNeverCloses() {
    Ui::TForm2& ui = form_->Components();
    ui.DBeVzorec->setFocus();
    QTest::keyClicks(ui.DBeVzorec, QStringLiteral("x"));
    QCOMPARE(DM->Qseznam->State(), TDataSetState::Edit);
    // Escape drops the typed x and returns the row to Browse instead of rejecting the dialog, as
    // QDialog does by default.
    QTest::keyClick(ui.DBeVzorec, Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    QCOMPARE(DM->Qseznam->State(), TDataSetState::Browse);
    QCOMPARE(ui.DBeVzorec->text(), QStringLiteral("/srv/vzorci/opomin.docx"));
    // In a QDialog an autoDefault button can be pressed by Enter typed in a field, and Qt turns
    // the property on for buttons there unless told otherwise.
    for (QPushButton* button : form_->findChildren<QPushButton*>())
        QVERIFY(!button->autoDefault());
}

void tst_Form2::exportCreatesTheTableAndShowsTheWindow() {
    // The exported call brings its own data module, so the fixture's is removed first; cleanup
    // then meets an empty form_ and a module already freed.
    form_.reset();
    FreeDataModule();
    TestDatabase empty;
    auto session = empty.connect();
    // The first pass finds a database without SORVI and the second one that has it; both must show
    // the window.
    for (int call = 0; call < 2; ++call) {
        QString caption;
        // Registered before the call, because PisarniskiPodatki returns after the window has been
        // closed. The caption is copied out while the window still exists.
        const NextModalWindow<TForm2> templates([&caption](TForm2& window) {
            caption = window.windowTitle();
            QTest::mouseClick(window.Components().btnZapri, Qt::LeftButton);
        });
        PisarniskiPodatki(session.get());
        QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
        QCOMPARE(caption, QStringLiteral("SQL    -  IMENA POLJ SO BOOKMARKI V IZPISU"));
        QVERIFY(!DM);
    }
    QVERIFY(session->TableNames().contains(QStringLiteral("SORVI")));
}

void tst_Form2::navigatorButtonsAreNoComponents() {
    QStringList names;
    for (const QObject* component : FormComponents(form_.get()))
        names << component->objectName();
    QVERIFY(names.contains(u"DBNavigator1"));
    for (const char* button : {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post",
                               "Cancel", "Refresh"})
        QVERIFY2(!names.contains(QLatin1String(button)), button);
}

void tst_Form2::walkSkipsTheNavigatorsButtons() {
    SetProgramFolder(database_->folder());
    // QVERIFY returns from the function on failure, so the guard is what puts the program folder
    // back on each way out.
    const auto restore = qScopeGuard([] { SetProgramFolder({}); });
    CreateTranslationTables(*session_);
    session_->Commit();
    TOraclePrevod& prevod = *DM->OraclePrevod1;
    prevod.SetLanguage(u"ENG"_s);
    prevod.SetTranslation(true);
    prevod.SetWriteMode(true);
    prevod.SetOnlyCreateTranslations(true);
    prevod.TranslateActiveFormExecute(form_.get());
    QVERIFY(requests_.isEmpty());
    QStringList names;
    // A second connection shows that the walk has committed the names it collected, not merely
    // written them.
    auto other = database_->connect();
    for (auto query = run(*other, u"SELECT NAME FROM PREVOD_ORG"_s); !query->Eof(); query->Next())
        names << query->FieldAsString(0);
    QVERIFY(names.contains(u"Title"_s));
    QVERIFY(names.contains(u"btnZapri"_s));
    for (const char* button : {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post",
                               "Cancel", "Refresh"})
        QVERIFY2(!names.contains(QLatin1String(button)), button);
}

QTEST_MAIN(tst_Form2)
#include "tst_form2.moc"
