/*
 * Checks message boxes and text prompts from both ends: the forms that MakeMessageForm and
 * MakeTextPromptForm build are measured and driven with simulated keys and clicks, and the calls
 * ShowMessageForm, ShowErrorBox and PromptForText are checked by what they ask and return. Those
 * calls go through the function given to SetUserInteraction, which here is either a lambda that
 * records the request and answers at once, or ShowSloDial3Form, which puts up the real form. In
 * the second case a NextModalWindow has to exist before the call, because its callback presses the
 * key that ends the dialog. The application font, the installed function and the recorded requests
 * are shared state, put back after each test.
 */
#include "ModalWindow.h"
#include "SloDial3.h"
#include "VisibleText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

// Test columns keep their values in QVariant-like storage, so addColumn and QFETCH need both types
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(DialogKind)
Q_DECLARE_METATYPE(DialogButtons)

namespace {

// Must be wider on one line than half the screen in 9 point DejaVu Sans;
// longTextWrapsAtHalfTheScreen verifies that before it relies on wrapping.
const QString LongText = QStringLiteral(
    "Dokument ni bil shranjen, ker mapa, v katero naj bi ga zapisali, ne obstaja več ali pa "
    "nimate pravice pisanja vanjo; izberite drugo mapo ali se obrnite na skrbnika sistema, ki "
    "vam bo pravice uredil, nato pa poskusite znova.");

// The full geometry, not the available one, so taskbars and panels do not shift the middle or the
// half width that the tests compare with.
QRect Screen() {
    return QGuiApplication::primaryScreen()->geometry();
}

// The buttons of a form, left to right.
QList<QPushButton*> ButtonsOf(QWidget& form) {
    // findChildren follows the object tree, which says nothing about the layout. Sorting by x
    // gives the order on the screen, so the tests can check placement independently of creation
    // order.
    QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    return buttons;
}

// Shows a form as the active window, so that keys reach its focused widget.
void ShowActive(QWidget& form) {
    form.show();
    QApplication::setActiveWindow(&form);
}

// The window's middle is the screen's, to the pixel that halving drops.
bool IsCentredOnTheScreen(const QWidget& form) {
    // QRect::center() works in whole pixels, so a form with an odd width on a screen with an even
    // one can be off by one. Anything beyond that in either direction fails.
    const QPoint offset = form.geometry().center() - Screen().center();
    return qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1;
}

// A form without buttons may have no focus widget; the key then goes to the form itself, as the
// "no buttons" rows of enterAndEscape need.
QWidget* Focused(QWidget& form) {
    return form.focusWidget() ? form.focusWidget() : &form;
}

} // namespace

// Qt Test runs initTestCase once, then each other test slot in turn, once per row if a slot of the
// same name ending in _data exists. cleanup follows every such run, so rows do not see each
// other's font, function or requests.
class tst_SloDial3 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void mulDivRoundsToNearest_data();
    void mulDivRoundsToNearest();
    void averageCharacterFollowsFont();
    void messageFormShowsEverything_data();
    void messageFormShowsEverything();
    void iconReservesItsHeightAboveButtons();
    void longTextWrapsAtHalfTheScreen();
    void kindsHaveTitlesAndIcons_data();
    void kindsHaveTitlesAndIcons();
    void buttonsOfASet_data();
    void buttonsOfASet();
    void eachButtonClosesWithItsResult_data();
    void eachButtonClosesWithItsResult();
    void enterAndEscape_data();
    void enterAndEscape();
    void promptEnterOnAFocusedButton_data();
    void promptEnterOnAFocusedButton();
    void carriageReturnsBreakLines_data();
    void carriageReturnsBreakLines();
    void closeBoxAnswersCancel();
    void helpButtonAsksForTopicAndStaysOpen();
    void showMessageFormAsksThroughMessageFunction();
    void showErrorBoxIsCentredErrorWithOk();
    void shownFormIsPlacedAndAnswers_data();
    void shownFormIsPlacedAndAnswers();
    void promptFormShowsEverything_data();
    void promptFormShowsEverything();
    void promptAcceptedStoresText();
    void promptCancelledLeavesValue();
    void promptAnswersFromMessageFunction_data();
    void promptAnswersFromMessageFunction();
    void withoutScreenDefaultAnswersCancel();

private:
    // The font at start-up, saved by initTestCase and put back by cleanup, since several tests
    // change the font for the whole application.
    QFont applicationFont_;
    // Filled by the recording lambdas, which capture this. It has to be empty at the start of a
    // test, because the tests expect exactly one entry.
    QList<UserRequest> requests_;
};

void tst_SloDial3::initTestCase() {
    applicationFont_ = QApplication::font();
    // The title expected of a Custom message in kindsHaveTitlesAndIcons_data; the two strings have
    // to stay equal.
    QApplication::setApplicationDisplayName(QStringLiteral("Sorvi"));
}

// Runs after a failed test too. Clearing the function also drops lambdas that capture the test
// object, and gives withoutScreenDefaultAnswersCancel the default behaviour it examines.
void tst_SloDial3::cleanup() {
    QApplication::setFont(applicationFont_);
    SetUserInteraction({});
    requests_.clear();
}

// The result is number * numerator / denominator, with halves rounded away from zero: 50 * 7 / 4
// is 87.5 and gives 88, while -5 * 3 / 2 is -7.5 and gives -8.
void tst_SloDial3::mulDivRoundsToNearest_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << 8 << 6 << 4 << 12;
    QTest::newRow("half rounds up") << 50 << 7 << 4 << 88;
    QTest::newRow("below half rounds down") << 10 << 13 << 8 << 16;
    QTest::newRow("above half rounds up") << 14 << 13 << 8 << 23;
    QTest::newRow("negative half away from zero") << -5 << 3 << 2 << -8;
    QTest::newRow("negative denominator") << 7 << 1 << -2 << -4;
    // 1 * 3 / 2 is 1.5 and rounds to 2. Dividing first in whole numbers would lose the fraction
    // and give 0 or 1.
    QTest::newRow("multiplied before divided") << 1 << 3 << 2 << 2;
    // The product, 6,000,000,000, does not fit in 32 bits, so the multiplication has to be done in
    // a wider type although the result fits again.
    QTest::newRow("large product") << 2000000 << 3000 << 1000 << 6000000;
    // A zero denominator is answered with -1 instead of a division, so -1 alone does not tell an
    // error from a genuine result.
    QTest::newRow("zero denominator") << 1 << 1 << 0 << -1;
}

void tst_SloDial3::mulDivRoundsToNearest() {
    QFETCH(int, number);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(MulDiv(number, numerator, denominator), expected);
}

// The average is taken over the 52 upper and lower case letters and cut to whole pixels by the
// integer division; the height is the font's full height.
void tst_SloDial3::averageCharacterFollowsFont() {
    const QFont small(QStringLiteral("DejaVu Sans"), 8);
    const QFont large(QStringLiteral("DejaVu Sans"), 16);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    for (const QFont& font : {small, large}) {
        const AverageChar average = MeasureAverageChar(font);
        const QFontMetrics metrics(font);
        QCOMPARE(average.width, metrics.horizontalAdvance(letters) / 52);
        QCOMPARE(average.height, metrics.height());
    }
    QVERIFY(MeasureAverageChar(large).width > MeasureAverageChar(small).width);
    // A horizontal unit is a quarter of the average width and a vertical one an eighth of the
    // height, rounded as in MulDiv: 50 * 7 / 4 = 87.5 gives 88, and 14 * 13 / 8 = 22.75 gives 23.
    QCOMPARE(DialogUnitsX(50, {7, 14}), 88);
    QCOMPARE(DialogUnitsY(14, {7, 13}), 23);
}

// Four kinds of content in each of two fonts, eight rows in all, so that sizes tuned to one font
// would show up with the other.
void tst_SloDial3::messageFormShowsEverything_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<DialogKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<DialogButtons>("buttons");
    const QFont dejaVu(QStringLiteral("DejaVu Sans"), 9);
    const QFont liberation(QStringLiteral("Liberation Sans"), 14);
    const DialogButtons yesNoCancel = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    // The first element has to name std::pair: the list's element type is deduced from it, and the
    // second, a bare braced list, is converted to that type.
    for (const auto& [name, font] :
         {std::pair{"DejaVu 9", dejaVu}, {"Liberation 14", liberation}}) {
        // The set is spelled out as DialogButtons because a value must have exactly its column's
        // type; a single DialogButton would not match.
        QTest::addRow("%s error box", name)
            << font << DialogKind::Error << QStringLiteral("Napačen datum.")
            << DialogButtons(DialogButton::OK);
        QTest::addRow("%s question, long text", name)
            << font << DialogKind::Question << LongText << yesNoCancel;
        QTest::addRow("%s custom, many buttons", name)
            << font << DialogKind::Custom << QStringLiteral("Kratko.")
            << DialogButtons(DialogButton::Abort | DialogButton::Retry | DialogButton::Ignore |
                             DialogButton::All | DialogButton::Help);
        QTest::addRow("%s warning, no buttons", name)
            << font << DialogKind::Warning << QStringLiteral("Pozor!") << DialogButtons();
    }
}

// The font is set before the form is made, because the form takes over the application font and
// its layout is measured with it. Equal minimum and maximum sizes mean that the user cannot resize
// the form.
void tst_SloDial3::messageFormShowsEverything() {
    QFETCH(QFont, font);
    QFETCH(DialogKind, kind);
    QFETCH(QString, text);
    QFETCH(DialogButtons, buttons);
    QApplication::setFont(font);
    const std::unique_ptr<TMessageForm> form = MakeMessageForm(text, kind, buttons);
    QCOMPARE(form->font(), font);
    QCOMPARE(form->minimumSize(), form->size());
    QCOMPARE(form->maximumSize(), form->size());
    QVERIFY(IsCentredOnTheScreen(*form));

    // One pixel smaller on each side, so a control that touches the window's edge counts as not
    // fitting.
    const QRect inside = form->rect().adjusted(1, 1, -1, -1);
    const auto* message = form->findChild<QLabel*>(QStringLiteral("Message"));
    QVERIFY(message);
    QCOMPARE(message->text(), text);
    QVERIFY(TextFitsItsLabel(*message));
    QVERIFY(inside.contains(message->geometry()));
    // Becomes the lower edge of the text or the icon, whichever reaches further down; the buttons
    // have to start below it.
    int textBottom = message->geometry().bottom();
    const auto* image = form->findChild<QLabel*>(QStringLiteral("Image"));
    // Every kind but Custom has an icon, so both a missing icon and a superfluous one fail here.
    QCOMPARE(image != nullptr, kind != DialogKind::Custom);
    if (image) {
        QCOMPARE(image->size(), QSize(32, 32));
        QVERIFY(inside.contains(image->geometry()));
        QVERIFY(image->geometry().right() < message->x());
        textBottom = std::max(textBottom, image->geometry().bottom());
    }

    const QList<QPushButton*> row = ButtonsOf(*form);
    // Starts as a null rectangle. Uniting it with the first button gives that button's geometry,
    // and later ones widen it to the whole row.
    QRect rowRect;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QPushButton* button = row[i];
        QVERIFY2(CaptionFitsItsButton(*button), qPrintable(button->text()));
        QVERIFY(inside.contains(button->geometry()));
        QVERIFY(button->y() > textBottom);
        // Comparing each top with the first button's proves that the buttons stand in one row, not
        // wrapped into several.
        QCOMPARE(button->geometry().top(), row.front()->geometry().top());
        if (i > 0)
            QVERIFY(row[i - 1]->geometry().right() < button->x());
        // With autoDefault on, Qt would make a focused button the default one, and the fixed
        // default that buttonsOfASet checks would move with the focus.
        QVERIFY(!button->autoDefault());
        rowRect |= button->geometry();
    }
    // Compares the free space on both sides. In a window 200 wide with a row from 50 to 149, the
    // left gap is 50 and the right one 200 - 1 - 149 = 50. One pixel of difference is allowed for
    // odd remainders.
    if (!row.isEmpty()) // the row in the middle of the window
        QVERIFY(qAbs(rowRect.left() - (form->width() - 1 - rowRect.right())) <= 1);
}

// With a single line of text the icon is the taller of the two. The label keeps the height of its
// line, and the button has to clear the icon, not merely the text.
void tst_SloDial3::iconReservesItsHeightAboveButtons() {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const std::unique_ptr<TMessageForm> form =
        MakeMessageForm(QStringLiteral("Ena vrstica."), DialogKind::Information, DialogButton::OK);
    const auto* message = form->findChild<QLabel*>(QStringLiteral("Message"));
    const int lineHeight = QFontMetrics(form->font()).height();
    // A precondition: with a line as tall as the icon the checks below would prove nothing about
    // the icon.
    QVERIFY(lineHeight < 32);
    QCOMPARE(message->height(), lineHeight);
    const QPushButton* ok = ButtonsOf(*form).front();
    const auto* image = form->findChild<QLabel*>(QStringLiteral("Image"));
    QVERIFY(ok->y() > image->geometry().bottom());
}

// Both forms are of the Custom kind, so no icon holds the height up and the text alone decides the
// difference between them.
void tst_SloDial3::longTextWrapsAtHalfTheScreen() {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const std::unique_ptr<TMessageForm> shortForm =
        MakeMessageForm(QStringLiteral("Kratko."), DialogKind::Custom, DialogButton::OK);
    const std::unique_ptr<TMessageForm> longForm =
        MakeMessageForm(LongText, DialogKind::Custom, DialogButton::OK);
    const auto* message = longForm->findChild<QLabel*>(QStringLiteral("Message"));
    const QFontMetrics metrics(longForm->font());
    // Makes sure that the text really has to wrap; on a screen wide enough for it the rest would
    // test nothing.
    QVERIFY(metrics.horizontalAdvance(LongText) > Screen().width() / 2);
    QVERIFY(message->width() <= Screen().width() / 2);
    const int lines = message->height() / metrics.lineSpacing();
    QVERIFY(lines >= 2);
    // Exactly the lines the wrapped text needs, no more.
    QCOMPARE(message->height(),
             metrics.boundingRect(QRect(0, 0, message->width(), 0), Qt::TextWordWrap, LongText)
                 .height());
    // Everything except the text takes the same height in both forms. If the label grows from 15
    // to 45 pixels, the form must grow by exactly 30.
    QCOMPARE(longForm->height() - shortForm->height(),
             message->height() -
                 shortForm->findChild<QLabel*>(QStringLiteral("Message"))->height());
}

void tst_SloDial3::kindsHaveTitlesAndIcons_data() {
    QTest::addColumn<DialogKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("warning") << DialogKind::Warning << QStringLiteral("Opozorilo") << true;
    QTest::newRow("error") << DialogKind::Error << QStringLiteral("Napaka") << true;
    QTest::newRow("information") << DialogKind::Information << QStringLiteral("Informacija")
                                 << true;
    QTest::newRow("question") << DialogKind::Question << QStringLiteral("Potrditev") << true;
    QTest::newRow("custom") << DialogKind::Custom << QStringLiteral("Sorvi") << false;
}

// Covers title, icon and the text's left edge together, because the icon pushes the text to the
// right.
void tst_SloDial3::kindsHaveTitlesAndIcons() {
    QFETCH(DialogKind, kind);
    QFETCH(QString, title);
    QFETCH(bool, hasIcon);
    const std::unique_ptr<TMessageForm> form =
        MakeMessageForm(QStringLiteral("Besedilo."), kind, DialogButton::OK);
    QCOMPARE(form->windowTitle(), title);
    const auto* image = form->findChild<QLabel*>(QStringLiteral("Image"));
    QCOMPARE(image != nullptr, hasIcon);
    if (image)
        QVERIFY(!image->pixmap().isNull());
    // Eight horizontal units in the form's own font; with an average width of 7 that is 8 * 7 / 4
    // = 14 pixels.
    const int margin = DialogUnitsX(8, MeasureAverageChar(form->font()));
    const auto* message = form->findChild<QLabel*>(QStringLiteral("Message"));
    // Compares two truth values: the text starts at the margin exactly when there is no icon in
    // front of it.
    QCOMPARE(message->x() == margin, !hasIcon);
}

// Buttons appear in a fixed order, whatever order the set was written in. The rows also fix the
// choice of default, with OK ahead of Yes and Retry, and of the cancel button, where No or OK
// steps in if Cancel is absent. An empty name means that there is no such button.
void tst_SloDial3::buttonsOfASet_data() {
    QTest::addColumn<DialogButtons>("buttons");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("cancelButton");
    using B = DialogButton;
    QTest::newRow("OK") << DialogButtons(B::OK) << QStringList{"OK"} << "OK"
                        << "OK";
    QTest::newRow("Yes No") << (B::Yes | B::No) << QStringList{"Yes", "No"} << "Yes"
                            << "No";
    QTest::newRow("No Cancel Yes, by position")
        << (B::Cancel | B::No | B::Yes) << QStringList{"Yes", "No", "Cancel"} << "Yes"
        << "Cancel";
    QTest::newRow("OK Cancel") << (B::OK | B::Cancel) << QStringList{"OK", "Cancel"} << "OK"
                               << "Cancel";
    QTest::newRow("Abort Retry Ignore")
        << (B::Abort | B::Retry | B::Ignore) << QStringList{"Abort", "Retry", "Ignore"} << "Retry"
        << "";
    QTest::newRow("Abort Ignore") << (B::Abort | B::Ignore) << QStringList{"Abort", "Ignore"} << ""
                                  << "";
    // 0x1FF has its nine lowest bits set, one for each button; a button added to the enumeration
    // would need a new bit here and a new name in the list.
    QTest::newRow("all nine") << DialogButtons(0x1FF)
                              << QStringList{"Yes",   "No",     "OK",  "Cancel", "Abort",
                                             "Retry", "Ignore", "All", "Help"}
                              << "OK"
                              << "Cancel";
}

void tst_SloDial3::buttonsOfASet() {
    QFETCH(DialogButtons, buttons);
    QFETCH(QStringList, names);
    QFETCH(QString, defaultButton);
    QFETCH(QString, cancelButton);
    const std::unique_ptr<TMessageForm> form =
        MakeMessageForm(QStringLiteral("Besedilo."), DialogKind::Question, buttons);
    QStringList created;
    // A list and not a single name, so that two buttons marked as default at once would fail the
    // comparison.
    QStringList defaults;
    for (const QPushButton* button : ButtonsOf(*form)) {
        created << button->objectName();
        if (button->isDefault())
            defaults << button->objectName();
    }
    QCOMPARE(created, names);
    QCOMPARE(defaults, defaultButton.isEmpty() ? QStringList() : QStringList{defaultButton});
    QCOMPARE(form->CancelButton() ? form->CancelButton()->objectName() : QString(), cancelButton);
}

// The numbers are the modal results that callers receive, so they have to stay as they are. The &
// marks the shortcut letter and is part of the caption. Help is left out because it does not close
// the form.
void tst_SloDial3::eachButtonClosesWithItsResult_data() {
    QTest::addColumn<DialogButton>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << DialogButton::Yes << "Yes"
                         << "&Da" << 6;
    QTest::newRow("No") << DialogButton::No << "No"
                        << "&Ne" << 7;
    QTest::newRow("OK") << DialogButton::OK << "OK"
                        << "&V redu" << 1;
    QTest::newRow("Cancel") << DialogButton::Cancel << "Cancel"
                            << "&Prekliči" << 2;
    QTest::newRow("Abort") << DialogButton::Abort << "Abort"
                           << "P&rekini" << 3;
    QTest::newRow("Retry") << DialogButton::Retry << "Retry"
                           << "P&onovi" << 4;
    QTest::newRow("Ignore") << DialogButton::Ignore << "Ignore"
                            << "Pr&ezri" << 5;
    QTest::newRow("All") << DialogButton::All << "All"
                         << "&Vse" << 8;
}

// The button is looked up by its object name, which stays in English while the caption is
// translated. The click has to both hide the form and leave the result behind.
void tst_SloDial3::eachButtonClosesWithItsResult() {
    QFETCH(DialogButton, button);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, result);
    const std::unique_ptr<TMessageForm> form =
        MakeMessageForm(QStringLiteral("Besedilo."), DialogKind::Information, button);
    auto* pushButton = form->findChild<QPushButton*>(name);
    QVERIFY(pushButton);
    QCOMPARE(pushButton->text(), caption);
    ShowActive(*form);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), result);
}

// Focus starts on the default button, or on the first one if there is no default, and Tab wraps
// round. Enter presses the focused button; Esc presses the cancel button wherever the focus is.
void tst_SloDial3::enterAndEscape_data() {
    QTest::addColumn<DialogButtons>("buttons");
    QTest::addColumn<int>("tabs"); // Tab presses before the key
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result"); // 0: the dialog stays open
    using B = DialogButton;
    QTest::newRow("error box, Enter") << DialogButtons(B::OK) << 0 << int(Qt::Key_Return) << 1;
    // A box with OK alone uses OK as its cancel button too, so Esc gives 1 and not the result of
    // Cancel.
    QTest::newRow("error box, Esc") << DialogButtons(B::OK) << 0 << int(Qt::Key_Escape) << 1;
    QTest::newRow("Yes No, Enter") << (B::Yes | B::No) << 0 << int(Qt::Key_Return) << 6;
    QTest::newRow("Yes No, Tab to No, Enter") << (B::Yes | B::No) << 1 << int(Qt::Key_Return) << 7;
    QTest::newRow("Yes No, Tab twice, back on Yes, Enter")
        << (B::Yes | B::No) << 2 << int(Qt::Key_Return) << 6;
    QTest::newRow("Yes No, Esc") << (B::Yes | B::No) << 0 << int(Qt::Key_Escape) << 7;
    QTest::newRow("Yes No Cancel, Tab to No, Esc")
        << (B::Yes | B::No | B::Cancel) << 1 << int(Qt::Key_Escape) << 2;
    QTest::newRow("OK Cancel, keypad Enter") << (B::OK | B::Cancel) << 0 << int(Qt::Key_Enter) << 1;
    QTest::newRow("OK Cancel, Tab to Cancel, keypad Enter")
        << (B::OK | B::Cancel) << 1 << int(Qt::Key_Enter) << 2;
    // OK stands third in the row but has the focus from the start, so in the next row one Tab
    // wraps round to Yes and gives 6.
    QTest::newRow("Yes No OK, default OK has the focus, Enter")
        << (B::Yes | B::No | B::OK) << 0 << int(Qt::Key_Return) << 1;
    QTest::newRow("Yes No OK, Tab to Yes, Enter")
        << (B::Yes | B::No | B::OK) << 1 << int(Qt::Key_Return) << 6;
    QTest::newRow("Abort Retry Ignore, Enter")
        << (B::Abort | B::Retry | B::Ignore) << 0 << int(Qt::Key_Return) << 4;
    QTest::newRow("Abort Retry Ignore, Tab to Ignore, Enter")
        << (B::Abort | B::Retry | B::Ignore) << 1 << int(Qt::Key_Return) << 5;
    // None of the three can stand for Cancel, so Esc is ignored, the form stays open and the
    // result remains 0.
    QTest::newRow("Abort Retry Ignore, Esc")
        << (B::Abort | B::Retry | B::Ignore) << 0 << int(Qt::Key_Escape) << 0;
    QTest::newRow("Abort Ignore, no default, Enter on the first button")
        << (B::Abort | B::Ignore) << 0 << int(Qt::Key_Return) << 3;
    QTest::newRow("no buttons, Enter") << DialogButtons() << 0 << int(Qt::Key_Return) << 0;
    QTest::newRow("no buttons, Esc") << DialogButtons() << 0 << int(Qt::Key_Escape) << 0;
}

// The focused widget is asked for anew before each key, since every Tab moves it.
void tst_SloDial3::enterAndEscape() {
    QFETCH(DialogButtons, buttons);
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(int, result);
    const std::unique_ptr<TMessageForm> form =
        MakeMessageForm(QStringLiteral("Besedilo."), DialogKind::Question, buttons);
    ShowActive(*form);
    for (int tab = 0; tab < tabs; ++tab)
        QTest::keyClick(Focused(*form), Qt::Key_Tab);
    // Qt reports the keypad's Enter as Key_Enter with the keypad modifier, apart from Key_Return;
    // both have to work alike.
    QTest::keyClick(Focused(*form), Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // A result of 0 goes together with an open form, so one column covers both checks.
    QCOMPARE(form->isVisible(), result == 0);
    QCOMPARE(form->result(), result);
}

// The tab order is the edit, OK, Cancel. In the edit Enter falls to the default OK, but on Cancel
// it has to press Cancel.
void tst_SloDial3::promptEnterOnAFocusedButton_data() {
    QTest::addColumn<int>("tabs");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("in the edit: the default OK") << 0 << true;
    QTest::newRow("Tab to OK") << 1 << true;
    QTest::newRow("Tab to Cancel") << 2 << false;
}

void tst_SloDial3::promptEnterOnAFocusedButton() {
    QFETCH(int, tabs);
    QFETCH(bool, accepted);
    SetUserInteraction(ShowSloDial3Form);
    // Installed before PromptForText, which returns only once the form has been answered. The
    // typed 7 replaces the 5, which is selected when the form opens; otherwise the value would
    // become 57 or 75.
    const NextModalWindow<TDialogForm> prompt([&](TDialogForm& modal) {
        QTest::keyClicks(Focused(modal), QStringLiteral("7"));
        for (int tab = 0; tab < tabs; ++tab)
            QTest::keyClick(Focused(modal), Qt::Key_Tab);
        QTest::keyClick(Focused(modal), Qt::Key_Return);
    });
    QString value = QStringLiteral("5");
    QCOMPARE(
        PromptForText(QStringLiteral("Calculate date..."), QStringLiteral("Nr of days:"), value),
        accepted);
    // With Cancel the typed 7 is thrown away and the caller's variable keeps its 5.
    QCOMPARE(value, accepted ? QStringLiteral("7") : QStringLiteral("5"));
}

// All three line endings have to come out as one line feed; CR LF in particular must not turn into
// two breaks with an empty line between them.
void tst_SloDial3::carriageReturnsBreakLines_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("CR") << QStringLiteral("Napaka v vzorcu 12.\rDokument ni bil izdelan.");
    QTest::newRow("CR LF") << QStringLiteral("Napaka v vzorcu 12.\r\nDokument ni bil izdelan.");
    QTest::newRow("LF") << QStringLiteral("Napaka v vzorcu 12.\nDokument ni bil izdelan.");
}

void tst_SloDial3::carriageReturnsBreakLines() {
    QFETCH(QString, text);
    const std::unique_ptr<TMessageForm> form =
        MakeMessageForm(text, DialogKind::Error, DialogButton::OK);
    const auto* message = form->findChild<QLabel*>(QStringLiteral("Message"));
    QCOMPARE(message->text(), QStringLiteral("Napaka v vzorcu 12.\nDokument ni bil izdelan."));
    const QFontMetrics metrics(message->font());
    // Two lines, as wide as the longer one.
    QVERIFY(message->height() >= 2 * metrics.height());
    // Under three lines high, so neither an extra break nor additional wrapping has crept in.
    QVERIFY(message->height() < 3 * metrics.height());
    // horizontalAdvance does not break at a line feed but measures both sentences side by side. A
    // narrower label shows that its width was taken from the single lines.
    QVERIFY(message->width() < metrics.horizontalAdvance(message->text()));
    QVERIFY(TextFitsItsLabel(*message));
}

// The close box differs from Esc: in this box with OK alone Esc answers with OK, while closing the
// window gives mrCancel although there is no such button.
void tst_SloDial3::closeBoxAnswersCancel() {
    const std::unique_ptr<TMessageForm> form =
        MakeMessageForm(QStringLiteral("Besedilo."), DialogKind::Error, DialogButton::OK);
    ShowActive(*form);
    QVERIFY(form->close());
    QCOMPARE(form->result(), int(mrCancel));
}

// Help sends a request of its own through the installed function and leaves the dialog waiting for
// its real answer.
void tst_SloDial3::helpButtonAsksForTopicAndStaysOpen() {
    SetUserInteraction([this](const UserRequest& request) {
        requests_ << request;
        return UserAnswer{};
    });
    const std::unique_ptr<TMessageForm> form = MakeMessageForm(
        QStringLiteral("Besedilo."), DialogKind::Question, DialogButton::OK | DialogButton::Help);
    // Set after the form was made, so the number has to be read when Help is pressed and not
    // during construction.
    form->HelpContext = 42;
    ShowActive(*form);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Help")), Qt::LeftButton);
    QVERIFY(form->isVisible());
    QCOMPARE(requests_.size(), 1);
    QCOMPARE(requests_[0].kind, UserRequest::Kind::HelpTopic);
    QCOMPARE(requests_[0].helpContext, 42);
}

// The lambda answers in place of a form, so no window is needed. Every argument has to arrive in
// the request unchanged, and the answer's result has to come back as the return value.
void tst_SloDial3::showMessageFormAsksThroughMessageFunction() {
    SetUserInteraction([this](const UserRequest& request) {
        requests_ << request;
        return UserAnswer{mrNo, {}};
    });
    const int result = ShowMessageForm(QStringLiteral("Shranim?"), DialogKind::Question,
                                       DialogButton::Yes | DialogButton::No, 7, -1, 250);
    QCOMPARE(result, int(mrNo));
    QCOMPARE(requests_.size(), 1);
    const UserRequest& request = requests_[0];
    QCOMPARE(request.kind, UserRequest::Kind::MessageDialog);
    QCOMPARE(request.text, QStringLiteral("Shranim?"));
    QCOMPARE(request.dialogKind, DialogKind::Question);
    QCOMPARE(request.buttons, DialogButton::Yes | DialogButton::No);
    QCOMPARE(request.helpContext, 7);
    // The -1 is handed on as it is; turning it into a centred position is left to whatever shows
    // the form.
    QCOMPARE(request.position, QPoint(-1, 250));
}

// The short call stands for a full message request: kind Error, OK alone, help context 0, and -1
// for both coordinates, which centres the box.
void tst_SloDial3::showErrorBoxIsCentredErrorWithOk() {
    SetUserInteraction([this](const UserRequest& request) {
        requests_ << request;
        return UserAnswer{};
    });
    ShowErrorBox(QStringLiteral("Neveljavno."));
    QCOMPARE(requests_.size(), 1);
    QCOMPARE(requests_[0].kind, UserRequest::Kind::MessageDialog);
    QCOMPARE(requests_[0].text, QStringLiteral("Neveljavno."));
    QCOMPARE(requests_[0].dialogKind, DialogKind::Error);
    QCOMPARE(requests_[0].buttons, DialogButtons(DialogButton::OK));
    QCOMPARE(requests_[0].helpContext, 0);
    QCOMPARE(requests_[0].position, QPoint(-1, -1));
}

// -1 asks for centring along that axis alone, so the axes mix freely: (-1, 250) is centred
// horizontally with its top at 250.
void tst_SloDial3::shownFormIsPlacedAndAnswers_data() {
    QTest::addColumn<QPoint>("requested");
    QTest::addColumn<bool>("centredX");
    QTest::addColumn<bool>("centredY");
    QTest::newRow("centred") << QPoint(-1, -1) << true << true;
    QTest::newRow("top 250") << QPoint(-1, 250) << true << false;
    QTest::newRow("left 40") << QPoint(40, -1) << false << true;
    QTest::newRow("both") << QPoint(40, 60) << false << false;
}

void tst_SloDial3::shownFormIsPlacedAndAnswers() {
    QFETCH(QPoint, requested);
    QFETCH(bool, centredX);
    QFETCH(bool, centredY);
    SetUserInteraction(ShowSloDial3Form);
    QPoint shownAt;
    QString title;
    // Position and title are copied out while the form is open, because the test cannot reach it
    // after the call has returned. Esc then answers with No, the cancel button of this set.
    const NextModalWindow<TMessageForm> dialog([&](TMessageForm& modal) {
        shownAt = modal.pos();
        title = modal.windowTitle();
        QTest::keyClick(Focused(modal), Qt::Key_Escape);
    });
    const int result =
        ShowMessageForm(QStringLiteral("Shranim?"), DialogKind::Question,
                        DialogButton::Yes | DialogButton::No, 0, requested.x(), requested.y());
    QCOMPARE(result, int(mrNo));
    QCOMPARE(title, QStringLiteral("Potrditev"));
    // A second form with the same content is as large as the shown one and centred when made, so
    // its position supplies the expected value for a centred axis.
    const std::unique_ptr<TMessageForm> same = MakeMessageForm(
        QStringLiteral("Shranim?"), DialogKind::Question, DialogButton::Yes | DialogButton::No);
    QCOMPARE(shownAt.x(), centredX ? same->x() : requested.x());
    QCOMPARE(shownAt.y(), centredY ? same->y() : requested.y());
}

void tst_SloDial3::promptFormShowsEverything_data() {
    QTest::addColumn<QFont>("font");
    QTest::newRow("DejaVu 9") << QFont(QStringLiteral("DejaVu Sans"), 9);
    QTest::newRow("Liberation 14") << QFont(QStringLiteral("Liberation Sans"), 14);
}

// The prompt has to meet the same demands as the message form: fixed size, centred, and no caption
// or control cut off in either font.
void tst_SloDial3::promptFormShowsEverything() {
    QFETCH(QFont, font);
    QApplication::setFont(font);
    const std::unique_ptr<TDialogForm> form = MakeTextPromptForm(
        QStringLiteral("Calculate date..."), QStringLiteral("Nr of days:"), QStringLiteral("14"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Calculate date..."));
    QCOMPARE(form->minimumSize(), form->size());
    QCOMPARE(form->maximumSize(), form->size());
    QVERIFY(IsCentredOnTheScreen(*form));
    const QRect inside = form->rect().adjusted(1, 1, -1, -1);
    const auto* label = form->findChild<QLabel*>(QStringLiteral("Prompt"));
    QCOMPARE(label->text(), QStringLiteral("Nr of days:"));
    QVERIFY(TextFitsItsLabel(*label));
    const auto* edit = form->findChild<QLineEdit*>(QStringLiteral("Edit"));
    QCOMPARE(edit->x(), label->x());
    QVERIFY(edit->y() > label->geometry().bottom());
    QCOMPARE(edit->maxLength(), 255);
    // The whole initial value is selected, so that typing replaces it; the tests that type into
    // the prompt depend on this.
    QCOMPARE(edit->selectedText(), QStringLiteral("14"));
    const auto* ok = form->findChild<QPushButton*>(QStringLiteral("OK"));
    const auto* cancel = form->findChild<QPushButton*>(QStringLiteral("Cancel"));
    // The list's type is written out because the pointers have different types, from which no
    // common element type could be deduced.
    for (const QWidget* control : std::initializer_list<const QWidget*>{label, edit, ok, cancel})
        QVERIFY2(inside.contains(control->geometry()), qPrintable(control->objectName()));
    QCOMPARE(ok->text(), QStringLiteral("&V redu"));
    QCOMPARE(cancel->text(), QStringLiteral("&Prekliči"));
    for (const QPushButton* button : {ok, cancel}) {
        QVERIFY2(CaptionFitsItsButton(*button), qPrintable(button->text()));
        QVERIFY(button->y() > edit->geometry().bottom());
    }
    QCOMPARE(ok->y(), cancel->y());
    QVERIFY(ok->geometry().right() < cancel->x());
    QVERIFY(ok->isDefault());
    QCOMPARE(form->CancelButton(), cancel);
}

// The form does not restrict the text to digits: "-12" goes in whole and comes back as typed, in
// place of the selected 5.
void tst_SloDial3::promptAcceptedStoresText() {
    SetUserInteraction(ShowSloDial3Form);
    QString seen;
    const NextModalWindow<TDialogForm> prompt([&](TDialogForm& modal) {
        auto* edit = modal.findChild<QLineEdit*>(QStringLiteral("Edit"));
        seen = edit->selectedText();
        QTest::keyClicks(edit, QStringLiteral("-12"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QString value = QStringLiteral("5");
    QVERIFY(
        PromptForText(QStringLiteral("Calculate date..."), QStringLiteral("Nr of days:"), value));
    QCOMPARE(seen, QStringLiteral("5"));
    QCOMPARE(value, QStringLiteral("-12"));
}

// The caller's variable is written only on acceptance, so the 99 typed before Esc leaves no trace
// in it.
void tst_SloDial3::promptCancelledLeavesValue() {
    SetUserInteraction(ShowSloDial3Form);
    const NextModalWindow<TDialogForm> prompt([](TDialogForm& modal) {
        auto* edit = modal.findChild<QLineEdit*>(QStringLiteral("Edit"));
        QTest::keyClicks(edit, QStringLiteral("99"));
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    QString value = QStringLiteral("5");
    QVERIFY(
        !PromptForText(QStringLiteral("Calculate date..."), QStringLiteral("Nr of days:"), value));
    QCOMPARE(value, QStringLiteral("5"));
}

// The function's answer carries the text "answer" in both rows; it may reach the caller's variable
// only when the result is mrOk.
void tst_SloDial3::promptAnswersFromMessageFunction_data() {
    QTest::addColumn<int>("modalResult");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("value");
    QTest::newRow("OK") << int(mrOk) << true << QStringLiteral("answer");
    QTest::newRow("cancel") << int(mrCancel) << false << QStringLiteral("before");
}

void tst_SloDial3::promptAnswersFromMessageFunction() {
    QFETCH(int, modalResult);
    QFETCH(bool, accepted);
    QFETCH(QString, value);
    // modalResult is captured by value, and this gives access to requests_.
    SetUserInteraction([this, modalResult](const UserRequest& request) {
        requests_ << request;
        return UserAnswer{modalResult, QStringLiteral("answer")};
    });
    QString current = QStringLiteral("before");
    QCOMPARE(PromptForText(QStringLiteral("Naslov"), QStringLiteral("Vnos:"), current), accepted);
    QCOMPARE(current, value);
    QCOMPARE(requests_.size(), 1);
    QCOMPARE(requests_[0].kind, UserRequest::Kind::TextPrompt);
    QCOMPARE(requests_[0].caption, QStringLiteral("Naslov"));
    QCOMPARE(requests_[0].text, QStringLiteral("Vnos:"));
    QCOMPARE(requests_[0].value, QStringLiteral("before"));
}

// Installs no function and relies on cleanup having cleared the last one. Both calls must then
// return without waiting for anybody, and the message gives mrCancel although its set holds just
// Yes and No.
void tst_SloDial3::withoutScreenDefaultAnswersCancel() {
    QString value = QStringLiteral("5");
    QVERIFY(!PromptForText(QStringLiteral("Naslov"), QStringLiteral("Vnos:"), value));
    QCOMPARE(value, QStringLiteral("5"));
    QCOMPARE(ShowMessageForm(QStringLiteral("Shranim?"), DialogKind::Question,
                             DialogButton::Yes | DialogButton::No, 0, -1, -1),
             int(mrCancel));
}

// The class with Q_OBJECT stands in a source file, so the moc output has to be included here,
// after the class definition it refers to.
QTEST_MAIN(tst_SloDial3)
#include "tst_slodial3.moc"
