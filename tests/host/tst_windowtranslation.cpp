#include "DemoOffice.h"
#include "ModalWindow.h"
#include "TestDatabase.h"

#include "ComponentModel.h"
#include "DBGrid.h"
#include "Unit2.h"
#include "Unit3.h"
#include "sorvi/sorvi.h"
#include "uPrevodi.h"
#include "ui_Unit3.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// The interactive windows translated on the host's request, on the demo office's translations.
class tst_WindowTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void lettersWindow_data();
    void lettersWindow();
    void templateWindow();
    void familyColours_data();
    void familyColours();
    void demoHoldsEveryEntryOfTheWindows();

private:
    // Runs `look` on the letters window of customer 1 (once its walk is over when `walked`),
    // then closes it.
    void showLetters(const std::function<void(TForm3&)>& look, bool walked = true);

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    QTemporaryDir home_;
};

namespace {

// A grid's column title, as the user reads it.
QString columnTitle(const TDBGrid& grid, const QString& fieldName) {
    for (int i = 0; i < grid.model()->columnCount(); ++i)
        if (grid.FieldName(i) == fieldName)
            return grid.model()->headerData(i, Qt::Horizontal).toString();
    return QStringLiteral("(no column %1)").arg(fieldName);
}

// Runs `look` on the modal window of class Window that a call shows, once it is enabled again
// and, when `walked`, marked translated (a walk lets events through, so the window can be modal
// before its walk is over), then closes it.
template <typename Window>
std::unique_ptr<NextModalWindow<Window>> whenShown(std::function<void(Window&)> look, bool walked) {
    auto window = std::make_unique<NextModalWindow<Window>>([look](Window& shown) {
        look(shown);
        shown.close();
    });
    window->waitUntil([walked](const Window& shown) {
        return shown.isEnabled() && (!walked || ComponentModel::Tag(&shown) == -1);
    });
    return window;
}

int count(TOracleSession& session, const char* statement) {
    return run(session, QString::fromLatin1(statement))->FieldAsInteger(0);
}

} // namespace

void tst_WindowTranslation::initTestCase() {
    database_ = std::make_unique<TestDatabase>();
    InitDemoOffice(*database_);
    session_ = database_->connect();
    QVERIFY(home_.isValid());
    sorvi_set_program_folder(home_.path().toUtf8().constData());
}

void tst_WindowTranslation::cleanup() {
    sorvi_set_translation(nullptr, 0, 0);
    session_->Rollback();
}

void tst_WindowTranslation::showLetters(const std::function<void(TForm3&)>& look, bool walked) {
    const auto window = whenShown<TForm3>(look, walked);
    IzpisSorvov(session_.get(), 1, "ANA");
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
    QVERIFY(window->shown());
}

void tst_WindowTranslation::lettersWindow_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("no translation")
        << QByteArray() << QStringList{"PISARNA", "NOVI DOPIS", "Izberi vzorec!", "PRIIMEK"};
    QTest::newRow("English") << QByteArray("ENG")
                             << QStringList{"OFFICE", "NEW LETTER", "Choose a template!", "SURNAME"};
    QTest::newRow("Croatian, a placeholder keeps its text")
        << QByteArray("CRO") << QStringList{"URED", "NOVI DOPIS", "Odaberi predložak!", "PREZIME"};
}

void tst_WindowTranslation::lettersWindow() {
    QFETCH(QByteArray, language);
    QFETCH(QStringList, captions);
    sorvi_set_translation(language.isEmpty() ? nullptr : language.constData(), 0, 0);
    QStringList shown;
    QString placeholder;
    showLetters([&](TForm3& window) {
        Ui::TForm3& ui = window.Components();
        shown << window.windowTitle() << ui.btnNovDopis->text() << ui.lblIzberiVzorec->text()
              << columnTitle(*ui.GridOpomini, QStringLiteral("PRIIMEK"));
        placeholder = ui.btnPriprava->text();
    }, !language.isEmpty());
    QCOMPARE(shown, captions);
    QCOMPARE(placeholder, language == "ENG" ? QStringLiteral("Prepare the print")
                                            : QStringLiteral("Pripravljanje izpisa"));
}

void tst_WindowTranslation::templateWindow() {
    sorvi_set_translation("ENG", 0, 0);
    QStringList shown;
    const auto window = whenShown<TForm2>(
        [&](TForm2& templates) {
            shown << templates.windowTitle() << templates.findChild<QPushButton*>("btnZapri")->text()
                  << columnTitle(*templates.findChild<TDBGrid*>("DBGrid1"),
                                 QStringLiteral("VZOREC"));
        },
        true);
    PisarniskiPodatki(session_.get());
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
    QVERIFY(window->shown());
    QCOMPARE(shown, (QStringList{"SQL    -  FIELD NAMES ARE THE BOOKMARKS OF THE DOCUMENT",
                                 "&Close", "TEMPLATE"}));
}

void tst_WindowTranslation::familyColours_data() {
    QTest::addColumn<int>("useColors");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("labelText");
    QTest::newRow("the window's own navy") << 0 << QColor(0, 0, 0x80) << QColor(Qt::white);
    // The demo's colours: silver with black text.
    QTest::newRow("the family's colours") << 1 << QColor(0xC0, 0xC0, 0xC0) << QColor(Qt::black);
}

// The colours as drawn: the window's own design gives way to the family's scheme.
void tst_WindowTranslation::familyColours() {
    QFETCH(int, useColors);
    QFETCH(QColor, background);
    QFETCH(QColor, labelText);
    sorvi_set_translation("ENG", 0, useColors);
    QColor drawn, text;
    showLetters([&](TForm3& window) {
        drawn = window.grab().toImage().pixelColor(4, window.height() - 4);
        text = window.Components().lblIzberiVzorec->palette().color(QPalette::WindowText);
    });
    QCOMPARE(drawn, background);
    QCOMPARE(text, labelText);
}

// An explicit walk in write mode records every text the windows show that has no entry yet; on
// the demo's English translations it finds nothing to record and nothing to ask.
void tst_WindowTranslation::demoHoldsEveryEntryOfTheWindows() {
    const int sources = count(*session_, "SELECT COUNT(*) FROM PREVOD_ORG");
    sorvi_set_translation("ENG", 1, 0);
    bool prompted = false;
    showLetters([&](TForm3& window) {
        // A missing entry would be asked for: the prompt then stops the walk.
        const NextModalWindow<TFPrevod> prompt(
            [&](TFPrevod& manager) {
                prompted = true;
                QTest::keyClick(&manager, Qt::Key_Escape, Qt::ShiftModifier);
            },
            NextModalWindow<TFPrevod>::Expect::ShownOrNot);
        QTest::keyClick(&window, Qt::Key_T,
                        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QCOMPARE(ComponentModel::Tag(&window), -1);
    });
    QVERIFY(!prompted);
    QCOMPARE(count(*session_, "SELECT COUNT(*) FROM PREVOD_ORG"), sources);
    QCOMPARE(count(*session_, "SELECT COUNT(*) FROM PREVOD_DATA WHERE KODA_JEZIKA='ENG' AND "
                              "TRANSLATED='N'"),
             0);
}

QTEST_MAIN(tst_WindowTranslation)
#include "tst_windowtranslation.moc"
