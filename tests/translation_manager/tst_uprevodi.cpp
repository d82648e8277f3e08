/*
 * Shows the translation window modally, works it with key presses and mouse clicks from inside the
 * modal loop, and checks what comes back through the reference arguments, the collected messages
 * and the database. For each test function and data row, init() builds a new database with two
 * forms and four languages, and cleanup() drops it. A prompt test seeds rows with entry(), creates
 * the window with window() and goes through ask(); a settings test calls EditSettings() inside
 * whileShown(). Values seen while the window is open are copied to locals and mostly compared
 * after it has closed, since a failing check inside a lambda would leave only the lambda.
 */
#include "ACComboBox.h"
#include "DBGrid.h"
#include "Memo.h"
#include "OracleDataSet.h"
#include "ProgramFolder.h"
#include "StatusBar.h"
#include "TestDatabase.h"
#include "TranslationTables.h"
#include "UserInteraction.h"
#include "uPrevodi.h"
#include "ui_uPrevodi.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The translation manager's prompt and settings page on real widgets and real keys.
class tst_uPrevodi : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void createdStateAndReleaseOnClose();
    void saveWithF9_data();
    void saveWithF9();
    void failingStampLeavesTheWindowOpen();
    void escapeReturnsTheOriginal_data();
    void escapeReturnsTheOriginal();
    void endAndOnlyCreateKeys_data();
    void endAndOnlyCreateKeys();
    void enterNeverBreaksALine();
    void longSourceTextShownAndReturnedWhole();
    void entryWithoutRowShowsNothing();
    void missingSessionOrLanguage_data();
    void missingSessionOrLanguage();
    void suggestionsMatchTheTextWithoutItsFirstAmpersand_data();
    void suggestionsMatchTheTextWithoutItsFirstAmpersand();
    void noSuggestionsKeepThePanelHidden();
    void usingASuggestion_data();
    void usingASuggestion();
    void promptLayout();
    void settingsCancelKeepsTheFlags();
    void settingsTypingCompletesTheLanguage_data();
    void settingsTypingCompletesTheLanguage();
    void settingsInsertAddsALanguage();
    void settingsButtonsFollowTheRowAndTheTyping();
    void settingsRefusesAnIncompleteLanguage_data();
    void settingsRefusesAnIncompleteLanguage();
    void settingsDuplicateCodeLeavesThePage();
    void settingsUpdateChangesTheDescription();
    void settingsWithoutSession();
    void f12IsOkOnlyOnTheLanguagePage();

private:
    // A form record, an original row and its translation row in a language.
    void entry(int form, int org, const QString& name, const QString& orgText,
               const QString& translText, const QString& language = u"EN"_s,
               const QString& translated = u"N"_s);
    // A new window with its state filled as the translation component fills it.
    std::unique_ptr<TFPrevod> window();
    // Runs `call`, which shows the window modally; `drive` acts in it while it is shown and the
    // window is closed afterwards if it is still open.
    void whileShown(const std::function<void(TFPrevod&)>& drive, const std::function<void()>& call);
    // The starting values tell "written" from "left alone": a result of "untouched" means the call
    // did not set it, while an empty one means it was cleared.
    struct Prompt {
        bool end = false;
        QString result = u"untouched"_s;
        bool onlyCreate = false;
    };
    // AskTranslation of an entry, driven while shown.
    Prompt ask(TFPrevod& window, const QString& entryName,
               const std::function<void(TFPrevod&)>& drive);
    // Opens a session of its own instead of using session_, so a test reads what the window has
    // committed and not what is merely pending in session_. The temporary session lives until the
    // end of the full expression, long enough for the field to be copied into the returned string.
    QString value(const QString& sql) { return run(*database_->connect(), sql)->FieldAsString(0); }

    // Declared before session_, so that on destruction the session goes first and the database it
    // came from last; cleanup() keeps the same order.
    std::unique_ptr<TestDatabase> database_;
    // Owned here and only lent to the window as a plain pointer, so it has to outlive the window a
    // test creates.
    std::unique_ptr<TOracleSession> session_;
    // Texts of the requests made to the user since init(), in order. Tests compare the whole list,
    // so an unexpected extra message fails them too.
    QStringList messages_;
};

// A key pressed in the control that has the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sends the key to the focused control and not to the window, so it takes the path a user's
    // key takes, including the control's own key handling. There has to be a focused control,
    // which is why the tests press keys only inside a drive, once the window is active.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// Qt Test runs this before each test function and again before each data row, so rows never see
// each other's changes.
void tst_uPrevodi::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    CreateTranslationTables(*session_);
    // Form 1 is the one window() works on. Form 2 supplies the suggestions and serves as the
    // control that a save must leave without a change stamp.
    run(*session_, "INSERT INTO PREVOD_FORME VALUES (1, 'TForm2', 'SORVI', NULL)");
    run(*session_, "INSERT INTO PREVOD_FORME VALUES (2, 'TForm3', 'SORVI', NULL)");
    // Several tests depend on exactly these four rows: DE is the first row and the one the
    // settings page opens on, SL is at index 2, two codes begin with S for the completion test,
    // and the counts of 4 and 5 start from here. The quotes are part of the strings because they
    // are pasted into the statement as they are.
    for (const char* language :
         {"'DE', 'Deutsch'", "'EN', 'English'", "'SL', 'Slovenščina'", "'SR', 'Srpski'"})
        run(*session_,
            "INSERT INTO PREVOD_JEZIKI VALUES ("_L1 + QString::fromUtf8(language) + u')');
    // Without the commit the sessions that value() opens could not count on seeing these rows.
    session_->Commit();
    SetProgramFolder(database_->folder()); // the composing dataset's trace goes there
    messages_.clear();
    // Records the text and answers at once with a default answer, so that a message does not stop
    // the test to wait for a click. The handler holds this, so cleanup() takes it out again.
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        return UserAnswer{};
    });
}

// Runs after a failed test as well. The handler goes first because it points into this object, and
// the session is released before the database it belongs to.
void tst_uPrevodi::cleanup() {
    SetUserInteraction({});
    SetProgramFolder({});
    session_.reset();
    database_.reset();
}

void tst_uPrevodi::entry(int form, int org, const QString& name, const QString& orgText,
                         const QString& translText, const QString& language,
                         const QString& translated) {
    // The texts are bound as parameters, so ampersands, quotes and line breaks reach the table
    // exactly as the test wrote them.
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (:F, :O, :N, :T)"_s,
        {{u"F"_s, form}, {u"O"_s, org}, {u"N"_s, name}, {u"T"_s, orgText}});
    // The number for D is ten times org plus the last decimal digit of the first letter's code.
    // For org 1, EN gives 10 + 69 % 10 = 19 and DE gives 10 + 68 % 10 = 18, so one original can
    // have both. Languages with the same first letter, such as SL and SR, give the same number for
    // the same org. The language must not be empty, because its first character is read.
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (:F, :O, :D, :N, :T, :Y, :L)"_s,
        {{u"F"_s, form},
         {u"O"_s, org},
         {u"D"_s, org * 10 + int(language.front().unicode() % 10)},
         {u"N"_s, name},
         {u"T"_s, translText},
         {u"Y"_s, translated},
         {u"L"_s, language}});
    // Commits so that the rows are there for other sessions and do not depend on what the window
    // later does with its transaction.
    session_->Commit();
}

// The language and form set here must match the rows a test seeds: entry() defaults to EN, and its
// form 1 corresponds to the FormId "1".
std::unique_ptr<TFPrevod> tst_uPrevodi::window() {
    auto manager = std::make_unique<TFPrevod>();
    manager->Session = session_.get();
    manager->LanguageCode = u"EN"_s;
    manager->LanguageText = u"English"_s;
    manager->FormId = u"1"_s;
    manager->ProgramName = u"SORVI"_s;
    // The unique_ptr owns the window. With the default of true the window would release itself on
    // closing, and the pointer would then delete it a second time. It also lets a test show the
    // same window twice.
    manager->FreeOnClose = false;
    return manager;
}

// The call blocks in the window's modal loop, so the work on the window is queued beforehand and
// runs inside that loop. The queued function refers to locals of this method, so the call has to
// run an event loop before it returns.
void tst_uPrevodi::whileShown(const std::function<void(TFPrevod&)>& drive,
                              const std::function<void()>& call) {
    bool driven = false;
    QTimer::singleShot(0, [&] {
        // A window that releases itself on close may be gone after the drive.
        QPointer<TFPrevod> shown = qobject_cast<TFPrevod*>(QApplication::activeModalWidget());
        // With no modal window, or one of another type, the cast gives null and driven stays
        // false, which the check after the call reports.
        if (!shown)
            return;
        // Waiting for activation matters because press() needs QApplication::focusWidget(), which
        // is set only once a window of the application is active.
        driven = QTest::qWaitForWindowActive(shown);
        if (driven)
            drive(*shown);
        // Ends the modal loop when the drive left the window open; otherwise the call would never
        // return. For the caller this counts as a cancel, so a test that wants OK or a save has to
        // press its key in the drive.
        if (shown && shown->isVisible())
            shown->done(mrCancel);
    });
    call();
    // A failure here returns from this helper only. The test is marked as failed, but its own
    // remaining checks still run on whatever values it has.
    QVERIFY2(driven, "the window was not shown");
}

// AskTranslation gets references into the local Prompt, and the copy is returned after the window
// has closed, so it holds the final values. If the drive does not close the window, they are those
// of a cancel.
tst_uPrevodi::Prompt tst_uPrevodi::ask(TFPrevod& manager, const QString& entryName,
                                       const std::function<void(TFPrevod&)>& drive) {
    Prompt prompt;
    whileShown(drive, [&] {
        manager.AskTranslation(entryName, prompt.end, prompt.result, prompt.onlyCreate);
    });
    return prompt;
}

// Uses a plain new instead of window(), because the defaults themselves are checked and a window
// with FreeOnClose set owns itself. The QPointer turns null when the window is deleted, which is
// how the release is noticed.
void tst_uPrevodi::createdStateAndReleaseOnClose() {
    QPointer<TFPrevod> manager = new TFPrevod;
    QVERIFY(!manager->Session);
    QVERIFY(manager->FreeOnClose);
    QVERIFY(!manager->FromList);
    QVERIFY(!manager->OnlyCreateRequested);
    QCOMPARE(manager->ListOrder, QString());
    // The default statement is compared character by character, line breaks and blanks included,
    // so a mere change of layout in it fails here as well.
    QCOMPARE(manager->ListSql,
             u"select a.Name, b.OrgText, a.TranslText, b.id_prevod_org from prevod_data a, "
             "prevod_org b\nwhere \na.id_prevod_org=b.id_prevod_org and\na.id_prevoda=:FORMA and "
             "\na.koda_jezika=:JEZIK and\na.Translated=:TRANS"_s);
    manager->Session = session_.get();
    manager->LanguageCode = u"EN"_s;
    bool translation = false;
    bool writeMode = false;
    QString code;
    QString description;
    whileShown([](TFPrevod&) { press(Qt::Key_F12); },
               [&] { manager->EditSettings(translation, writeMode, code, description); });
    // The window is read after it closed with OK, before it is released.
    QCOMPARE(code, u"EN"_s);
    // LanguageText was not set on this window, yet the description comes back filled for the code
    // EN.
    QCOMPARE(description, u"English"_s);
    // The release need not have happened when EditSettings returns, so this keeps processing
    // events and checks again until the pointer is null or the time limit is reached.
    QTRY_VERIFY(manager.isNull()); // released once its close processing is over
}

// Texts that suffer when put into a statement or converted carelessly. The two apostrophes must
// come back as two: an SQL literal would read a doubled apostrophe as one.
void tst_uPrevodi::saveWithF9_data() {
    QTest::addColumn<QString>("translation");
    QTest::newRow("apostrophe") << "Don't save";
    QTest::newRow("double quotes") << "Save \"all\"";
    QTest::newRow("č, š and ž") << "Shrani če šef žre";
    QTest::newRow("two apostrophes") << "''";
}

// The row starts with the flag N and a translation equal to the original. F9 has to do three
// things: store the text, set the flag to Y and stamp the form. The stamp is checked on both
// forms, so an update without the condition on the form would show up on form 2.
void tst_uPrevodi::saveWithF9() {
    QFETCH(QString, translation);
    entry(1, 1, u"btnShrani"_s, u"Shrani"_s, u"Shrani"_s);
    auto manager = window();
    const Prompt prompt = ask(*manager, u"btnShrani"_s, [&](TFPrevod& shown) {
        TMemo& memo = *shown.Components().MTranslation;
        memo.setPlainText(translation);
        press(Qt::Key_F9);
    });
    QCOMPARE(prompt.result, translation);
    QCOMPARE(value(u"SELECT TRANSLTEXT FROM PREVOD_DATA WHERE NAME='btnShrani'"_s), translation);
    QCOMPARE(value(u"SELECT TRANSLATED FROM PREVOD_DATA WHERE NAME='btnShrani'"_s), u"Y"_s);
    QVERIFY(!value(u"SELECT DT_CHANGE FROM PREVOD_FORME WHERE ID_PREVODA=1"_s).isEmpty());
    QVERIFY(value(u"SELECT DT_CHANGE FROM PREVOD_FORME WHERE ID_PREVODA=2"_s).isEmpty());
    QCOMPARE(prompt.end, false);
    QCOMPARE(prompt.onlyCreate, false);
}

// Dropping the forms' table makes the save fail halfway: the translation is written, then the
// stamp fails. The window must stay open with one message, and Esc must then still return the
// original text, although the table already holds "Save".
void tst_uPrevodi::failingStampLeavesTheWindowOpen() {
    entry(1, 1, u"btnShrani"_s, u"Shrani"_s, u"Shrani"_s);
    run(*session_, u"DROP TABLE PREVOD_FORME"_s);
    session_->Commit();
    auto manager = window();
    bool openAfterF9 = false;
    QStringList shownMessages;
    const Prompt prompt = ask(*manager, u"btnShrani"_s, [&](TFPrevod& shown) {
        shown.Components().MTranslation->setPlainText(u"Save"_s);
        press(Qt::Key_F9);
        openAfterF9 = shown.isVisible();
        // Copied before Esc, so the count covers opening the window and F9 but not closing. It
        // being 1 also means that the missing table raises no message while the prompt opens.
        shownMessages = messages_;
        press(Qt::Key_Escape);
    });
    QVERIFY(openAfterF9);
    QCOMPARE(shownMessages.size(), 1);
    QVERIFY2(shownMessages.front().contains(u"PREVOD_FORME"_s, Qt::CaseInsensitive),
             qPrintable(shownMessages.front()));
    // The translation's own update was committed before the stamp failed.
    QCOMPARE(value(u"SELECT TRANSLTEXT FROM PREVOD_DATA"_s), u"Save"_s);
    QCOMPARE(prompt.result, u"Shrani"_s);
}

// The result of a cancel is the first line of the original memo as it stands at that moment, not
// the stored text: "Zapri\nvse" gives "Zapri", and an emptied memo gives an empty result.
void tst_uPrevodi::escapeReturnsTheOriginal_data() {
    QTest::addColumn<QString>("editedOriginal"); // null: the original memo is left alone
    QTest::addColumn<QString>("result");
    QTest::newRow("original") << QString() << "Zapri okno";
    QTest::newRow("edited original") << "Zapri\nvse"
                                     << "Zapri";
    // An empty but not null string, so the test does clear the memo; only the null string of the
    // first row skips the edit.
    QTest::newRow("emptied original") << ""
                                      << "";
}

void tst_uPrevodi::escapeReturnsTheOriginal() {
    QFETCH(QString, editedOriginal);
    QFETCH(QString, result);
    entry(1, 1, u"btnZapri"_s, u"Zapri okno"_s, u"Zapri okno"_s);
    auto manager = window();
    const Prompt prompt = ask(*manager, u"btnZapri"_s, [&](TFPrevod& shown) {
        if (!editedOriginal.isNull())
            shown.Components().MOriginal->setPlainText(editedOriginal);
        // Typed only to be thrown away: neither the result nor the row may contain "Close" after
        // Esc, and the flag must stay N.
        shown.Components().MTranslation->setPlainText(u"Close"_s);
        press(Qt::Key_Escape);
    });
    QCOMPARE(prompt.result, result);
    QCOMPARE(value(u"SELECT TRANSLTEXT FROM PREVOD_DATA"_s), u"Zapri okno"_s);
    QCOMPARE(value(u"SELECT TRANSLATED FROM PREVOD_DATA"_s), u"N"_s);
    QCOMPARE(prompt.end, false);
    QCOMPARE(prompt.onlyCreate, false);
}

// The three ways to leave without saving differ only in the two flags. Plain Esc is the control
// that shows neither flag is set by the closing itself.
void tst_uPrevodi::endAndOnlyCreateKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("end");
    QTest::addColumn<bool>("onlyCreate");
    QTest::newRow("Shift+Esc ends the run")
        << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << true << false;
    QTest::newRow("F4 only creates") << int(Qt::Key_F4) << int(Qt::NoModifier) << false << true;
    QTest::newRow("Esc does neither")
        << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << false;
}

void tst_uPrevodi::endAndOnlyCreateKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, end);
    QFETCH(bool, onlyCreate);
    entry(1, 1, u"btnZapri"_s, u"Zapri"_s, u"Zapri"_s);
    auto manager = window();
    // Starts as true so that a drive that never ran fails the check. It is read right after the
    // key, before whileShown() would close the window on its own.
    bool stillShown = true;
    const Prompt prompt = ask(*manager, u"btnZapri"_s, [&](TFPrevod& shown) {
        press(key, Qt::KeyboardModifiers(modifiers));
        stillShown = shown.isVisible();
    });
    QVERIFY(!stillShown);
    QCOMPARE(prompt.end, end);
    QCOMPARE(prompt.onlyCreate, onlyCreate);
    QCOMPARE(prompt.result, u"Zapri"_s);
}

// Enter on either part of the keyboard must neither insert a line break nor close the prompt:
// "Cl", two Enter keys and "ose" leave "Close" in the memo. The pasted text brings a line break in
// another way, and only the part before it, " all", ends up in the result and the table.
void tst_uPrevodi::enterNeverBreaksALine() {
    entry(1, 1, u"btnZapri"_s, u"Zapri"_s, u"Zapri"_s);
    auto manager = window();
    QString typed;
    bool stillShown = false;
    const Prompt prompt = ask(*manager, u"btnZapri"_s, [&](TFPrevod& shown) {
        TMemo& memo = *shown.Components().MTranslation;
        // The prompt opens with the translation selected: typing replaces it.
        QTest::keyClicks(QApplication::focusWidget(), u"Cl"_s);
        press(Qt::Key_Return);
        press(Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClicks(QApplication::focusWidget(), u"ose"_s);
        typed = memo.toPlainText();
        stillShown = shown.isVisible();
        // The cursor stands behind "Close" after the typing, so the paste is appended to it and
        // does not replace it.
        QApplication::clipboard()->setText(u" all\nwindows"_s);
        press(Qt::Key_V, Qt::ControlModifier);
        press(Qt::Key_F9);
    });
    QCOMPARE(typed, u"Close"_s);
    QVERIFY(stillShown);
    QCOMPARE(prompt.result, u"Close all"_s);
    QCOMPARE(value(u"SELECT TRANSLTEXT FROM PREVOD_DATA"_s), u"Close all"_s);
}

// Checks that a source text of 15 times 10 characters is neither cut when shown nor when returned
// by Esc. It ends in a blank, so trimming would be noticed as well.
void tst_uPrevodi::longSourceTextShownAndReturnedWhole() {
    const QString longText = QString(u"Dolgo besedilo "_s).repeated(10); // 150 characters
    entry(1, 1, u"lblDolgo"_s, longText, longText);
    auto manager = window();
    QString shownOriginal;
    QString afterTyping;
    const Prompt prompt = ask(*manager, u"lblDolgo"_s, [&](TFPrevod& shown) {
        shownOriginal = shown.Components().MOriginal->toPlainText();
        TMemo& original = *shown.Components().MOriginal;
        original.setFocus();
        // With the cursor at the end, an accepted "x" would make the text one character longer;
        // the memo must refuse it and stay as it was.
        original.moveCursor(QTextCursor::End);
        QTest::keyClicks(&original, u"x"_s);
        afterTyping = original.toPlainText();
        press(Qt::Key_Escape);
    });
    QCOMPARE(shownOriginal, longText);
    QCOMPARE(afterTyping, longText);
    QCOMPARE(prompt.result, longText);
}

// The only translation row is in DE while the window asks for EN. The call must then return
// without a window, clear the result and leave both flags alone, which is why they start as true.
// whileShown() cannot be used, as it fails when nothing is shown.
void tst_uPrevodi::entryWithoutRowShowsNothing() {
    entry(1, 1, u"btnZapri"_s, u"Zapri"_s, u"Zapri"_s, u"DE"_s);
    auto manager = window();
    bool shown = false;
    // Looks for a modal window from inside any loop the call might start. If there is none, it
    // stays queued until the processEvents() below, which has to run while the local variable
    // still exists.
    QTimer::singleShot(0, [&] { shown = QApplication::activeModalWidget() != nullptr; });
    Prompt prompt;
    prompt.end = true;
    prompt.onlyCreate = true;
    manager->AskTranslation(u"btnZapri"_s, prompt.end, prompt.result, prompt.onlyCreate);
    QCOMPARE(prompt.result, QString());
    QCOMPARE(prompt.end, true);
    QCOMPARE(prompt.onlyCreate, true);
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QCOMPARE(messages_, QStringList());
}

void tst_uPrevodi::missingSessionOrLanguage_data() {
    QTest::addColumn<bool>("session");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("no session") << false << "EN"
                                << "No connection detected.";
    QTest::newRow("no language") << true << ""
                                 << "No language selected.";
}

// The EN row is seeded, so only the missing session or language can be the reason for the refusal.
// The call is made directly because no window appears: one message, an empty result and the flags
// as they were.
void tst_uPrevodi::missingSessionOrLanguage() {
    QFETCH(bool, session);
    QFETCH(QString, language);
    QFETCH(QString, message);
    entry(1, 1, u"btnZapri"_s, u"Zapri"_s, u"Zapri"_s);
    auto manager = window();
    if (!session)
        manager->Session = nullptr;
    manager->LanguageCode = language;
    Prompt prompt;
    prompt.end = true;
    manager->AskTranslation(u"btnZapri"_s, prompt.end, prompt.result, prompt.onlyCreate);
    QCOMPARE(messages_, QStringList{message});
    QCOMPARE(prompt.result, QString());
    QCOMPARE(prompt.end, true);
    QCOMPARE(prompt.onlyCreate, false);
}

// The first ampersand is taken out of the entry's text before the lookup. "&Save" becomes "Save",
// and "Save && &Exit" becomes "Save & &Exit", which equals the text of row 6 but not that of row
// 7. In the last case the entry's own "&Store" keeps "Store" out of the list, so the ampersand
// does not count there either.
void tst_uPrevodi::suggestionsMatchTheTextWithoutItsFirstAmpersand_data() {
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("own"); // the entry's own translation
    QTest::addColumn<QStringList>("suggestions");
    QTest::newRow("&Save draws from Save") << "&Save"
                                           << "&Save" << QStringList{u"Store"_s};
    QTest::newRow("two ampersands lose the first")
        << "Save && &Exit"
        << "Save && &Exit" << QStringList{u"Save and exit"_s};
    QTest::newRow("plain text") << "Save"
                                << "Save" << QStringList{u"Store"_s};
    QTest::newRow("empty own translation") << "Save"
                                           << "" << QStringList{u"Store"_s};
    QTest::newRow("own translation left out") << "Save"
                                              << "&Store" << QStringList();
}

void tst_uPrevodi::suggestionsMatchTheTextWithoutItsFirstAmpersand() {
    QFETCH(QString, original);
    QFETCH(QString, own);
    QFETCH(QStringList, suggestions);
    entry(1, 1, u"btnShrani"_s, original, own);
    // This row and the next have the same text and translation under different names; the list
    // must show "Store" once.
    entry(2, 2, u"btnSave"_s, u"Save"_s, u"Store"_s, u"EN"_s, u"Y"_s);
    entry(2, 3, u"btnSaveToo"_s, u"Save"_s, u"Store"_s, u"EN"_s, u"Y"_s);
    // The stored text is compared as it stands, so "&Save" does not match "Save" and "Keep" must
    // never appear. The next row is left out because of its language.
    entry(2, 4, u"btnAmpSave"_s, u"&Save"_s, u"Keep"_s, u"EN"_s, u"Y"_s);
    entry(2, 5, u"btnSaveDe"_s, u"Save"_s, u"Speichern"_s, u"DE"_s, u"Y"_s);
    entry(2, 6, u"btnSaveExit"_s, u"Save & &Exit"_s, u"Save and exit"_s, u"EN"_s, u"Y"_s);
    entry(2, 7, u"btnSaveExit2"_s, u"Save && Exit"_s, u"Wrong"_s, u"EN"_s, u"Y"_s);
    auto manager = window();
    QStringList shown;
    bool panel = false;
    ask(*manager, u"btnShrani"_s, [&](TFPrevod& window) {
        panel = window.Components().PSug->isVisible();
        const QAbstractItemModel& model = *window.Components().DBGrid3->model();
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.index(row, 0).data().toString();
    });
    // The panel is visible exactly when there is something to suggest.
    QCOMPARE(panel, !suggestions.isEmpty());
    QCOMPARE(shown, suggestions);
}

// The single candidate equals the entry's own translation and is dropped, which leaves nothing to
// offer. F10 must then do nothing, so the typed text stays; without that rule it could be
// overwritten with an empty value.
void tst_uPrevodi::noSuggestionsKeepThePanelHidden() {
    entry(1, 1, u"btnShrani"_s, u"Save"_s, u"Store"_s);
    entry(2, 2, u"btnSave"_s, u"Save"_s, u"Store"_s, u"EN"_s, u"Y"_s); // equal to the own
    auto manager = window();
    bool panel = true;
    QString afterF10;
    ask(*manager, u"btnShrani"_s, [&](TFPrevod& window) {
        panel = window.Components().PSug->isVisible();
        window.Components().MTranslation->setPlainText(u"Typed"_s);
        press(Qt::Key_F10);
        afterF10 = window.Components().MTranslation->toPlainText();
    });
    QVERIFY(!panel);
    QCOMPARE(afterF10, u"Typed"_s);
}

void tst_uPrevodi::usingASuggestion_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("F10") << "F10";
    QTest::newRow("double-click") << "double-click";
    QTest::newRow("Select") << "Select";
}

// Two suggestions are offered, and the one holding "Store" is clicked, so the test sees that the
// chosen row is copied. The three ways must have the same effect on the memo.
void tst_uPrevodi::usingASuggestion() {
    QFETCH(QString, how);
    entry(1, 1, u"btnShrani"_s, u"Save"_s, u"Save"_s);
    entry(2, 2, u"btnSave"_s, u"Save"_s, u"Keep"_s, u"EN"_s, u"Y"_s);
    entry(2, 3, u"btnSave2"_s, u"Save"_s, u"Store"_s, u"EN"_s, u"Y"_s);
    auto manager = window();
    QString copied;
    QString stored;
    ask(*manager, u"btnShrani"_s, [&](TFPrevod& window) {
        TDBGrid& grid = *window.Components().DBGrid3;
        const QAbstractItemModel& model = *grid.model();
        // The order of the suggestions is not assumed: the row is found by its text, whichever of
        // the two places it has.
        const int row = model.index(0, 0).data() == u"Store"_s ? 0 : 1;
        const QRect cell = grid.visualRect(model.index(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        if (how == "F10"_L1) {
            press(Qt::Key_F10);
        } else if (how == "double-click"_L1) {
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            // The Select command is reached as the grid's first action, so putting another action
            // in front of it would break this branch.
            grid.actions().constFirst()->trigger();
        }
        copied = window.Components().MTranslation->toPlainText();
        // Read while the window is still open: taking a suggestion fills the memo only, and the
        // row changes no earlier than at a save.
        stored = value(u"SELECT TRANSLTEXT FROM PREVOD_DATA WHERE NAME='btnShrani'"_s);
    });
    QCOMPARE(copied, u"Store"_s);
    QCOMPARE(stored, u"Save"_s); // nothing is saved
}

// Collects everything in one list that is compared at the end, so the order of the additions here
// has to match the expected list: title, form, control, four status panels, size, hint, focus,
// page and button.
void tst_uPrevodi::promptLayout() {
    entry(1, 1, u"btnShrani"_s, u"Save"_s, u"Save"_s);
    auto manager = window();
    QStringList seen;
    ask(*manager, u"btnShrani"_s, [&](TFPrevod& window) {
        Ui::TFPrevod& ui = window.Components();
        seen << window.windowTitle() << ui.PForm->text() << ui.PControl->text();
        for (int panel = 0; panel < ui.SB->PanelCount(); ++panel)
            seen << ui.SB->PanelText(panel);
        seen << QString::number(window.width()) + u'x' + QString::number(window.height());
        seen << ui.BCancelAndEnd->toolTip();
        // Both conditions matter to the user: with the focus in the memo and its text selected,
        // the first key typed replaces the old translation.
        seen << (QApplication::focusWidget() == ui.MTranslation &&
                         ui.MTranslation->textCursor().selectedText() == u"Save"_s
                     ? u"translation selected"_s
                     : u"focus elsewhere"_s);
        // No tabs: no key leaves the page, only code switches.
        press(Qt::Key_Tab, Qt::ControlModifier);
        press(Qt::Key_PageDown, Qt::ControlModifier);
        seen << ui.PC->currentWidget()->objectName();
        // Ctrl+Alt+D shows the list page's hidden "Clear translat." button.
        const bool hiddenBefore = ui.BClearForm->isHidden();
        press(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        // isHidden() reads the button's own state. isVisible() would be false before and after,
        // because the button lies on a page that is not the current one.
        seen << (hiddenBefore && !ui.BClearForm->isHidden() ? u"clear shown"_s
                                                            : u"clear unchanged"_s);
    });
    QCOMPARE(seen, (QStringList{u"Form translation..."_s, u"TForm2"_s, u"btnShrani"_s,
                                u"Language:"_s, u"EN English"_s, u"F9 Save"_s, u"Esc Cancel"_s,
                                u"578x454"_s, u"Cancel and end"_s, u"translation selected"_s,
                                u"TSTranslation"_s, u"clear shown"_s}));
}

// The arguments of EditSettings with starting values that show a change. The flags start out
// different from each other, so swapping them would be noticed, and "untouched" stands for a text
// that was not written.
struct Settings {
    bool translation = true;
    bool writeMode = false;
    QString code = u"untouched"_s;
    QString description = u"untouched"_s;
};

// Both boxes are toggled and then Esc is pressed, so the caller's flags must keep their values.
// The code is different: it comes back as EN even on a cancel, while the description is not
// written.
void tst_uPrevodi::settingsCancelKeepsTheFlags() {
    auto manager = window();
    Settings settings;
    whileShown(
        [&](TFPrevod& window) {
            QTest::mouseClick(window.Components().CBTranslation, Qt::LeftButton);
            QTest::mouseClick(window.Components().CBWriteMode, Qt::LeftButton);
            press(Qt::Key_S);
            press(Qt::Key_Escape);
        },
        [&] {
            manager->EditSettings(settings.translation, settings.writeMode, settings.code,
                                  settings.description);
        });
    QCOMPARE(settings.translation, true);
    QCOMPARE(settings.writeMode, false);
    QCOMPARE(settings.code, u"EN"_s);
    QCOMPARE(settings.description, u"untouched"_s);
}

// Typing picks the first entry that begins with the typed letters, regardless of case: "s" gives
// SL, and "sr" gives SR. On closing, the text is split at the blank into code and description;
// after the Backspace only "S" is left, which has no blank and so becomes the code with an empty
// description.
void tst_uPrevodi::settingsTypingCompletesTheLanguage_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("backspace");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::newRow("s completes to the first S") << "s" << false << "SL Slovenščina"
                                                << "SL"
                                                << "Slovenščina";
    QTest::newRow("sr completes to Srpski") << "sr" << false << "SR Srpski"
                                            << "SR"
                                            << "Srpski";
    QTest::newRow("a code without a blank") << "s" << true << "S"
                                            << "S"
                                            << "";
}

void tst_uPrevodi::settingsTypingCompletesTheLanguage() {
    QFETCH(QString, typed);
    QFETCH(bool, backspace);
    QFETCH(QString, shown);
    QFETCH(QString, code);
    QFETCH(QString, description);
    auto manager = window();
    Settings settings;
    QString text;
    QString languageCode;
    whileShown(
        [&](TFPrevod& window) {
            TACComboBox& combo = *window.Components().CBTransLanguage;
            combo.setFocus();
            // Selects the present "EN English" so that the typing replaces it.
            combo.lineEdit()->selectAll();
            QTest::keyClicks(&combo, typed);
            // The completed part is removed by the Backspace and the typed letter remains.
            if (backspace)
                press(Qt::Key_Backspace);
            text = combo.currentText();
            languageCode = window.LanguageCode;
            press(Qt::Key_F12);
        },
        [&] {
            manager->EditSettings(settings.translation, settings.writeMode, settings.code,
                                  settings.description);
        });
    QCOMPARE(text, shown);
    // LanguageCode is compared while the window is open only for completed entries; for the
    // shortened text just the values returned on closing are checked.
    if (!backspace)
        QCOMPARE(languageCode, code);
    QCOMPARE(settings.code, code);
    QCOMPARE(settings.description, description);
    QCOMPARE(settings.translation, true);
    QCOMPARE(settings.writeMode, false);
}

// The rows of the language table's grid as "code description".
QStringList gridRows(TFPrevod& window) {
    QStringList rows;
    const QAbstractItemModel& model = *window.Components().DBGrid2->model();
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, 0).data().toString() + u' ' +
                    model.index(row, 1).data().toString();
    return rows;
}

// The entries in the order the combo box shows them. Comparing them after an insert or update
// shows that the change reached the list and not just the table.
QStringList comboItems(TFPrevod& window) {
    QStringList items;
    const TACComboBox& combo = *window.Components().CBTransLanguage;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// The typed "fr" is stored as FR and takes its place between EN and SL. Afterwards the boxes show
// the first row again, DE, and the language chosen in the combo box is still EN, so refilling the
// list must not lose the choice.
void tst_uPrevodi::settingsInsertAddsALanguage() {
    auto manager = window();
    Settings settings;
    QStringList items;
    QStringList boxes;
    QString comboText;
    whileShown(
        [&](TFPrevod& window) {
            Ui::TFPrevod& ui = window.Components();
            // New comes first because the code box is disabled while an existing row is shown.
            QTest::mouseClick(ui.BNew, Qt::LeftButton);
            QTest::keyClicks(ui.eKoda_jezika, u"fr"_s);
            ui.eOpis->setFocus();
            QTest::keyClicks(ui.eOpis, u"French's"_s);
            QTest::mouseClick(ui.BInsert, Qt::LeftButton);
            items = comboItems(window);
            boxes << ui.eKoda_jezika->text() << ui.eOpis->text();
            comboText = ui.CBTransLanguage->currentText();
        },
        [&] {
            manager->EditSettings(settings.translation, settings.writeMode, settings.code,
                                  settings.description);
        });
    QCOMPARE(messages_, QStringList());
    QCOMPARE(items, (QStringList{u"DE Deutsch"_s, u"EN English"_s, u"FR French's"_s,
                                 u"SL Slovenščina"_s, u"SR Srpski"_s}));
    QCOMPARE(boxes, (QStringList{u"DE"_s, u"Deutsch"_s}));
    QCOMPARE(comboText, u"EN English"_s);
    QCOMPARE(value(u"SELECT OPIS FROM PREVOD_JEZIKI WHERE KODA_JEZIKA='FR'"_s), u"French's"_s);
}

// Records the state after each step and compares the whole sequence. An existing row can only have
// its description changed, so its code is locked; Update turns on with the first edit. New
// reverses this: code and Insert are on, and typing does not turn on Update.
void tst_uPrevodi::settingsButtonsFollowTheRowAndTheTyping() {
    auto manager = window();
    Settings settings;
    QStringList states;
    whileShown(
        [&](TFPrevod& window) {
            Ui::TFPrevod& ui = window.Components();
            const auto state = [&](const char* step) {
                states << QLatin1String(step) + u": code "_s +
                              (ui.eKoda_jezika->isEnabled() ? u"on"_s : u"off"_s) + u", insert "_s +
                              (ui.BInsert->isEnabled() ? u"on"_s : u"off"_s) + u", update "_s +
                              (ui.BUpdate->isEnabled() ? u"on"_s : u"off"_s) + u", "_s +
                              ui.eKoda_jezika->text() + u'/' + ui.eOpis->text();
            };
            state("opened");
            ui.eOpis->setFocus();
            QTest::keyClicks(ui.eOpis, u"x"_s);
            state("typed");
            TDBGrid& grid = *ui.DBGrid2;
            // Index 2 is SL, after DE and EN. Moving there drops the typed "x" and turns Update
            // off again.
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              grid.visualRect(grid.model()->index(2, 0)).center());
            state("row");
            QTest::mouseClick(ui.BNew, Qt::LeftButton);
            state("new");
            QTest::keyClicks(ui.eOpis, u"y"_s);
            state("typed after new");
        },
        [&] {
            manager->EditSettings(settings.translation, settings.writeMode, settings.code,
                                  settings.description);
        });
    QCOMPARE(states, (QStringList{
                         u"opened: code off, insert off, update off, DE/Deutsch"_s,
                         u"typed: code off, insert off, update on, DE/Deutschx"_s,
                         u"row: code off, insert off, update off, SL/Slovenščina"_s,
                         u"new: code on, insert on, update off, /"_s,
                         u"typed after new: code on, insert on, update off, /y"_s,
                     }));
}

// A blank counts as an empty code, so it must be refused with the same message as a missing one.
void tst_uPrevodi::settingsRefusesAnIncompleteLanguage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::newRow("empty code") << ""
                                << "Français";
    QTest::newRow("empty description") << "FR"
                                       << "";
    QTest::newRow("blank code") << " "
                                << "Français";
}

void tst_uPrevodi::settingsRefusesAnIncompleteLanguage() {
    QFETCH(QString, code);
    QFETCH(QString, description);
    auto manager = window();
    Settings settings;
    QStringList rows;
    whileShown(
        [&](TFPrevod& window) {
            Ui::TFPrevod& ui = window.Components();
            QTest::mouseClick(ui.BNew, Qt::LeftButton);
            QTest::keyClicks(ui.eKoda_jezika, code);
            ui.eOpis->setText(description);
            QTest::mouseClick(ui.BInsert, Qt::LeftButton);
            // Read from the grid while the page is open. With the count taken from the table below
            // it shows that the refused row appears in neither place.
            rows = gridRows(window);
        },
        [&] {
            manager->EditSettings(settings.translation, settings.writeMode, settings.code,
                                  settings.description);
        });
    QCOMPARE(messages_, QStringList{u"A language needs both its code and its description."_s});
    QCOMPARE(rows.size(), 4);
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_JEZIKI"_s), u"4"_s);
}

// After New the code EN, which exists already, is refused by the database. The page must keep the
// typed values and leave Insert on, so that the user can correct the code: the list stays at 4
// entries and grows to 5 once FR is inserted.
void tst_uPrevodi::settingsDuplicateCodeLeavesThePage() {
    auto manager = window();
    Settings settings;
    QStringList after;
    whileShown(
        [&](TFPrevod& window) {
            Ui::TFPrevod& ui = window.Components();
            QTest::mouseClick(ui.BNew, Qt::LeftButton);
            QTest::keyClicks(ui.eKoda_jezika, u"EN"_s);
            ui.eOpis->setFocus();
            QTest::keyClicks(ui.eOpis, u"Again"_s);
            QTest::mouseClick(ui.BInsert, Qt::LeftButton);
            after << ui.eKoda_jezika->text() << ui.eOpis->text()
                  << (ui.BInsert->isEnabled() ? u"insert on"_s : u"insert off"_s)
                  << QString::number(comboItems(window).size());
            // The session goes on: the corrected code is inserted.
            ui.eKoda_jezika->selectAll();
            // Replaces the selected EN. The description "Again" is kept from the first attempt and
            // must end up in the FR row.
            QTest::keyClicks(ui.eKoda_jezika, u"FR"_s);
            QTest::mouseClick(ui.BInsert, Qt::LeftButton);
            after << QString::number(comboItems(window).size());
        },
        [&] {
            manager->EditSettings(settings.translation, settings.writeMode, settings.code,
                                  settings.description);
        });
    QCOMPARE(messages_.size(), 1);
    // Only a non-empty text is required, since the wording comes from the database.
    QVERIFY2(!messages_.front().isEmpty(), "the database's message");
    QCOMPARE(after, (QStringList{u"EN"_s, u"Again"_s, u"insert on"_s, u"4"_s, u"5"_s}));
    QCOMPARE(value(u"SELECT OPIS FROM PREVOD_JEZIKI WHERE KODA_JEZIKA='EN'"_s), u"English"_s);
    QCOMPARE(value(u"SELECT OPIS FROM PREVOD_JEZIKI WHERE KODA_JEZIKA='FR'"_s), u"Again"_s);
}

// The page opens on DE, so that row is the one edited. The paste replaces the selected description
// and counts as an edit, which Update needs to be enabled. Quotes and the letter č must reach both
// the list and the table unchanged.
void tst_uPrevodi::settingsUpdateChangesTheDescription() {
    auto manager = window();
    Settings settings;
    QStringList items;
    whileShown(
        [&](TFPrevod& window) {
            Ui::TFPrevod& ui = window.Components();
            ui.eOpis->setFocus();
            ui.eOpis->selectAll();
            QApplication::clipboard()->setText(u"Nemščina \"DE\""_s);
            press(Qt::Key_V, Qt::ControlModifier);
            QTest::mouseClick(ui.BUpdate, Qt::LeftButton);
            items = comboItems(window);
        },
        [&] {
            manager->EditSettings(settings.translation, settings.writeMode, settings.code,
                                  settings.description);
        });
    QCOMPARE(messages_, QStringList());
    QCOMPARE(items.front(), u"DE Nemščina \"DE\""_s);
    QCOMPARE(value(u"SELECT OPIS FROM PREVOD_JEZIKI WHERE KODA_JEZIKA='DE'"_s),
             u"Nemščina \"DE\""_s);
}

// Unlike AskTranslation, which only shows a message and returns, EditSettings shows one and throws
// as well. Both flags start as true here, so a reset to false before the exception would be seen.
void tst_uPrevodi::settingsWithoutSession() {
    auto manager = window();
    manager->Session = nullptr;
    Settings settings;
    settings.writeMode = true;
    bool failed = false;
    try {
        manager->EditSettings(settings.translation, settings.writeMode, settings.code,
                              settings.description);
    } catch (const std::exception&) {
        failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(messages_, QStringList{u"Session is not defined."_s});
    QCOMPARE(settings.translation, true);
    QCOMPARE(settings.writeMode, true);
    QCOMPARE(settings.description, u"untouched"_s);
}

// On the prompt F12 must do nothing: the window stays open, and the cancel by whileShown() returns
// the original. On the settings page of the same window it means OK.
void tst_uPrevodi::f12IsOkOnlyOnTheLanguagePage() {
    entry(1, 1, u"btnShrani"_s, u"Save"_s, u"Save"_s);
    auto manager = window();
    bool openAfterF12 = false;
    const Prompt prompt = ask(*manager, u"btnShrani"_s, [&](TFPrevod& window) {
        press(Qt::Key_F12);
        openAfterF12 = window.isVisible();
    });
    QVERIFY(openAfterF12);
    QCOMPARE(prompt.result, u"Save"_s);

    Settings settings;
    // Starts as false so that one click has to give true. This also shows that the caller's value
    // was put into the box, as a box already checked would come back as false.
    settings.translation = false;
    whileShown(
        [&](TFPrevod& window) {
            QTest::mouseClick(window.Components().CBTranslation, Qt::LeftButton);
            press(Qt::Key_F12);
        },
        [&] {
            manager->EditSettings(settings.translation, settings.writeMode, settings.code,
                                  settings.description);
        });
    QCOMPARE(settings.translation, true);
    QCOMPARE(settings.code, u"EN"_s);
    QCOMPARE(settings.description, u"English"_s);
}

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_uPrevodi)
#include "tst_uprevodi.moc"
