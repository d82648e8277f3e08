/*
 * Opens the letters and template windows over the demo data through the exported calls and
 * measures, while each is shown, whether its texts fit their controls. The checks run inside the
 * callbacks, which then close the window; afterwards the test confirms that no error was reported
 * and that the window did appear, since a callback that never ran would have checked nothing.
 */
#include "DBGrid.h"
#include "DemoOffice.h"
#include "ModalWindow.h"
#include "OracleSession.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UserInteraction.h"
#include "VisibleText.h"
#include "sorvi/sorvi.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// What the library's windows show over the demo office: every text whole where the user reads it.
class tst_WindowLook : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lettersWindowShowsWholeTexts();
    void templateWindowShowsWholeTexts();

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

namespace {

// Every visible label's text and every visible button's caption of a window fits its control.
void CheckTextsFit(QWidget& window) {
    // Invisible controls are passed over, as nobody reads them. The first text that does not fit
    // ends this helper alone, and the caller carries on.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible())
            QVERIFY2(TextFitsItsLabel(*label), qPrintable(label->objectName()));
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisible())
            QVERIFY2(CaptionFitsItsButton(*button), qPrintable(button->objectName()));
}

} // namespace

void tst_WindowLook::init() {
    database_ = std::make_unique<TestDatabase>();
    InitDemoOffice(*database_);
    session_ = database_->connect();
    // The widest date there is: two-digit day and month.
    run(*session_, "UPDATE OPOMINI SET DATUM_KREIRANJA=TO_DATE('12/28/2026','mm/dd/yyyy')");
    session_->Commit();
    // Answers at once with a default value, so a message cannot hold up the test.
    SetUserInteraction([](const UserRequest&) { return UserAnswer{}; });
}

void tst_WindowLook::cleanup() {
    SetUserInteraction({});
    session_.reset();
    database_.reset();
}

void tst_WindowLook::lettersWindowShowsWholeTexts() {
    int dates = 0;
    const NextModalWindow<TForm3> letters([&](TForm3& window) {
        CheckTextsFit(window);
        const auto* grid = window.findChild<TDBGrid*>(QStringLiteral("GridOpomini"));
        QVERIFY(grid);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DATUM"));
        // Pins the column's width, so that the fit below is measured at 66 pixels and not in a
        // column that has grown to its content.
        QCOMPARE(grid->columnWidth(0), 66);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex date = grid->model()->index(row, 0);
            QCOMPARE(date.data().toString(), QStringLiteral("28.12.2026"));
            QVERIFY2(CellTextFits(*grid, date), qPrintable(QString::number(row)));
            ++dates;
        }
        window.done(QDialog::Rejected);
    });
    IzpisSorvov(session_.get(), 1, "GLAVNIUREDNIK");
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
    QVERIFY(letters.shown());
    // An empty grid would skip the loop and pass without measuring a single date.
    QVERIFY(dates > 0);
}

void tst_WindowLook::templateWindowShowsWholeTexts() {
    const NextModalWindow<TForm2> templates([&](TForm2& window) {
        CheckTextsFit(window);
        window.done(QDialog::Rejected);
    });
    PisarniskiPodatki(session_.get());
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
    QVERIFY(templates.shown());
}

QTEST_MAIN(tst_WindowLook)
#include "tst_windowlook.moc"
