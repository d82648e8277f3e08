/*
 * Runs the translation manager's list page in a real window against a small database and checks
 * what keys, clicks and menu choices do to it. init lays down two form records with six entries
 * and installs a handler that records the text of user requests in messages_ and answers Yes/No
 * questions from answers_. A test builds the manager with window() and passes showList() a
 * callback that acts while the window is open. Widgets are examined inside that callback; database
 * rows, the settings file, scripts and messages are mostly checked after showList() has returned.
 * A text or flag needed later is copied into a local of the test.
 */
#include "DBGrid.h"
#include "Memo.h"
#include "ModalWindow.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "StatusBar.h"
#include "TestDatabase.h"
#include "TranslationFiles.h"
#include "TranslationTables.h"
#include "UserInteraction.h"
#include "uPrevodi.h"
#include "ui_uPrevodi.h"

#include "ComponentModel.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QLockFile>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The manager's entry list page: listing, sorting, opening and saving entries, deleting and
// clearing, scripts and transfer commands, on real widgets with real keys and clicks.
class tst_TranslationList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnTheUntranslatedEntriesUnsorted();
    void titleClickSorts_data();
    void titleClickSorts();
    void toggleButtonShowsTheOtherViewUnsorted();
    void openingTheCurrentEntry_data();
    void openingTheCurrentEntry();
    void emptyListDoesNothing_data();
    void emptyListDoesNothing();
    void saveFromTheList_data();
    void saveFromTheList();
    void closingKeys_data();
    void closingKeys();
    void deleteTranslationFromThePopupMenu();
    void clearTranslatClosesAndTheListReopensEmpty();
    void failedClearKeepsTheWindowAndHidesTheButton();
    void transferPanelDefaults();
    void commands_data();
    void commands();
    void generateCurrentFormWithoutARecord();
    void relativeFileNameIsInTheProgramFolder();
    void emptyFileNameGoesToTheFallbackFile();
    void fileButtonKeepsOnlyTheName_data();
    void fileButtonKeepsOnlyTheName();
    void commandWaitsForAStartCarryingThemOut();

private:
    // A form record's entry: its original row, and its translation row in EN and in DE.
    void entry(int form, int org, const QString& name, const QString& orgText,
               const QString& translText, const QString& translated);
    std::unique_ptr<TFPrevod> window(const QString& formId = u"1"_s);
    // Shows the list of the window; `drive` acts on it once it is active, and the window is
    // closed afterwards if it is still open.
    void showList(TFPrevod& manager, const std::function<void(TFPrevod&)>& drive);
    // Reads through a session of its own, so changes that session_ has not committed do not count.
    // A null arrives as an empty text, which the checks of DT_CHANGE rely on.
    QString value(const QString& sql) { return run(*database_->connect(), sql)->FieldAsString(0); }
    QString programFile(const QString& name) const { return program_ + u'/' + name; }

    std::unique_ptr<TestDatabase> database_;
    // Declared after database_ and so destroyed before it; cleanup keeps the same order.
    std::unique_ptr<TOracleSession> session_;
    QString program_;
    QStringList messages_;
    // Answers of the questions, in turn; a question without one is answered No.
    QList<int> answers_;
};

namespace {

// The key goes to whatever has the focus, as it would for a user, so the caller must have put the
// focus in the right place. There has to be a focus widget at all, which is one reason why
// showList waits for the window to be active.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

TDBGrid& grid(TFPrevod& manager) {
    return *manager.Components().DBGrid1;
}

// A column of the list as the grid shows it.
QStringList shownColumn(TFPrevod& manager, int column) {
    // Reads the model's display text, so the columns count as in the grid: 0 name, 1 original
    // text, 2 translation, 3 id.
    QAbstractItemModel& model = *grid(manager).model();
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.data(model.index(row, column)).toString();
    return texts;
}

QStringList shownNames(TFPrevod& manager) {
    return shownColumn(manager, 0);
}

// The names of an unsorted list, which come in the database's order, in a fixed order.
QStringList nameSet(TFPrevod& manager) {
    QStringList names = shownNames(manager);
    names.sort();
    return names;
}

// The name on the grid's current row.
QString currentName(TFPrevod& manager) {
    const QModelIndex current = grid(manager).currentIndex();
    // Takes column 0 whichever column is current; no current row gives an empty text.
    return current.isValid() ? current.siblingAtColumn(0).data().toString() : QString();
}

// Finds the column by its title rather than by a fixed number, and fails the test if no title
// matches.
void clickTitle(TFPrevod& manager, const QString& title) {
    QHeaderView& header = *grid(manager).horizontalHeader();
    for (int section = 0; section < header.count(); ++section) {
        if (header.model()->headerData(section, Qt::Horizontal).toString() == title) {
            // The section's position on the viewport allows for scrolling. The click lands 5
            // pixels inside the left edge at half height, and goes to the viewport because that is
            // the widget which receives a header's mouse events.
            const QPoint at(header.sectionViewportPosition(section) + 5, header.height() / 2);
            QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
            return;
        }
    }
    QFAIL(qPrintable("no column titled "_L1 + title));
}

// The middle of the row's second cell, in viewport coordinates, which is what the mouse calls on
// list.viewport() expect.
QPoint rowPoint(TFPrevod& manager, int row) {
    TDBGrid& list = grid(manager);
    return list.visualRect(list.model()->index(row, 1)).center();
}

// Right-clicks the grid's row and picks "Delete translation" from the menu that opens.
void deleteFromPopup(TFPrevod& manager, int row) {
    TDBGrid& list = grid(manager);
    const QPoint at = rowPoint(manager, row);
    // The left click makes the row current. The context menu event sent next comes without a mouse
    // press, so it would not move the current row by itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &event);
    auto* menu = list.findChild<QMenu*>(u"PopupMenu2"_s);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // The item is taken by position, so its text is checked below before the click; another first
    // item would otherwise be triggered unnoticed.
    QAction* item = menu->actions().value(0);
    QVERIFY(item && item->isEnabled());
    QCOMPARE(item->text(), u"Delete translation"_s);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

} // namespace

void tst_TranslationList::init() {
    database_ = std::make_unique<TestDatabase>();
    // A subfolder of the database's folder, so that tests can put other folders beside it and tell
    // whether a file landed in the program folder or elsewhere.
    program_ = database_->folder() + u"/program"_s;
    QVERIFY(QDir().mkpath(program_ + u"/LNG"_s));
    SetProgramFolder(program_);
    // The shared profiles outlast a single test function, so they are cleared before and after
    // each one.
    SharedProfiles::Clear();
    session_ = database_->connect();
    CreateTranslationTables(*session_);
    // Mind the numbers: record 1 is TForm2 and record 2 is TForm3. Both start with a null
    // DT_CHANGE, so a change stamp shows as a value that is no longer empty.
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (1, 'TForm2', 'SORVI', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (2, 'TForm3', 'SORVI', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_JEZIKI VALUES ('EN', 'English')"_s);
    run(*session_, u"INSERT INTO PREVOD_JEZIKI VALUES ('DE', 'Deutsch')"_s);
    session_->Commit();
    // Inserted out of every order, so that an unsorted list is told from a sorted one.
    entry(1, 30, u"lblMorje"_s, u"Morje"_s, QString(), u"N"_s);
    entry(1, 10, u"btnZapri"_s, u"Zapri"_s, u"Close"_s, u"Y"_s);
    entry(1, 20, u"lblAzbuka"_s, u"Azbuka"_s, QString(), u"N"_s);
    entry(1, 40, u"cbCesta"_s, u"Cesta"_s, QString(), u"N"_s);
    entry(1, 5, u"btnIzpis"_s, u"Izpis"_s, u"Print"_s, u"Y"_s);
    // This makes six originals and twelve translation rows. Form 1 has three untranslated entries
    // and two translated ones, form 2 a single untranslated one. The counts expected in the tests
    // follow from these numbers.
    entry(2, 50, u"lblDrugi"_s, u"Drugi"_s, QString(), u"N"_s);
    messages_.clear();
    answers_.clear();
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        // A request that is no message dialog, or offers no Yes button, gets a default answer and
        // takes nothing from answers_. A test therefore lists answers for its Yes/No questions
        // only, even when other messages come in between.
        if (request.kind != UserRequest::Kind::MessageDialog ||
            !(request.buttons & DialogButton::Yes))
            return UserAnswer{};
        return UserAnswer{answers_.isEmpty() ? int(mrNo) : answers_.takeFirst(), {}};
    });
}

void tst_TranslationList::cleanup() {
    // The handler captures this, so it is removed before the members it uses are torn down.
    SetUserInteraction({});
    SetProgramFolder({});
    SharedProfiles::Clear();
    // The session is closed before the database it is connected to goes away.
    session_.reset();
    database_.reset();
}

// Both languages get the same text and the same flag. A null translText is stored as SQL NULL,
// while an empty but non-null one would be stored as an empty text.
void tst_TranslationList::entry(int form, int org, const QString& name, const QString& orgText,
                                const QString& translText, const QString& translated) {
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (:F, :O, :N, :T)"_s,
        {{u"F"_s, form}, {u"O"_s, org}, {u"N"_s, name}, {u"T"_s, orgText}});
    // Translation ids derive from the original's id: original 30 gets 301 for EN and 302 for DE.
    // They stay unique as long as the original ids are.
    int data = org * 10;
    for (const QString& language : {u"EN"_s, u"DE"_s})
        run(*session_, u"INSERT INTO PREVOD_DATA VALUES (:F, :O, :D, :N, :T, :Y, :L)"_s,
            {{u"F"_s, form},
             {u"O"_s, org},
             {u"D"_s, ++data},
             {u"N"_s, name},
             {u"T"_s, translText.isNull() ? QVariant() : QVariant(translText)},
             {u"Y"_s, translated},
             {u"L"_s, language}});
    // Committed at once, so that other sessions, such as those opened by value(), see the entry.
    session_->Commit();
}

// The manager only borrows session_, so it must be destroyed first; the tests see to that by
// keeping it in a local variable.
std::unique_ptr<TFPrevod> tst_TranslationList::window(const QString& formId) {
    auto manager = std::make_unique<TFPrevod>();
    manager->Session = session_.get();
    manager->LanguageCode = u"EN"_s;
    manager->LanguageText = u"English"_s;
    manager->FormId = formId;
    manager->ProgramName = u"SORVI"_s;
    // The unique_ptr owns the window and tests still read its members after it has closed, so
    // closing must not free it.
    manager->FreeOnClose = false;
    return manager;
}

void tst_TranslationList::showList(TFPrevod& manager, const std::function<void(TFPrevod&)>& drive) {
    // The driver has to exist before ShowTranslationList is called, because that call returns only
    // when the window has closed. The driver's callback runs in the meantime, and everything it
    // captures by reference is still alive then.
    NextModalWindow<TFPrevod> driver([&](TFPrevod& shown) {
        QVERIFY(QTest::qWaitForWindowActive(&shown));
        drive(shown);
        // Some tests close the window themselves, and a second done() would be wrong for them. For
        // the others this is what ends ShowTranslationList.
        if (shown.isVisible())
            shown.done(mrCancel);
    });
    manager.ShowTranslationList();
}

void tst_TranslationList::opensOnTheUntranslatedEntriesUnsorted() {
    auto manager = window();
    QStringList names;
    QStringList titles;
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        names = nameSet(shown);
        TDBGrid& list = grid(shown);
        QHeaderView& header = *list.horizontalHeader();
        for (int section = 0; section < header.count(); ++section) {
            titles << header.model()->headerData(section, Qt::Horizontal).toString();
            // Interactive sections can be resized by the user.
            QCOMPARE(header.sectionResizeMode(section), QHeaderView::Interactive);
        }
        // Column widths are given in characters: 15, 25, 25 and 5.
        QCOMPARE(list.columnWidth(0), list.DisplayWidth(15));
        QCOMPARE(list.columnWidth(1), list.DisplayWidth(25));
        QCOMPARE(list.columnWidth(2), list.DisplayWidth(25));
        QCOMPARE(list.columnWidth(3), list.DisplayWidth(5));
        // Taking the difference of two widths cancels any fixed margin, leaving exactly five
        // average characters.
        QCOMPARE(list.DisplayWidth(10) - list.DisplayWidth(5),
                 5 * list.fontMetrics().averageCharWidth());
        QVERIFY(!header.isSortIndicatorShown());
        QCOMPARE(ui.PC->currentWidget(), ui.TSTransList);
        // window() passes only the record's id, so the name TForm2 has to come from the database.
        QCOMPARE(ui.PFormList->text(), u"TForm2"_s);
        QVERIFY(ui.SBUt->isChecked());
        QVERIFY(!ui.SBTransl->isChecked());
        QCOMPARE(ui.SB1->PanelText(0), u"Language:"_s);
        QCOMPARE(ui.SB1->PanelText(1), u"EN English"_s);
        QVERIFY(!ui.PTransfer->isVisible());
        QVERIFY(!ui.BClearForm->isVisible());
        // The row indicator stands on the current record and follows it.
        QAbstractItemModel& model = *list.model();
        // The first row is current when the list opens, and its vertical header carries the arrow;
        // the other rows have an empty header.
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), u"\u25B6"_s);
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QString());
        // The arrow must both leave row 0 and appear on row 2, so the two headers are checked
        // after the click.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowPoint(shown, 2));
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString());
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), u"\u25B6"_s);
        // The whole row is selected, drawn alike without the focus; nothing is edited.
        QCOMPARE(list.selectionModel()->selectedIndexes().size(), 4);
        QCOMPARE(list.palette().color(QPalette::Inactive, QPalette::Highlight),
                 list.palette().color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(list.palette().color(QPalette::Inactive, QPalette::HighlightedText),
                 list.palette().color(QPalette::Active, QPalette::HighlightedText));
        // Editing is ruled out twice: the view starts no editor, and the model does not offer the
        // cell as editable.
        QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    });
    QCOMPARE(names, (QStringList{u"cbCesta"_s, u"lblAzbuka"_s, u"lblMorje"_s}));
    QCOMPARE(manager->ListOrder, QString());
    QCOMPARE(titles, (QStringList{u"Name"_s, u"Org. text"_s, u"Transl. text"_s, u"Id"_s}));
    QVERIFY(!manager->FromList);
}

// The three expected orders differ from one another and from the order of insertion (lblMorje,
// lblAzbuka, cbCesta), so a wrong sort column cannot pass by chance. By id, for example, the
// entries come as 20, 30, 40, which is lblAzbuka, lblMorje, cbCesta. The translation column is
// left out here, since the untranslated entries have only nulls in it; saveFromTheList sorts by
// it.
void tst_TranslationList::titleClickSorts_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Org. text") << u"Org. text"_s << u" ORDER BY b.ORGTEXT"_s
                               << QStringList{u"lblAzbuka"_s, u"cbCesta"_s, u"lblMorje"_s};
    QTest::newRow("Name") << u"Name"_s << u" ORDER BY a.NAME"_s
                          << QStringList{u"cbCesta"_s, u"lblAzbuka"_s, u"lblMorje"_s};
    QTest::newRow("Id") << u"Id"_s << u" ORDER BY b.ID_PREVOD_ORG"_s
                        << QStringList{u"lblAzbuka"_s, u"lblMorje"_s, u"cbCesta"_s};
}

void tst_TranslationList::titleClickSorts() {
    QFETCH(QString, title);
    QFETCH(QString, order);
    QFETCH(QStringList, names);
    auto manager = window();
    showList(*manager, [&](TFPrevod& shown) {
        QHeaderView& header = *grid(shown).horizontalHeader();
        clickTitle(shown, title);
        QCOMPARE(shown.ListOrder, order);
        QCOMPARE(shownNames(shown), names);
        QVERIFY(header.isSortIndicatorShown());
        // The indicator is checked through the title of its section, so the check does not depend
        // on column numbers.
        QCOMPARE(
            header.model()->headerData(header.sortIndicatorSection(), Qt::Horizontal).toString(),
            title);
        QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
        // The same title again: the same, ascending order.
        clickTitle(shown, title);
        QCOMPARE(shown.ListOrder, order);
        QCOMPARE(shownNames(shown), names);
        QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
    });
}

void tst_TranslationList::toggleButtonShowsTheOtherViewUnsorted() {
    auto manager = window();
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        // Sorts first, so that the empty order after the switch shows the sort being dropped
        // rather than never having been set.
        clickTitle(shown, u"Org. text"_s);
        QTest::mouseClick(ui.SBTransl, Qt::LeftButton);
        QCOMPARE(shown.ListOrder, QString());
        QCOMPARE(nameSet(shown), (QStringList{u"btnIzpis"_s, u"btnZapri"_s}));
        QVERIFY(!grid(shown).horizontalHeader()->isSortIndicatorShown());
        QVERIFY(ui.SBTransl->isChecked());
        QVERIFY(!ui.SBUt->isChecked());
        QTest::mouseClick(ui.SBUt, Qt::LeftButton);
        QCOMPARE(nameSet(shown), (QStringList{u"cbCesta"_s, u"lblAzbuka"_s, u"lblMorje"_s}));
    });
}

void tst_TranslationList::openingTheCurrentEntry_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << u"Enter"_s;
    QTest::newRow("keypad Enter") << u"keypad Enter"_s;
    QTest::newRow("Enter in the To file: edit") << u"Enter in the edit"_s;
    QTest::newRow("double click") << u"double click"_s;
    QTest::newRow("Translate button") << u"Translate"_s;
}

// Each way of opening must lead to the same state: the translation page in front, FromList set,
// the entry's name and original text shown and the focus in the translation memo.
void tst_TranslationList::openingTheCurrentEntry() {
    QFETCH(QString, how);
    auto manager = window();
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        TDBGrid& list = grid(shown);
        // Row 1 is lblAzbuka both in the order of insertion and by name; the checks below name
        // that entry.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowPoint(shown, 1));
        if (how == "Enter"_L1)
            press(Qt::Key_Return);
        else if (how == "keypad Enter"_L1)
            press(Qt::Key_Enter, Qt::KeypadModifier);
        else if (how == "double click"_L1)
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowPoint(shown, 1));
        else if (how == "Translate"_L1)
            QTest::mouseClick(ui.BTranslate, Qt::LeftButton);
        // The edit is part of the transfer panel, so the panel is opened first and the focus
        // awaited. Enter must open the list's entry from there too, and leave the file name as it
        // was.
        if (how == "Enter in the edit"_L1) {
            QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
            QTest::mouseClick(ui.EFile, Qt::LeftButton);
            QTRY_COMPARE(QApplication::focusWidget(), ui.EFile);
            press(Qt::Key_Return);
            QCOMPARE(ui.EFile->text(), u"Translations.sql"_s);
        }
        QCOMPARE(ui.PC->currentWidget(), ui.TSTranslation);
        QVERIFY(shown.FromList);
        QCOMPARE(ui.PControl->text(), u"lblAzbuka"_s);
        QCOMPARE(ui.MOriginal->FirstLine(), u"Azbuka"_s);
        // The focus may arrive only after further events have been handled, so the check is
        // repeated until it holds or times out.
        QTRY_COMPARE(QApplication::focusWidget(), ui.MTranslation);
        // Esc goes back to the list, which stays open.
        press(Qt::Key_Escape);
        QCOMPARE(ui.PC->currentWidget(), ui.TSTransList);
        QVERIFY(!shown.FromList);
        QVERIFY(shown.isVisible());
    });
}

void tst_TranslationList::emptyListDoesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << u"Enter"_s;
    QTest::newRow("double click") << u"double click"_s;
    QTest::newRow("Translate button") << u"Translate"_s;
    QTest::newRow("Delete translation") << u"Delete translation"_s;
}

void tst_TranslationList::emptyListDoesNothing() {
    QFETCH(QString, how);
    auto manager = window(u"2"_s);
    // Form 2 has a single entry. Flagging it as translated in both languages leaves the
    // untranslated view, with which the list opens, without a row.
    run(*session_, u"UPDATE PREVOD_DATA SET TRANSLATED='Y' WHERE ID_PREVODA=2"_s);
    session_->Commit();
    const QString before = value(u"SELECT COUNT(*) FROM PREVOD_DATA"_s);
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        TDBGrid& list = grid(shown);
        QCOMPARE(list.model()->rowCount(), 0);
        // press() sends the key to the focus widget, so the grid gets the focus explicitly.
        list.setFocus();
        if (how == "Enter"_L1) {
            press(Qt::Key_Return);
        } else if (how == "double click"_L1) {
            // There is no row to aim at, so the click goes to a fixed point in the empty area.
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        } else if (how == "Translate"_L1) {
            QTest::mouseClick(ui.BTranslate, Qt::LeftButton);
        } else {
            // deleteFromPopup cannot be used here, as it needs a row and insists on an enabled
            // item. This branch clicks the item whatever its state and only requires that nothing
            // comes of it.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                    list.viewport()->mapToGlobal(QPoint(20, 20)));
            QApplication::sendEvent(list.viewport(), &event);
            auto* menu = list.findChild<QMenu*>(u"PopupMenu2"_s);
            QTRY_VERIFY(menu->isVisible());
            QAction* item = menu->actions().value(0);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            QTRY_VERIFY(!menu->isVisible());
        }
        QCOMPARE(ui.PC->currentWidget(), ui.TSTransList);
        QVERIFY(!shown.FromList);
        QVERIFY(shown.isVisible());
    });
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_DATA"_s), before);
    // An action without effect must not stamp the form record either.
    QCOMPARE(value(u"SELECT DT_CHANGE FROM PREVOD_FORME WHERE ID_PREVODA=2"_s), QString());
    QCOMPARE(messages_, QStringList());
}

void tst_TranslationList::saveFromTheList_data() {
    QTest::addColumn<bool>("translatedView");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<QString>("currentAfter");
    // By original text the rows are Azbuka, Cesta, Morje. Saving Azbuka makes it translated, so it
    // leaves this view and cannot stay current; of the two rows left, lblMorje is the last.
    QTest::newRow("untranslated: the entry leaves, the last row is current")
        << false << u"Org. text"_s << u" ORDER BY b.ORGTEXT"_s << u"lblAzbuka"_s
        << QStringList{u"cbCesta"_s, u"lblMorje"_s} << u"lblMorje"_s;
    // By translation the rows are Close (btnZapri) and Print (btnIzpis). Saving Abeceda in place
    // of Print moves btnIzpis from the second row to the first, so the current row has to be found
    // again by entry and not by position.
    QTest::newRow("translated: the entry is found again where it moved")
        << true << u"Transl. text"_s << u" ORDER BY a.TRANSLTEXT"_s << u"btnIzpis"_s
        << QStringList{u"btnIzpis"_s, u"btnZapri"_s} << u"btnIzpis"_s;
}

void tst_TranslationList::saveFromTheList() {
    QFETCH(bool, translatedView);
    QFETCH(QString, title);
    QFETCH(QString, order);
    QFETCH(QString, name);
    QFETCH(QStringList, namesAfter);
    QFETCH(QString, currentAfter);
    auto manager = window();
    QWidget translatedForm;
    // A tag of -1 set beforehand makes it visible that the save changes it: it must be 0 at the
    // end.
    ComponentModel::SetTag(&translatedForm, -1);
    manager->CurrentForm = &translatedForm;
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        if (translatedView)
            QTest::mouseClick(ui.SBTransl, Qt::LeftButton);
        clickTitle(shown, title);
        // The row depends on the view and the sort, so it is looked up by name among the rows
        // shown.
        const int row = int(shownNames(shown).indexOf(name));
        QTest::mouseClick(grid(shown).viewport(), Qt::LeftButton, {}, rowPoint(shown, row));
        press(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), ui.MTranslation);
        // For btnIzpis the typing must replace the old text Print as a whole, because the stored
        // value is compared with exactly Abeceda.
        QTest::keyClicks(ui.MTranslation, u"Abeceda"_s);
        press(Qt::Key_F9);
        QCOMPARE(ui.PC->currentWidget(), ui.TSTransList);
        QVERIFY(!shown.FromList);
        // Saving must bring back the same view in the same sort order, not the unsorted list that
        // switching views gives.
        QCOMPARE(shown.ListOrder, order);
        QCOMPARE(ui.SBTransl->isChecked(), translatedView);
        QCOMPARE(shownNames(shown), namesAfter);
        QCOMPARE(currentName(shown), currentAfter);
        QTRY_COMPARE(QApplication::focusWidget(), &grid(shown));
        QVERIFY(shown.isVisible());
    });
    QCOMPARE(value("SELECT TRANSLTEXT FROM PREVOD_DATA WHERE KODA_JEZIKA='EN' AND NAME='"_L1 +
                   name + u'\''),
             u"Abeceda"_s);
    QCOMPARE(ComponentModel::Tag(&translatedForm), 0);
}

void tst_TranslationList::closingKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier);
}

void tst_TranslationList::closingKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto manager = window();
    bool closed = false;
    showList(*manager, [&](TFPrevod& shown) {
        press(key, Qt::KeyboardModifiers(modifiers));
        // Read inside the callback, because showList closes a window that is still open and the
        // result afterwards would be the same either way.
        closed = !shown.isVisible();
    });
    QVERIFY(closed);
    QVERIFY(!manager->FromList);
}

void tst_TranslationList::deleteTranslationFromThePopupMenu() {
    // The program's translation copy for EN: a section per form, a key per component. Of the two
    // keys written, only the deleted entry's may disappear.
    const QString copyPath = programFile(u"LNG/SORVI_EN.lng"_s);
    {
        ProfileFile copy(copyPath);
        QVERIFY(copy.Load());
        QVERIFY(copy.WriteString(u"TForm2"_s, u"lblAzbuka"_s, u"Abc"_s));
        QVERIFY(copy.WriteString(u"TForm2"_s, u"lblMorje"_s, u"Sea"_s));
        QVERIFY(copy.Save());
    }
    auto manager = window();
    QStringList untranslated;
    QStringList translated;
    QString order;
    showList(*manager, [&](TFPrevod& shown) {
        // Sorting puts lblAzbuka into row 0, so the row to delete is certain.
        clickTitle(shown, u"Org. text"_s);
        deleteFromPopup(shown, 0);
        untranslated = shownNames(shown);
        order = shown.ListOrder;
        QTest::mouseClick(shown.Components().SBTransl, Qt::LeftButton);
        translated = nameSet(shown);
    });
    QCOMPARE(untranslated, (QStringList{u"cbCesta"_s, u"lblMorje"_s}));
    QCOMPARE(order, u" ORDER BY b.ORGTEXT"_s);
    QCOMPARE(translated, (QStringList{u"btnIzpis"_s, u"btnZapri"_s}));
    // Gone in every language, committed; the unit is stamped, so other copies are stale.
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_DATA WHERE ID_PREVOD_ORG=20"_s), u"0"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_ORG WHERE ID_PREVOD_ORG=20"_s), u"0"_s);
    // Twelve rows less the EN and DE rows of one entry.
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_DATA"_s), u"10"_s);
    QVERIFY(!value(u"SELECT DT_CHANGE FROM PREVOD_FORME WHERE ID_PREVODA=1"_s).isEmpty());
    // The other form's record must stay without a stamp.
    QCOMPARE(value(u"SELECT DT_CHANGE FROM PREVOD_FORME WHERE ID_PREVODA=2"_s), QString());
    SharedProfiles::Clear();
    ProfileFile copy(copyPath);
    QVERIFY(copy.Load());
    // The default differs from the old value and from an empty text, so getting it back means that
    // the key itself is gone.
    QCOMPARE(copy.ReadString(u"TForm2", u"lblAzbuka", u"(gone)"_s), u"(gone)"_s);
    QCOMPARE(copy.ReadString(u"TForm2", u"lblMorje", QString()), u"Sea"_s);
    QCOMPARE(messages_, QStringList());
}

void tst_TranslationList::clearTranslatClosesAndTheListReopensEmpty() {
    const QString copyPath = programFile(u"LNG/SORVI_EN.lng"_s);
    {
        ProfileFile copy(copyPath);
        QVERIFY(copy.Load());
        QVERIFY(copy.WriteString(u"TForm2"_s, u"lblMorje"_s, u"Sea"_s));
        QVERIFY(copy.WriteString(u"TForm3"_s, u"lblDrugi"_s, u"Other"_s));
        QVERIFY(copy.Save());
    }
    auto manager = window();
    bool shownAfterKeys = false;
    bool closed = false;
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        // The shortcut is sent to the focus widget, here the grid; the button must become visible
        // through it.
        grid(shown).setFocus();
        press(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        shownAfterKeys = ui.BClearForm->isVisible();
        QTest::mouseClick(ui.BClearForm, Qt::LeftButton);
        // Taken before showList could close the window itself.
        closed = !shown.isVisible();
    });
    QVERIFY(shownAfterKeys);
    QVERIFY(closed);
    // Once the window is closed, isVisible() is false for its children in any case. isHidden()
    // tells whether the button itself was hidden.
    QVERIFY(manager->Components().BClearForm->isHidden());
    QCOMPARE(manager->FormId, QString());
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_FORME WHERE ID_PREVODA=1"_s), u"0"_s);
    // Form 1 had five of the six originals and ten of the twelve translation rows, so form 2's one
    // and two remain.
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_ORG"_s), u"1"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_DATA"_s), u"2"_s);
    SharedProfiles::Clear();
    ProfileFile copy(copyPath);
    QVERIFY(copy.Load());
    QVERIFY(!copy.SectionExists(u"TForm2"));
    QCOMPARE(copy.ReadString(u"TForm3", u"lblDrugi", QString()), u"Other"_s);

    // window() passes id 1 again, whose record no longer exists; the list must still open, with
    // both views empty.
    auto again = window();
    // The starting text would survive if the callback never ran, so an empty result proves that
    // the list was shown.
    QStringList names{u"(not shown)"_s};
    showList(*again, [&](TFPrevod& shown) {
        names = shownNames(shown);
        QTest::mouseClick(shown.Components().SBTransl, Qt::LeftButton);
        names += shownNames(shown);
    });
    QCOMPARE(names, QStringList());
}

void tst_TranslationList::failedClearKeepsTheWindowAndHidesTheButton() {
    auto manager = window();
    bool openAfterClear = false;
    bool buttonShown = true;
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        // The form record's table goes while the list is open: the last delete fails.
        auto other = database_->connect();
        run(*other, u"DROP TABLE PREVOD_FORME"_s);
        other->Commit();
        grid(shown).setFocus();
        press(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QTest::mouseClick(ui.BClearForm, Qt::LeftButton);
        openAfterClear = shown.isVisible();
        // The window is still open here, so isVisible() speaks for the button itself.
        buttonShown = ui.BClearForm->isVisible();
    });
    QVERIFY(openAfterClear);
    QVERIFY(!buttonShown);
    QCOMPARE(manager->FormId, u"1"_s);
    QCOMPARE(messages_.size(), 1);
    // PostgreSQL folds unquoted names to lower case, hence the comparison without regard to case.
    QVERIFY2(messages_.front().contains(u"prevod_forme"_s, Qt::CaseInsensitive),
             qPrintable(messages_.front()));
    // The deletes before the failing one stay done, each committed on its own.
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_ORG"_s), u"1"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_DATA"_s), u"2"_s);
}

void tst_TranslationList::transferPanelDefaults() {
    auto manager = window();
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        // Nothing is selected until the panel is opened; the first click on CBInstall brings the
        // defaults.
        QCOMPARE(ui.CBForm->currentIndex(), -1);
        QCOMPARE(ui.CBCommand->currentIndex(), -1);
        QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
        QVERIFY(ui.PTransfer->isVisible());
        QCOMPARE(ui.CBForm->currentText(), u"CURRENT FORM"_s);
        QCOMPARE(ui.CBCommand->currentText(), u"TRANSFER TRANSLATIONS"_s);
        QCOMPARE(ui.EFile->text(), u"Translations.sql"_s);
        // Every text of the panel is shown whole, and nothing overlaps.
        const QList<QWidget*> controls{
            ui.LCommand, ui.CBCommand, ui.BApplyCommand, ui.BCancelCommand, ui.LForm,
            ui.CBForm,   ui.LFile,     ui.EFile,         ui.SpeedButton1,   ui.BGenerate};
        // geometry() is relative to the parent, so these comparisons hold only for controls that
        // are direct children of PTransfer. EFile is exempt from the width check, because an edit
        // can scroll its text.
        for (QWidget* control : controls) {
            QVERIFY2(control->width() >= control->sizeHint().width() || control == ui.EFile,
                     qPrintable(control->objectName() + u" needs "_s +
                                QString::number(control->sizeHint().width())));
            QVERIFY2(ui.PTransfer->contentsRect().contains(control->geometry()),
                     qPrintable(control->objectName()));
            for (QWidget* other : controls)
                QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + u' ' + other->objectName()));
        }
        QStringList commands;
        for (int item = 0; item < ui.CBCommand->count(); ++item)
            commands << ui.CBCommand->itemText(item);
        QCOMPARE(commands, (QStringList{u"TRANSFER TRANSLATIONS"_s, u"DELETE TRANSLATIONS"_s}));
        // A selection made stays through the next clicks.
        ui.CBForm->setFocus();
        // ALL FORMS stands directly above CURRENT FORM, so one Up selects it; commands() relies on
        // the same order.
        press(Qt::Key_Up);
        QCOMPARE(ui.CBForm->currentText(), u"ALL FORMS"_s);
        // Hides the panel and shows it again: the defaults must not overwrite what has been
        // selected.
        QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
        QVERIFY(!ui.PTransfer->isVisible());
        QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
        QVERIFY(ui.PTransfer->isVisible());
        QCOMPARE(ui.CBForm->currentText(), u"ALL FORMS"_s);
    });
}

// A line in "file" reads section/key=value, the key being the form's name in capitals or ALL.
// "shown" holds the messages in the order of their appearance, questions included.
void tst_TranslationList::commands_data() {
    QTest::addColumn<bool>("allForms");
    QTest::addColumn<bool>("deleteCommand");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QStringList>("shown");
    // The script's rows of prevod_forme, prevod_org and prevod_data; none: no script.
    QTest::addColumn<QList<int>>("scriptRows");
    const QStringList apply{u"Apply command"_s};
    // A delete asks nothing and names no file, so there is neither an answer nor a FILES line.
    QTest::newRow("ALL FORMS, DELETE TRANSLATIONS")
        << true << true << apply << QList<int>() << QStringList{u"DELETE/ALL=1"_s}
        << QStringList{u"Success"_s} << QList<int>();
    // Answering No only skips the script. The import command and its file name are written all the
    // same.
    QTest::newRow("TRANSFER TRANSLATIONS answered No")
        << false << false << apply << QList<int>{mrNo}
        << QStringList{u"IMPORT/TFORM2=1"_s, u"FILES/TFORM2=Translations.sql"_s}
        << QStringList{u"Generate sql file?"_s} << QList<int>();
    // Form 1 has one record, five originals and, with two languages, ten translation rows.
    QTest::newRow("TRANSFER TRANSLATIONS answered Yes")
        << false << false << apply << QList<int>{mrYes}
        << QStringList{u"IMPORT/TFORM2=1"_s, u"FILES/TFORM2=Translations.sql"_s}
        << QStringList{u"Generate sql file?"_s, u"Success"_s} << QList<int>{1, 5, 10};
    // Both forms together: two records, six originals and twelve translation rows.
    QTest::newRow("ALL FORMS, TRANSFER TRANSLATIONS answered Yes")
        << true << false << apply << QList<int>{mrYes}
        << QStringList{u"IMPORT/ALL=1"_s, u"FILES/ALL=Translations.sql"_s}
        << QStringList{u"Generate sql file?"_s, u"Success"_s} << QList<int>{2, 6, 12};
    // Cancelling sets the command's value to 0 and leaves its file name in place. The Success
    // message belongs to the cancelling, as the question was answered with No.
    QTest::newRow("Cancel command after Apply command")
        << false << false << QStringList{u"Apply command"_s, u"Cancel command"_s}
        << QList<int>{mrNo} << QStringList{u"IMPORT/TFORM2=0"_s, u"FILES/TFORM2=Translations.sql"_s}
        << QStringList{u"Generate sql file?"_s, u"Success"_s} << QList<int>();
    QTest::newRow("Cancel command of a delete")
        << true << true << QStringList{u"Apply command"_s, u"Cancel command"_s} << QList<int>()
        << QStringList{u"DELETE/ALL=0"_s} << QStringList{u"Success"_s, u"Success"_s}
        << QList<int>();
}

void tst_TranslationList::commands() {
    QFETCH(bool, allForms);
    QFETCH(bool, deleteCommand);
    QFETCH(QStringList, buttons);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, file);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, scriptRows);
    answers_ = answers;
    auto manager = window();
    showList(*manager, [&](TFPrevod& shownWindow) {
        Ui::TFPrevod& ui = shownWindow.Components();
        QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
        if (allForms) {
            ui.CBForm->setFocus();
            press(Qt::Key_Up);
        }
        // DELETE TRANSLATIONS is the entry after the default TRANSFER TRANSLATIONS, so one Down
        // selects it.
        if (deleteCommand) {
            ui.CBCommand->setFocus();
            press(Qt::Key_Down);
        }
        for (const QString& button : buttons)
            QTest::mouseClick(button == "Apply command"_L1 ? ui.BApplyCommand : ui.BCancelCommand,
                              Qt::LeftButton);
        // Neither applying nor cancelling a command may close the window.
        QVERIFY(shownWindow.isVisible());
    });
    QCOMPARE(messages_, shown);
    ProfileFile settings(programFile(u"VelmorTranslation.ini"_s));
    QVERIFY(settings.Load());
    QStringList written;
    // The sections are read in this fixed order, which is the order the expected lines must have.
    for (const QString& section : {u"IMPORT"_s, u"DELETE"_s, u"FILES"_s})
        for (const QString& line : settings.ReadSectionValues(section))
            written << section + u'/' + line;
    QCOMPARE(written, file);
    QCOMPARE(QFile::exists(programFile(u"Translations.sql"_s)), !scriptRows.isEmpty());
    if (!scriptRows.isEmpty()) {
        QFile script(programFile(u"Translations.sql"_s));
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QByteArray text = script.readAll();
        // A row is one statement in the script, so counting the statements' opening words counts
        // the rows of a table.
        const QList<int> rows{int(text.count("Insert into prevod_forme")),
                              int(text.count("Insert into prevod_org")),
                              int(text.count("Insert into prevod_data"))};
        QCOMPARE(rows, scriptRows);
    }
}

void tst_TranslationList::generateCurrentFormWithoutARecord() {
    auto manager = window();
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        // Another installation's clean-up takes the record away while the list is open.
        auto other = database_->connect();
        // Only the form record goes; its originals and translations stay, and they alone must not
        // be enough to produce a script.
        run(*other, u"DELETE FROM PREVOD_FORME WHERE ID_PREVODA=1"_s);
        other->Commit();
        QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
        QTest::mouseClick(ui.BGenerate, Qt::LeftButton);
        QVERIFY(shown.isVisible());
    });
    QCOMPARE(messages_, QStringList{u"The form \"TForm2\" of the program \"SORVI\" has no "
                                    "translation record; nothing was written."_s});
    QVERIFY(!QFile::exists(programFile(u"Translations.sql"_s)));
}

void tst_TranslationList::relativeFileNameIsInTheProgramFolder() {
    QVERIFY(QDir().mkpath(programFile(u"out"_s)));
    const QString elsewhere = database_->folder() + u"/elsewhere"_s;
    // The current folder gets an "out" subfolder as well. A name resolved against the wrong folder
    // would thus produce a file there, which the last checks would find, instead of merely failing
    // to open.
    QVERIFY(QDir().mkpath(elsewhere + u"/out"_s));
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere));
    answers_ = {mrYes};
    auto manager = window();
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
        // Selects the preset name, so that the typed one replaces it.
        ui.EFile->selectAll();
        QTest::keyClicks(ui.EFile, u"out/TForm2.sql"_s);
        QTest::mouseClick(ui.BApplyCommand, Qt::LeftButton);
    });
    // The current folder belongs to the whole process, so it is put back before the checks, which
    // leave the function when they fail.
    QDir::setCurrent(current);
    QCOMPARE(messages_, (QStringList{u"Generate sql file?"_s, u"Success"_s}));
    QVERIFY(QFile::exists(programFile(u"out/TForm2.sql"_s)));
    QVERIFY(!QFile::exists(elsewhere + u"/out/TForm2.sql"_s));
    ProfileFile settings(programFile(u"VelmorTranslation.ini"_s));
    QVERIFY(settings.Load());
    // The settings keep the name as typed, relative and not expanded to a full path.
    QCOMPARE(settings.ReadString(u"FILES"_s, u"TFORM2"_s, QString()), u"out/TForm2.sql"_s);
}

void tst_TranslationList::commandWaitsForAStartCarryingThemOut() {
    // A start holds the lock while it carries out the commands and then writes the file back:
    // a command written meanwhile would be lost.
    QLockFile start(programFile(u"VelmorTranslation.ini.lock"_s));
    QVERIFY(start.lock());
    // Fifty milliseconds keep the test short, and the message below quotes the figure. The wait is
    // set to ten seconds again before the checks, which may leave the function early.
    TransferSettings::SetLockWait(std::chrono::milliseconds(50));
    auto manager = window();
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
        QTest::mouseClick(ui.BApplyCommand, Qt::LeftButton);
        QVERIFY(shown.isVisible());
    });
    TransferSettings::SetLockWait(std::chrono::seconds(10));
    // The refusal is the only message: without a written command the question about the script is
    // not asked.
    QCOMPARE(messages_, QStringList{u"The command is not written: another program holds "
                                    "VelmorTranslation.ini.lock (50 ms waited)."_s});
    QVERIFY(!QFile::exists(programFile(u"VelmorTranslation.ini"_s)));
}

void tst_TranslationList::emptyFileNameGoesToTheFallbackFile() {
    const QString temporary = database_->folder() + u"/temp"_s;
    QVERIFY(QDir().mkpath(temporary));
    // On Unix, Qt takes its temporary folder from TMPDIR. Pointing it into this test's own folder
    // means that the file found there can only come from this run.
    qputenv("TMPDIR", temporary.toUtf8());
    auto manager = window();
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
        ui.EFile->selectAll();
        QTest::keyClick(ui.EFile, Qt::Key_Delete);
        QTest::mouseClick(ui.BGenerate, Qt::LeftButton);
    });
    qunsetenv("TMPDIR");
    QCOMPARE(messages_, QStringList());
    QFile fallback(temporary + u"/VelmorTemp.log"_s);
    QVERIFY(fallback.open(QIODevice::ReadOnly));
    // The file holds the script of the current form, whose five originals are counted.
    QCOMPARE(fallback.readAll().count("Insert into prevod_org"), 5);
    QCOMPARE(QDir(program_).entryList({u"*.sql"_s}), QStringList());
}

// A null "typed" leaves the edit as it is, and an empty "startsAt" stands for the program folder
// itself.
void tst_TranslationList::fileButtonKeepsOnlyTheName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("startsAt");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("edit");
    // With the initial name untouched the dialog starts at the program folder, without a file
    // name. Of the chosen /srv/share/Forms.sql only Forms.sql goes into the edit.
    QTest::newRow("initial name, a file chosen elsewhere")
        << QString() << QString() << int(mrOk) << u"/srv/share/Forms.sql"_s << u"Forms.sql"_s;
    QTest::newRow("another name is preset")
        << u"Mine.sql"_s << u"Mine.sql"_s << int(mrOk) << u"/tmp/x/Other.sql"_s << u"Other.sql"_s;
    // A cancelled dialog must leave the typed name alone.
    QTest::newRow("cancelled") << u"Mine.sql"_s << u"Mine.sql"_s << int(mrCancel) << QString()
                               << u"Mine.sql"_s;
}

void tst_TranslationList::fileButtonKeepsOnlyTheName() {
    QFETCH(QString, typed);
    QFETCH(QString, startsAt);
    QFETCH(int, result);
    QFETCH(QString, chosen);
    QFETCH(QString, edit);
    UserRequest asked;
    // Takes the place of the handler from init for this test: it keeps the whole request for the
    // checks and returns the row's result and file name.
    SetUserInteraction([&](const UserRequest& request) {
        asked = request;
        return UserAnswer{result, chosen};
    });
    auto manager = window();
    QString shownName;
    showList(*manager, [&](TFPrevod& shown) {
        Ui::TFPrevod& ui = shown.Components();
        QTest::mouseClick(ui.CBInstall, Qt::LeftButton);
        // isNull() and not isEmpty(): only a row without a typed text skips the typing.
        if (!typed.isNull()) {
            ui.EFile->selectAll();
            QTest::keyClicks(ui.EFile, typed);
        }
        QTest::mouseClick(ui.SpeedButton1, Qt::LeftButton);
        shownName = ui.EFile->text();
    });
    QCOMPARE(asked.kind, UserRequest::Kind::SaveFile);
    QCOMPARE(asked.caption, u"Save translations to:"_s);
    // A typed name is offered with its full path in the program folder, so Mine.sql becomes the
    // program folder's Mine.sql.
    QCOMPARE(asked.value, startsAt.isEmpty() ? program_ : programFile(startsAt));
    QCOMPARE(asked.filter, u"Sql (*.sql);;All files (*.*)"_s);
    QCOMPARE(asked.defaultSuffix, u"sql"_s);
    QCOMPARE(shownName, edit);
}

// The tests use real widgets, so this main function creates a QApplication.
QTEST_MAIN(tst_TranslationList)
#include "tst_translationlist.moc"
