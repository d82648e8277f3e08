/*
 * Runs TOraclePrevod over forms and checks the resulting captions, colours, Tags, database rows
 * and local copy. A test usually seeds finished translations, builds a form, creates the component
 * and then triggers a walk, either by activation (ActiveFormChange or a window really becoming
 * active) or explicitly through TranslateActiveFormExecute. Activation applies known translations
 * without asking, while an explicit walk in write mode also records new entries and may stop in
 * modal prompts, which a Prompts object must already be waiting to answer. Database, session,
 * program folder and user interaction are set up anew for each test, and texts meant for the user
 * collect in messages_, so an unexpected error shows up there.
 */
#include "ACComboBox.h"
#include "BitBtn.h"
#include "ComponentModel.h"
#include "DBGrid.h"
#include "Dedit.h"
#include "FlEdit.h"
#include "FormComponents.h"
#include "FormLoader.h"
#include "Memo.h"
#include "ModalWindow.h"
#include "OraclePrevod.h"
#include "Panel.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "RadioGroup.h"
#include "Screen.h"
#include "SharedProfiles.h"
#include "TestDatabase.h"
#include "TranslationTables.h"
#include "UserInteraction.h"
#include "WalkForm.h"
#include "XStdCtrls.h"
#include "uPrevodi.h"
#include "uXPanel.h"
#include "ui_uPrevodi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ComponentModel;

// The walk of a form on a real database: entry names, the rules of each kind, the colour scheme,
// the write-mode shortcuts and the prompts as real modal windows driven by keys.
class tst_FormTranslation : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fixtureWalk_data();
    void fixtureWalk();
    void fixtureEntryNames();
    void abortDuringAGridsColumns();
    void walk_data();
    void walk();
    void recordedEntryNames();
    void colours_data();
    void colours();
    void formColours_data();
    void formColours();
    void highlightIsUndoneExactly_data();
    void highlightIsUndoneExactly();
    void shortcutsFireWhereverTheFocusIs_data();
    void shortcutsFireWhereverTheFocusIs();
    void writeModeActivationRecordsNothingExplicitWalkPrompts();
    void abortInThePromptWalksTheFormAgain();
    void explicitWalkWritesIntoTheWalkedFormsSection();
    void failingInsertShowsTheWalksMessage();
    void namesTheCopyCannotHold_data();
    void namesTheCopyCannotHold();
    void explicitWalkWithoutLngFolder();
    void activation_data();
    void activation();
    void translationSwitchHooksTheScreen();

private:
    // A component on the test session, translating into ENG.
    std::unique_ptr<TOraclePrevod> component();
    // A unit with finished ENG translations: name -> translation.
    void translations(int unit, const QString& formName,
                      const QList<std::pair<QString, QString>>& entries);
    QStringList column(const QString& sql);
    qint64 rows(const QString& table) { return committedRows(*database_, table); }

    // Declared before session_, so that even without cleanup() the session is destroyed first and
    // never outlives its database.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    // The texts of the user requests since init(), in order. A walk that should succeed must leave
    // this list empty.
    QStringList messages_;
    // The last id given to a seeded entry. It is incremented before use, so the first entry of a
    // test gets 101 and the second 102; failingInsertShowsTheWalksMessage depends on these values.
    int nextId_ = 100;
};

namespace {

// A form built in code, with one control of each kind the walk tells apart.
struct WalkForm {
    // Has to stay the first member: members are initialised in declaration order, and the controls
    // below take the form as their parent. The form owns them and deletes them with itself, so the
    // struct needs no destructor. For the same reason groupBox1 stands before the label placed
    // inside it.
    QDialog form;
    QLabel* label1 = new QLabel(u"Ime"_s, &form);
    QLabel* label2 = new QLabel(u"Priimek"_s, &form);
    QPushButton* button1 = new QPushButton(u"Zapri"_s, &form);
    QLabel* label3 = new QLabel(u"Sto"_s, &form);
    TXPanel* xpanel1 = new TXPanel(&form);
    QCheckBox* checkBox1 = new QCheckBox(u"Aktiven"_s, &form);
    TXCheckBox* xcheckBox1 = new TXCheckBox(&form);
    QRadioButton* radioButton1 = new QRadioButton(u"Moški"_s, &form);
    QRadioButton* radioButton2 = new QRadioButton(u"Ženska"_s, &form);
    QGroupBox* groupBox1 = new QGroupBox(u"Naslov stranke"_s, &form);
    QLabel* inGroup = new QLabel(u"Ulica"_s, groupBox1);
    QToolButton* speedButton3 = new QToolButton(&form);
    // Gets no object name in the constructor, so there is no entry name under which a translation
    // could be found.
    QLabel* unnamed = new QLabel(u"Brez imena"_s, &form);
    QLineEdit* edit1 = new QLineEdit(u"vpis"_s, &form);

    WalkForm() {
        form.setObjectName(u"Form1"_s);
        form.setWindowTitle(u"Stranke"_s);
        label1->setObjectName(u"Label1"_s);
        label2->setObjectName(u"Label2"_s);
        // Tag 1 has a different effect per kind: this label keeps its caption, while the button
        // and the group box with the same Tag are still translated. walk_data() expects exactly
        // this difference.
        SetTag(label2, 1);
        button1->setObjectName(u"Button1"_s);
        SetTag(button1, 1);
        label3->setObjectName(u"Label3"_s);
        SetTag(label3, 100);
        xpanel1->setObjectName(u"XPanel1"_s);
        // The exclamation mark is a marker and no part of the text: the entry is recorded as
        // "Shrani", and a translation "Save" comes back into the panel as "!Save".
        xpanel1->SetItems({u"!Shrani"_s, u"Briši"_s});
        checkBox1->setObjectName(u"CheckBox1"_s);
        xcheckBox1->setObjectName(u"XCheckBox1"_s);
        xcheckBox1->setText(u"Plačano"_s);
        radioButton1->setObjectName(u"RadioButton1"_s);
        radioButton2->setObjectName(u"RadioButton2"_s);
        SetTag(radioButton2, -1);
        groupBox1->setObjectName(u"GroupBox1"_s);
        SetTag(groupBox1, 1);
        inGroup->setObjectName(u"Label4"_s);
        speedButton3->setObjectName(u"SpeedButton3"_s);
        speedButton3->setText(u"Išči"_s);
        edit1->setObjectName(u"Edit1"_s);
        FormLoaded(&form);
    }
};

// A key combination pressed in the control that has the focus once the window is active.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Needs an open modal window. Keys go to the focus widget, which is dependable once the window
    // is active, hence the wait. A failing QVERIFY returns from this helper and not from the
    // calling test.
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal && QTest::qWaitForWindowActive(modal));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// Answers the translation prompts of one walk in turn: step i runs on the i-th prompt as soon
// as it is the active modal window. A prompt beyond the steps fails the test and is closed.
class Prompts {
public:
    // Must exist before the walk starts. The walk's call does not return while a prompt is open,
    // so the steps can run only from the prompt's own event loop, where this timer keeps firing.
    // The lambda captures this; the timer is a member, so it stops when the object goes.
    explicit Prompts(QList<std::function<void(TFPrevod&)>> steps) : steps_(std::move(steps)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    // Counts the steps started. Tests compare it with the number of steps to catch a walk that
    // asked too seldom, which poll() by itself cannot notice.
    int answered() const { return answered_; }

private:
    // Runs every 10 ms and mostly finds nothing to do. The property marks a window as taken before
    // its step runs, because press() waits in the event loop and the timer can fire again in the
    // middle of a step; without the mark one prompt would use up two steps. A new prompt window
    // starts without the mark.
    void poll() {
        auto* prompt = qobject_cast<TFPrevod*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isVisible() || prompt->property("answered").toBool())
            return;
        prompt->setProperty("answered", true);
        // The window is closed before the failure is reported, since QFAIL returns at once and the
        // walk would otherwise hang in the open prompt.
        if (answered_ >= steps_.size()) {
            prompt->done(QDialog::Rejected);
            QFAIL("a prompt more than expected");
        }
        // The index moves on before the step is called, so a poll nested inside the step already
        // sees the new count.
        steps_[answered_++](*prompt);
    }

    QList<std::function<void(TFPrevod&)>> steps_;
    QTimer timer_;
    int answered_ = 0;
};

constexpr auto writeModeKeys = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;

// Shows a form and waits until it is the active window.
bool showActive(QWidget& form) {
    form.show();
    form.activateWindow();
    // False when the window does not become active in time, so callers wrap the call in QVERIFY.
    // With translation on, activation also lets the component walk the form.
    return QTest::qWaitForWindowActive(&form);
}

} // namespace

void tst_FormTranslation::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    CreateTranslationTables(*session_);
    run(*session_, u"INSERT INTO PREVOD_JEZIKI VALUES ('ENG', 'English')"_s);
    // Starts the counter for form units at 20, well above the units 1 and 2 that tests insert by
    // hand, so that a unit created by a walk does not collide with a seeded one.
    run(*session_, u"INSERT INTO S_KLJUCI (IDKLJUC, STEVEC) VALUES ('Prevod_forme', 20)"_s);
    session_->Commit();
    // The profiles are shared state that outlives a single test. They are cleared here and in
    // cleanup(), so that nothing read from one test's folder is served to the next.
    SharedProfiles::Clear();
    SetProgramFolder(database_->folder());
    messages_.clear();
    nextId_ = 100;
    // Replaces real message boxes, which would block the run, by a default answer and keeps the
    // text. The handler captures this test object, and cleanup() takes it out again.
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        return UserAnswer{};
    });
}

// Undoes init() from the outside in: first the handler and the folder that refer to this test,
// then the session, and last the database the session is connected to.
void tst_FormTranslation::cleanup() {
    SetUserInteraction({});
    SetProgramFolder({});
    SharedProfiles::Clear();
    session_.reset();
    database_.reset();
}

// The component borrows the session as a plain pointer, so it has to be destroyed before cleanup()
// resets session_; the tests hold it in a local variable. SetTranslation comes last because it
// hooks the screen: from then on a form that becomes active is walked, even if the test never
// calls the component.
std::unique_ptr<TOraclePrevod> tst_FormTranslation::component() {
    auto prevod = std::make_unique<TOraclePrevod>();
    prevod->SetProgramName(u"SORVI"_s);
    prevod->SetSession(session_.get());
    prevod->SetLanguage(u"ENG"_s);
    prevod->SetTranslation(true);
    return prevod;
}

// Adds one unit row and, per entry, a source row and an ENG row marked 'Y' that share one id. With
// nextId_ at 100, two entries get the ids 101 and 102. An empty list still creates the unit, which
// gives a known form without any translations. The unit number must not have been used before in
// the same test.
void tst_FormTranslation::translations(int unit, const QString& formName,
                                       const QList<std::pair<QString, QString>>& entries) {
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (:U, :F, 'SORVI', NULL)"_s,
        {{u"U"_s, unit}, {u"F"_s, formName}});
    for (const auto& [name, text] : entries) {
        const int id = ++nextId_;
        run(*session_, u"INSERT INTO PREVOD_ORG VALUES (:U, :O, :N, 'source')"_s,
            {{u"U"_s, unit}, {u"O"_s, id}, {u"N"_s, name}});
        run(*session_, u"INSERT INTO PREVOD_DATA VALUES (:U, :O, :O, :N, :T, 'Y', 'ENG')"_s,
            {{u"U"_s, unit}, {u"O"_s, id}, {u"N"_s, name}, {u"T"_s, text}});
    }
    // Committed so that the seeded rows are visible to other sessions too, such as the one
    // column() opens.
    session_->Commit();
}

// Reads the first field of the rows through a session of its own. Changes the component has not
// committed do not show up there, so a matching result also proves that the walk committed its
// work.
QStringList tst_FormTranslation::column(const QString& sql) {
    QStringList values;
    auto other = database_->connect();
    auto query = run(*other, sql);
    for (; !query->Eof(); query->Next())
        values << query->FieldAsString(0);
    return values;
}

namespace {

// The entry names an explicit walk of the fixture form records, per unit, in the order met.
const QStringList fixtureFormEntries{u"Title"_s,
                                     u"Open1"_s,
                                     u"Exit1"_s,
                                     u"Word1"_s,
                                     u"Label1"_s,
                                     u"Button1"_s,
                                     u"BitBtn1"_s,
                                     u"SpeedButton1"_s,
                                     u"SpeedButton3"_s,
                                     u"SpeedButton3_Hint"_s,
                                     u"CheckBox1"_s,
                                     u"XCheckBox1"_s,
                                     u"RadioButton1"_s,
                                     u"DBGrid1.Column.NAZIV"_s,
                                     u"DBGrid1.Column.OPIS"_s,
                                     u"XPanel1.Item.0"_s,
                                     u"XPanel1.Item.1"_s,
                                     u"RadioGroup1"_s,
                                     u"RadioGroup1_0"_s,
                                     u"RadioGroup1_1"_s,
                                     u"RadioGroup1_2"_s,
                                     u"RadioGroup2_0"_s,
                                     u"RadioGroup2_1"_s,
                                     u"GroupBox1"_s,
                                     u"Label3"_s,
                                     u"Panel1"_s,
                                     u"Label4"_s,
                                     u"TabSheet1"_s,
                                     u"Label5"_s,
                                     u"TabSheet2"_s,
                                     u"File1"_s,
                                     u"Export1"_s};
// A component on the frame gets the frame's name as a prefix. That keeps the frame's Label1
// ("Header_Label1") apart from the Label1 of the form. The order is again the one in which the
// walk meets them: Label2 first.
const QStringList fixtureFrameEntries{u"Header_Label2"_s, u"Header_Label1"_s};

// The text a seeded translation has.
QString english(const QString& name) {
    // "Open1" becomes "Open1 (ENG)". Because the text contains its own entry name, a translation
    // that lands on the wrong control is noticed.
    return name + u" (ENG)"_s;
}

} // namespace

void tst_FormTranslation::fixtureWalk_data() {
    // An empty name stands for the form itself, "Header/Label1" for Label1 on the frame Header,
    // and anything else for a component of the form. The second column selects what is read:
    // "caption", "hint", "column N" of a grid or "item N" of a panel or radio group, counted from
    // 0.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    QTest::newRow("title of a form with Tag 0") << ""
                                                << "caption" << english(u"Title"_s);
    QTest::newRow("menu item") << "Open1"
                               << "caption" << english(u"Open1"_s);
    QTest::newRow("menu separator is not looked up") << "N1"
                                                     << "caption"
                                                     << "-";
    QTest::newRow("submenu") << "File1"
                             << "caption" << english(u"File1"_s);
    QTest::newRow("label with Tag 1 keeps its caption") << "Label1"
                                                        << "caption"
                                                        << "Stranka";
    QTest::newRow("button with Tag 1 is translated") << "Button1"
                                                     << "caption" << english(u"Button1"_s);
    QTest::newRow("bitmap button") << "BitBtn1"
                                   << "caption" << english(u"BitBtn1"_s);
    QTest::newRow("speed button") << "SpeedButton3"
                                  << "caption" << english(u"SpeedButton3"_s);
    QTest::newRow("hint of a speed button that shows hints")
        << "SpeedButton3"
        << "hint" << english(u"SpeedButton3_Hint"_s);
    QTest::newRow("hint of one that does not") << "SpeedButton1"
                                               << "hint"
                                               << "Krepko";
    QTest::newRow("grid column") << "DBGrid1"
                                 << "column 0" << english(u"DBGrid1.Column.NAZIV"_s);
    QTest::newRow("captioned panel line with a marker")
        << "XPanel1"
        << "item 0" << u"!"_s + english(u"XPanel1.Item.0"_s);
    QTest::newRow("captioned panel line") << "XPanel1"
                                          << "item 1" << english(u"XPanel1.Item.1"_s);
    QTest::newRow("radio group item") << "RadioGroup1"
                                      << "item 2" << english(u"RadioGroup1_2"_s);
    QTest::newRow("radio group with an empty caption keeps it") << "RadioGroup2"
                                                                << "caption"
                                                                << "";
    QTest::newRow("its items are translated") << "RadioGroup2"
                                              << "item 0" << english(u"RadioGroup2_0"_s);
    QTest::newRow("panel") << "Panel1"
                           << "caption" << english(u"Panel1"_s);
    QTest::newRow("panel with an empty caption is not looked up") << "Panel2"
                                                                  << "caption"
                                                                  << "";
    QTest::newRow("Tag 100 keeps its caption") << "Label4"
                                               << "caption"
                                               << "Oseba";
    QTest::newRow("tab sheet") << "TabSheet2"
                               << "caption" << english(u"TabSheet2"_s);
    QTest::newRow("group box") << "GroupBox1"
                               << "caption" << english(u"GroupBox1"_s);
    QTest::newRow("label on a frame") << "Header/Label2"
                                      << "caption" << english(u"Header_Label2"_s);
    QTest::newRow("frame's label named like one of the form")
        << "Header/Label1"
        << "caption" << english(u"Header_Label1"_s);
}

void tst_FormTranslation::fixtureWalk() {
    QFETCH(QString, name);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    QList<std::pair<QString, QString>> formEntries;
    // N1, Panel2 and RadioGroup2 are seeded as well, although the walk should not use them. If it
    // looked them up, their captions would change to "N1 (ENG)" and so on; without these rows an
    // unchanged caption would prove nothing.
    for (const QString& entry :
         fixtureFormEntries + QStringList{u"N1"_s, u"Panel2"_s, u"RadioGroup2"_s})
        formEntries.append({entry, english(entry)});
    translations(1, u"WalkForm"_s, formEntries);
    QList<std::pair<QString, QString>> frameEntries;
    for (const QString& entry : fixtureFrameEntries)
        frameEntries.append({entry, english(entry)});
    translations(2, u"Header"_s, frameEntries);
    TWalkForm form;
    // The search is recursive and finds the label on the frame too. That one is skipped and keeps
    // its Tag, because another row expects it to be translated.
    for (QObject* label : form.findChildren<QLabel*>(u"Label1"_s))
        if (label->parent()->objectName() != u"Header"_s)
            SetTag(label, 1);
    SetTag(form.findChild<QObject*>(u"Button1"_s), 1);
    auto* label4 = form.findChild<QLabel*>(u"Label4"_s);
    SetTag(label4, 100);
    // Label4 has a seeded translation, so "Oseba" can survive only if Tag 100 really keeps the
    // walk away from it.
    label4->setText(u"Oseba"_s);
    auto prevod = component();
    QVERIFY(showActive(form));
    // The walk runs when the activation arrives through the event loop, so the Tag is polled. A
    // value of -1 means the form has been walked to its end, and the checks below rely on that.
    QTRY_COMPARE(Tag(&form), -1);
    QVERIFY(messages_.isEmpty());
    QObject* component = &form;
    // "Header/Label1" is split into "Header" and "Label1", and the second part is searched inside
    // the frame. A search from the form could return the form's own Label1 instead.
    if (name.contains(u'/')) {
        QObject* frame = form.findChild<QObject*>(name.section(u'/', 0, 0));
        component = frame->findChild<QObject*>(name.section(u'/', 1));
    } else if (!name.isEmpty()) {
        const auto components = FormComponents(&form);
        const auto found = std::find_if(components.begin(), components.end(), [&](QObject* c) {
            return ComponentModel::Name(c) == name;
        });
        // An unknown name ends the test with that name in the message, before the iterator is
        // dereferenced.
        QVERIFY2(found != components.end(), qPrintable(name));
        component = *found;
    }
    QVERIFY(component);
    QString actual;
    // The number follows a fixed prefix: mid(7) of "column 0" and mid(5) of "item 2" leave "0" and
    // "2". Captions and hints are handled first, so what reaches the last two branches is an item
    // of a captioned panel or, failing that, of a radio group. An index past the end gives an
    // empty string from value(), not a crash.
    if (what == u"caption"_s)
        actual = Caption(component);
    else if (what == u"hint"_s)
        actual = Hint(component);
    else if (what.startsWith(u"column "_s))
        actual = qobject_cast<TDBGrid*>(component)->ColumnTitle(what.mid(7).toInt());
    else if (auto* panel = qobject_cast<TXPanel*>(component))
        actual = panel->Items().value(what.mid(5).toInt());
    else
        actual = qobject_cast<TRadioGroup*>(component)->Items().value(what.mid(5).toInt());
    QCOMPARE(actual, expected);
    // The frame is marked as walked separately from its form.
    QCOMPARE(Tag(form.findChild<QObject*>(u"Header"_s)), -1);
}

void tst_FormTranslation::fixtureEntryNames() {
    TWalkForm form;
    int others = 0;
    QStringList otherNames;
    auto prevod = component();
    // Collects the components the walk hands to the handler. For this form they are the edits, the
    // combo box, the navigator and the page control, none of which has a recorded entry of its
    // own.
    prevod->onPrevod = [&](QObject* component, bool writeMode) {
        QVERIFY(writeMode);
        otherNames << ComponentModel::Name(component);
        ++others;
    };
    prevod->SetWriteMode(true);
    // Together with write mode this records missing entries without opening a prompt, so the test
    // needs no Prompts object and the call runs straight through.
    prevod->SetOnlyCreateTranslations(true);
    prevod->TranslateActiveFormExecute(&form);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'|')));
    // The form's unit is created before the frame's and has the lower id, which is what the
    // ordering by ID_PREVODA shows.
    QCOMPARE(column(u"SELECT FORMNAME FROM PREVOD_FORME ORDER BY ID_PREVODA"_s),
             (QStringList{u"WalkForm"_s, u"Header"_s}));
    const QString names = u"SELECT O.NAME FROM PREVOD_ORG O, PREVOD_FORME F WHERE "
                          "O.ID_PREVODA = F.ID_PREVODA AND F.FORMNAME = '%1' "
                          "ORDER BY O.ID_PREVOD_ORG"_s;
    // The form's entries after the frame are recorded under the form's unit.
    QCOMPARE(column(names.arg(u"WalkForm"_s)), fixtureFormEntries);
    QCOMPARE(column(names.arg(u"Header"_s)), fixtureFrameEntries);
    // The navigator is one component of its own; its buttons are not walked.
    QCOMPARE(otherNames, (QStringList{u"Edit1"_s, u"FloatEdit1"_s, u"DateEdit1"_s, u"ACComboBox1"_s,
                                      u"DBNavigator1"_s, u"PageControl1"_s}));
    QCOMPARE(Tag(&form), -1);
}

void tst_FormTranslation::abortDuringAGridsColumns() {
    // Everything before the grid is translated already.
    QList<std::pair<QString, QString>> entries;
    // The first 13 names run from Title to RadioButton1, so the next entry in the list,
    // DBGrid1.Column.NAZIV, is the first one without a translation and the first to be asked for.
    for (const QString& entry : fixtureFormEntries.first(13))
        entries.append({entry, english(entry)});
    translations(1, u"WalkForm"_s, entries);
    TWalkForm form;
    auto prevod = component();
    prevod->SetWriteMode(true);
    QStringList asked;
    Prompts prompts({[&](TFPrevod& window) {
        asked << window.Components().MOriginal->toPlainText();
        // Shift+Esc aborts the whole walk, whereas Esc alone closes one prompt and lets the walk
        // go on to the next entry.
        press(Qt::Key_Escape, Qt::ShiftModifier);
    }});
    prevod->TranslateActiveFormExecute(&form);
    QCOMPARE(prompts.answered(), 1);
    QCOMPARE(asked, QStringList{u"Naziv"_s});
    // The second column, the rest of the form and the frame were skipped.
    QCOMPARE(column(u"SELECT NAME FROM PREVOD_ORG WHERE NAME LIKE 'DBGrid1%'"_s),
             QStringList{u"DBGrid1.Column.NAZIV"_s});
    // The 13 seeded rows plus the one for NAZIV: its source text is recorded even though its
    // prompt was aborted.
    QCOMPARE(rows(u"PREVOD_ORG"_s), 14);
    QCOMPARE(column(u"SELECT FORMNAME FROM PREVOD_FORME"_s), QStringList{u"WalkForm"_s});
    // An aborted form must not end with Tag -1, or later activations would take it for translated
    // and skip it.
    QCOMPARE(Tag(&form), 0);
    QVERIFY(messages_.isEmpty());
    // The next activation walks the form (write mode suspended) and marks it translated.
    QVERIFY(showActive(form));
    QTRY_COMPARE(Tag(&form), -1);
    QCOMPARE(rows(u"PREVOD_ORG"_s), 14);
}

void tst_FormTranslation::walk_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("title of a form with Tag 0") << ""
                                                << "Customers";
    QTest::newRow("label") << "Label1"
                           << "Name";
    QTest::newRow("label with Tag 1 keeps its caption") << "Label2"
                                                        << "Priimek";
    QTest::newRow("button with Tag 1 is translated") << "Button1"
                                                     << "Close";
    QTest::newRow("Tag 100 is left alone") << "Label3"
                                           << "Sto";
    QTest::newRow("check box") << "CheckBox1"
                               << "Active";
    QTest::newRow("keyboard-navigating check box") << "XCheckBox1"
                                                   << "Paid";
    QTest::newRow("radio button") << "RadioButton1"
                                  << "Male";
    QTest::newRow("radio button with Tag -1 keeps its caption") << "RadioButton2"
                                                                << "Ženska";
    QTest::newRow("group box with Tag 1 is translated") << "GroupBox1"
                                                        << "Customer's address";
    QTest::newRow("label inside a group box") << "Label4"
                                              << "Street";
    QTest::newRow("speed button") << "SpeedButton3"
                                  << "Find";
    QTest::newRow("component without a name") << "<unnamed>"
                                              << "Brez imena";
    QTest::newRow("edit is no caption") << "Edit1"
                                        << "vpis";
}

void tst_FormTranslation::walk() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Controls that should keep their text are seeded too: Label2, Label3, RadioButton2 and Edit1.
    // An unchanged caption is therefore the effect of the Tag or the kind of control and not of a
    // missing translation.
    translations(1, u"Form1"_s,
                 {{u"Title"_s, u"Customers"_s},
                  {u"Label1"_s, u"Name"_s},
                  {u"Label2"_s, u"Surname"_s},
                  {u"Button1"_s, u"Close"_s},
                  {u"Label3"_s, u"Hundred"_s},
                  {u"XPanel1.Item.0"_s, u"Save"_s},
                  {u"XPanel1.Item.1"_s, u"Delete"_s},
                  {u"CheckBox1"_s, u"Active"_s},
                  {u"XCheckBox1"_s, u"Paid"_s},
                  {u"RadioButton1"_s, u"Male"_s},
                  {u"RadioButton2"_s, u"Female"_s},
                  {u"GroupBox1"_s, u"Customer's address"_s},
                  {u"Label4"_s, u"Street"_s},
                  {u"SpeedButton3"_s, u"Find"_s},
                  {u"Edit1"_s, u"typed"_s}});
    WalkForm window;
    auto prevod = component();
    // Calls the activation handler directly. The form is never shown, and the walk is finished
    // when the call returns, so nothing has to be polled.
    prevod->ActiveFormChange(&window.form);
    QVERIFY(messages_.isEmpty());
    QCOMPARE(Tag(&window.form), -1);
    QVERIFY(window.form.isEnabled());
    // The empty name selects the form and "<unnamed>" the label that findChild could not find by
    // name.
    QObject* control = name.isEmpty()        ? static_cast<QObject*>(&window.form)
                       : name == "<unnamed>" ? window.unnamed
                                             : window.form.findChild<QObject*>(name);
    QVERIFY(control);
    QCOMPARE(Caption(control), expected);
    // The panel's lines keep their marker, and its buttons show them.
    QCOMPARE(window.xpanel1->Items(), (QStringList{u"!Save"_s, u"Delete"_s}));
    const auto buttons = window.xpanel1->findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons[1]->text(), u"Delete"_s);
}

void tst_FormTranslation::recordedEntryNames() {
    WalkForm window;
    auto prevod = component();
    prevod->SetWriteMode(true);
    prevod->SetOnlyCreateTranslations(true);
    prevod->TranslateActiveFormExecute(&window.form);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'|')));
    QCOMPARE(column(u"SELECT FORMNAME FROM PREVOD_FORME"_s), QStringList{u"Form1"_s});
    // Missing from the list are Label2 (Tag 1), Label3 (Tag 100), RadioButton2 (Tag -1), the
    // unnamed label and the edit. Button1 and GroupBox1 are recorded despite their Tag 1. The ids
    // rise in the order of recording, so sorting by them gives the order of the walk.
    QCOMPARE(column(u"SELECT NAME FROM PREVOD_ORG ORDER BY ID_PREVOD_ORG"_s),
             (QStringList{u"Title"_s, u"Label1"_s, u"Button1"_s, u"XPanel1.Item.0"_s,
                          u"XPanel1.Item.1"_s, u"CheckBox1"_s, u"XCheckBox1"_s, u"RadioButton1"_s,
                          u"GroupBox1"_s, u"Label4"_s, u"SpeedButton3"_s}));
    // The marker stays out of the recorded text.
    QCOMPARE(column(u"SELECT ORGTEXT FROM PREVOD_ORG WHERE NAME = 'XPanel1.Item.0'"_s),
             QStringList{u"Shrani"_s});
    // A single distinct value shows that none of the new entries counts as translated yet.
    QCOMPARE(column(u"SELECT DISTINCT TRANSLATED FROM PREVOD_DATA"_s), QStringList{u"N"_s});
    QCOMPARE(Tag(&window.form), -1);
}

void tst_FormTranslation::colours_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("parentColor");
    QTest::addColumn<bool>("parentFont");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("fontColor");
    // Every control starts with a colour (white) and a font colour (blue) of its own, except
    // the data-entry controls and speed buttons, which follow their parent's font.
    const int white = 0xFFFFFF, blue = 0xFF0000, silver = 12632256, black = 0;
    // With Tag 0 or 2 these kinds give up their own colours and follow the form, so they end up
    // silver with black text. Tag -1 leaves them exactly as they were built, white with blue text.
    for (const char* kind : {"label", "check box", "radio button", "group box", "TXCheckBox",
                             "panel", "radio group"}) {
        QTest::addRow("%s, Tag 0", kind) << kind << 0 << true << true << silver << black;
        QTest::addRow("%s, Tag 2", kind) << kind << 2 << true << true << silver << black;
        QTest::addRow("%s, Tag -1", kind) << kind << -1 << false << false << white << blue;
    }
    // A captioned panel gets colours of its own instead of following the form. Tag 0 inverts the
    // scheme to silver on black, Tag 2 uses it the normal way round, and Tag -1 changes nothing.
    QTest::newRow("captioned panel, Tag 0") << "TXPanel" << 0 << false << false << black << silver;
    QTest::newRow("captioned panel, Tag 2") << "TXPanel" << 2 << false << false << silver << black;
    QTest::newRow("captioned panel, Tag -1") << "TXPanel" << -1 << false << false << white << blue;
    // Data-entry controls keep their white background for any of these Tags. With Tag 0 or 2 their
    // font turns silver and stops following the parent; with Tag -1 it still follows, and the
    // black comes from the form.
    for (const char* kind : {"edit", "combo box", "TACComboBox", "TFloatEdit", "TDateEdit"}) {
        QTest::addRow("%s, Tag 0", kind) << kind << 0 << false << false << white << silver;
        QTest::addRow("%s, Tag 2", kind) << kind << 2 << false << false << white << silver;
        QTest::addRow("%s, Tag -1", kind) << kind << -1 << false << true << white << black;
    }
    // Here the edit has been given a blue font first. Tag 0 would turn a following font silver,
    // but a font of its own is respected.
    QTest::newRow("data entry with a font of its own")
        << "edit with its own font" << 0 << false << false << white << blue;
    QTest::newRow("page control takes its parent's font")
        << "page control" << 0 << false << true << white << black;
    QTest::newRow("speed button follows its parent anew")
        << "speed button" << 0 << false << true << white << black;
    QTest::newRow("button is left alone") << "button" << 0 << false << false << white << blue;
    QTest::newRow("bitmap button is left alone")
        << "bitmap button" << 0 << false << false << white << blue;
}

void tst_FormTranslation::colours() {
    QFETCH(QString, kind);
    QFETCH(int, tag);
    QFETCH(bool, parentColor);
    QFETCH(bool, parentFont);
    QFETCH(int, color);
    QFETCH(int, fontColor);
    QDialog form;
    form.setObjectName(u"Form1"_s);
    // Maps the kind named in a test row to a function creating that control. The form owns the
    // control, so the plain pointers need no delete, and at() throws for a kind that is not
    // listed.
    const std::map<QString, std::function<QWidget*()>> makers{
        {u"label"_s, [&] { return new QLabel(u"Ime"_s, &form); }},
        {u"check box"_s, [&] { return new QCheckBox(u"Ime"_s, &form); }},
        {u"radio button"_s, [&] { return new QRadioButton(u"Ime"_s, &form); }},
        {u"group box"_s, [&] { return new QGroupBox(u"Ime"_s, &form); }},
        {u"TXCheckBox"_s, [&] { return new TXCheckBox(&form); }},
        {u"TXPanel"_s, [&] { return new TXPanel(&form); }},
        {u"edit"_s, [&] { return new QLineEdit(&form); }},
        {u"edit with its own font"_s, [&] { return new QLineEdit(&form); }},
        {u"combo box"_s, [&] { return new QComboBox(&form); }},
        {u"TACComboBox"_s, [&] { return new TACComboBox(&form); }},
        {u"TFloatEdit"_s, [&] { return new TFloatEdit(&form); }},
        {u"TDateEdit"_s, [&] { return new TDateEdit(&form); }},
        {u"page control"_s, [&] { return new QTabWidget(&form); }},
        {u"speed button"_s, [&] { return new QToolButton(&form); }},
        {u"button"_s, [&] { return new QPushButton(&form); }},
        {u"bitmap button"_s, [&] { return new TBitBtn(&form); }},
        {u"panel"_s, [&] { return new TPanel(&form); }},
        {u"radio group"_s, [&] { return new TRadioGroup(&form); }},
    };
    QWidget* control = makers.at(kind)();
    control->setObjectName(u"Control1"_s);
    SetTag(control, tag);
    SetColor(control, 0xFFFFFF);
    const QStringList followingParentFont{u"edit"_s,        u"combo box"_s, u"TACComboBox"_s,
                                          u"TFloatEdit"_s,  u"TDateEdit"_s, u"speed button"_s,
                                          u"page control"_s};
    // Kinds outside the list get a blue font and thereby stop following the parent's font. The
    // listed ones must still follow it when the walk starts, since their expected result depends
    // on that. "edit with its own font" creates the same control as "edit" and differs only by
    // this line.
    if (!followingParentFont.contains(kind))
        SetFontColor(control, 0xFF0000);
    FormLoaded(&form);
    auto prevod = component();
    prevod->SetUseColors(true);
    // InitTranslationData comes after SetUseColors, and translation is switched on again
    // afterwards, so the walk does not depend on what the call leaves in that setting.
    prevod->InitTranslationData();
    prevod->SetTranslation(true);
    prevod->ActiveFormChange(&form);
    QVERIFY(messages_.isEmpty());
    // The defaults: a silver form with black text in Arial 10.
    QCOMPARE(Color(&form), 12632256);
    QCOMPARE(FontColor(&form), 0);
    QCOMPARE(Font(&form).family(), u"Arial"_s);
    QCOMPARE(Font(&form).pointSize(), 10);
    // The flags are checked next to the effective colours because a colour alone cannot tell
    // whether the control follows the form or holds an equal value of its own.
    QCOMPARE(ParentColor(control), parentColor);
    QCOMPARE(ParentFont(control), parentFont);
    QCOMPARE(Color(control), color);
    QCOMPARE(FontColor(control), fontColor);
}

void tst_FormTranslation::formColours_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("fontColor");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("title");
    // The blue component sits in the highest byte, so 0xFF0000 is blue and not red. Silver is
    // 0xC0C0C0 written in decimal and reads the same in either order.
    const int white = 0xFFFFFF, blue = 0xFF0000, silver = 12632256, black = 0;
    QTest::newRow("Tag 0") << 0 << silver << black << "Arial"
                           << "Customers";
    QTest::newRow("Tag 2: inverted, the title not looked up") << 2 << black << silver << "Arial"
                                                              << "Stranke";
    // At Tag 100 the form keeps its colours, its font and its title, yet the label on it is
    // translated and the form still ends with Tag -1.
    QTest::newRow("Tag 100: no form colours, still walked") << 100 << white << blue << "DejaVu Sans"
                                                            << "Stranke";
}

void tst_FormTranslation::formColours() {
    QFETCH(int, tag);
    QFETCH(int, color);
    QFETCH(int, fontColor);
    QFETCH(QString, family);
    QFETCH(QString, title);
    // Both entries exist for each row, so a title that stays "Stranke" was left alone because of
    // the Tag.
    translations(1, u"Form1"_s, {{u"Title"_s, u"Customers"_s}, {u"Label1"_s, u"Name"_s}});
    QDialog form;
    form.setObjectName(u"Form1"_s);
    form.setWindowTitle(u"Stranke"_s);
    SetColor(&form, 0xFFFFFF);
    SetFontColor(&form, 0xFF0000);
    // Changes just the family of the form's present font, so a walk that sets Arial can be told
    // from one that leaves the font as it was.
    QFont font = Font(&form);
    font.setFamily(u"DejaVu Sans"_s);
    SetFont(&form, font);
    SetTag(&form, tag);
    auto* label = new QLabel(u"Ime"_s, &form);
    label->setObjectName(u"Label1"_s);
    auto prevod = component();
    prevod->SetUseColors(true);
    prevod->InitTranslationData();
    prevod->SetLanguage(u"ENG"_s);
    prevod->SetTranslation(true);
    prevod->ActiveFormChange(&form);
    QCOMPARE(Color(&form), color);
    QCOMPARE(FontColor(&form), fontColor);
    QCOMPARE(Font(&form).family(), family);
    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(label->text(), u"Name"_s);
    QCOMPARE(Tag(&form), -1);
    QVERIFY(messages_.isEmpty());
}

void tst_FormTranslation::highlightIsUndoneExactly_data() {
    QTest::addColumn<bool>("ownColor");
    QTest::addColumn<bool>("ownFont");
    QTest::newRow("following its parent") << false << false;
    QTest::newRow("colours of its own") << true << true;
    QTest::newRow("own colour, parent's font") << true << false;
    QTest::newRow("parent's colour, own font") << false << true;
}

void tst_FormTranslation::highlightIsUndoneExactly() {
    QFETCH(bool, ownColor);
    QFETCH(bool, ownFont);
    // A known unit without entries, so both captions lead to a prompt. The form has no title, and
    // an empty text is not asked for, which leaves exactly two prompts.
    translations(1, u"Form1"_s, {});
    QDialog form;
    form.setObjectName(u"Form1"_s);
    SetColor(&form, 0x00FF00);
    auto* label = new QLabel(u"Ime"_s, &form);
    label->setObjectName(u"Label1"_s);
    auto* button = new QPushButton(u"Zapri"_s, &form);
    button->setObjectName(u"Button1"_s);
    for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(button)}) {
        if (ownColor)
            SetColor(control, 0x123456);
        if (ownFont)
            SetFontColor(control, 0x654321);
    }
    struct Seen {
        TColor color, fontColor;
    };
    std::map<QString, Seen> seen;
    auto prevod = component();
    prevod->SetWriteMode(true);
    auto look = [](QWidget* control) { return Seen{Color(control), FontColor(control)}; };
    // Taken before the walk: a control that follows its parent has no fixed colours to compare
    // with, so the test remembers the effective ones.
    const Seen labelBefore = look(label), buttonBefore = look(button);
    // The colours are read while the prompt is open, before the key that closes it, because the
    // highlight lasts no longer than the prompt.
    Prompts prompts({[&](TFPrevod&) {
                         seen[u"label"_s] = look(label);
                         press(Qt::Key_Escape);
                     },
                     [&](TFPrevod&) {
                         seen[u"button"_s] = look(button);
                         press(Qt::Key_Escape);
                     }});
    prevod->TranslateActiveFormExecute(&form);
    QCOMPARE(prompts.answered(), 2);
    // The highlight depends on the kind: a label turns red behind black text, while a button keeps
    // its background and gets red text.
    QCOMPARE(seen[u"label"_s].color, clRed);
    QCOMPARE(seen[u"label"_s].fontColor, clBlack);
    QCOMPARE(seen[u"button"_s].color, buttonBefore.color);
    QCOMPARE(seen[u"button"_s].fontColor, clRed);
    for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(button)}) {
        const Seen before = control == label ? labelBefore : buttonBefore;
        // Restoring equal colours is not enough. A control that followed its parent must do so
        // again, and one with its own colour must still own it, so the flags are compared with the
        // way the row set the control up.
        QCOMPARE(ParentColor(control), !ownColor);
        QCOMPARE(ParentFont(control), !ownFont);
        QCOMPARE(Color(control), before.color);
        QCOMPARE(FontColor(control), before.fontColor);
    }
    // A control that follows its parent still follows it after the highlight.
    SetColor(&form, 0x0000AA);
    if (!ownColor)
        QCOMPARE(Color(label), 0x0000AA);
}

void tst_FormTranslation::shortcutsFireWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("activations");
    // The memo and the grid handle keys themselves, so they show whether the shortcuts win over
    // the focused control. Ten activations show whether repeated setup on the same form does any
    // harm.
    QTest::newRow("memo, first activation") << "memo" << 1;
    QTest::newRow("grid, first activation") << "grid" << 1;
    QTest::newRow("memo, tenth activation") << "memo" << 10;
    QTest::newRow("grid, tenth activation") << "grid" << 10;
}

void tst_FormTranslation::shortcutsFireWhereverTheFocusIs() {
    QFETCH(QString, focus);
    QFETCH(int, activations);
    QDialog form;
    form.setObjectName(u"Form1"_s);
    auto* memo = new TMemo(&form);
    memo->setObjectName(u"Memo1"_s);
    auto* grid = new TDBGrid(&form);
    grid->setObjectName(u"DBGrid1"_s);
    grid->move(0, 120);
    QDialog other;
    other.setObjectName(u"Other"_s);
    auto prevod = component();
    prevod->SetWriteMode(true);
    // Each activation in write mode reaches the form's shortcuts.
    for (int i = 0; i < activations; ++i) {
        // The second form takes the activation away, because showing a window that is already
        // active would not count as a new activation.
        QVERIFY(showActive(other));
        QVERIFY(showActive(form));
        QTRY_COMPARE(prevod->CurrentForm(), &form);
    }
    QWidget* target = focus == u"memo"_s ? static_cast<QWidget*>(memo) : grid;
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // Ctrl+Shift+Alt+T walks the form again: its Tag goes from -1 to 0 and back.
    int walks = 0;
    // Called when a form is walked, which makes it a direct count of the walks that the shortcut
    // starts.
    prevod->onFormPrevod = [&](const QString& name, bool writeMode) {
        QCOMPARE(name, u"Form1"_s);
        QVERIFY(writeMode);
        ++walks;
    };
    // Keeps the walk from opening prompts, so that keyClick returns when the walk is over.
    prevod->SetOnlyCreateTranslations(true);
    QTest::keyClick(target, Qt::Key_T, writeModeKeys);
    // Exactly one walk, after ten activations as well. Qt treats two shortcuts with the same keys
    // as ambiguous, so duplicates piled up by earlier activations would spoil this count.
    QCOMPARE(walks, 1);
    QCOMPARE(memo->toPlainText(), QString());
    // Ctrl+Shift+Alt+N opens the settings dialog.
    {
        // The helper has to be waiting before the key is pressed, since keyClick does not return
        // until the dialog is closed. The braces end its life before the next shortcut is tried.
        NextModalWindow<TFPrevod> settings([](TFPrevod&) { press(Qt::Key_Escape); });
        QTest::keyClick(target, Qt::Key_N, writeModeKeys);
    }
    // Ctrl+Shift+Alt+M lists the form's unit; Ctrl+Shift+Alt+K the constants', which write mode
    // creates.
    const auto listedBy = [&](Qt::Key key) {
        QString listed = u"(not shown)"_s;
        NextModalWindow<TFPrevod> list([&](TFPrevod& manager) {
            // The unit is read while the manager is open, and Esc then lets the outer keyClick
            // return. If no manager appears, the start value "(not shown)" remains and turns up in
            // the failure text.
            listed = manager.FormId;
            press(Qt::Key_Escape);
        });
        QTest::keyClick(target, key, writeModeKeys);
        return listed;
    };
    // Read before either list is opened, so both are compared with the unit of the form that was
    // just walked.
    const QString formUnit = prevod->GetFormId();
    QCOMPARE(listedBy(Qt::Key_M), formUnit);
    const QString constantsUnit = listedBy(Qt::Key_K);
    QVERIFY2(constantsUnit != formUnit && !constantsUnit.isEmpty(), qPrintable(constantsUnit));
    // Ctrl+Shift+Alt+C ends translation and write mode.
    QTest::keyClick(target, Qt::Key_C, writeModeKeys);
    QVERIFY(!prevod->Translation());
    QVERIFY(!prevod->WriteMode());
    QCOMPARE(memo->toPlainText(), QString());
    QVERIFY(messages_.isEmpty());
}

void tst_FormTranslation::writeModeActivationRecordsNothingExplicitWalkPrompts() {
    // Label1 alone has a translation. The title and Label2 stay open, and they are the two prompts
    // the explicit walk is expected to show.
    translations(1, u"Form1"_s, {{u"Label1"_s, u"Name"_s}});
    QDialog form;
    form.setObjectName(u"Form1"_s);
    form.setWindowTitle(u"Stranke"_s);
    auto* label1 = new QLabel(u"Ime"_s, &form);
    label1->setObjectName(u"Label1"_s);
    auto* label2 = new QLabel(u"Priimek"_s, &form);
    label2->setObjectName(u"Label2"_s);
    auto prevod = component();
    prevod->SetWriteMode(true);
    QVERIFY(showActive(form));
    QTRY_COMPARE(label1->text(), u"Name"_s);
    // Even in write mode an activation applies what is known and neither asks nor records: the row
    // counts below stay at the one seeded entry. Write mode itself stays switched on for the
    // explicit walk that follows.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Tag(&form), -1);
    QCOMPARE(rows(u"PREVOD_ORG"_s), 1);
    QCOMPARE(rows(u"PREVOD_DATA"_s), 1);
    QVERIFY(prevod->WriteMode());
    // The explicit walk asks for the title and Label2; the label is red while asked.
    QStringList asked;
    TColor labelColor = 0;
    // Esc leaves the title recorded but untranslated; F9 in the second prompt stores the typed
    // text and puts it on the label at once.
    Prompts prompts({[&](TFPrevod& window) {
                         asked << window.Components().MOriginal->toPlainText();
                         press(Qt::Key_Escape);
                     },
                     [&](TFPrevod& window) {
                         asked << window.Components().MOriginal->toPlainText();
                         labelColor = Color(label2);
                         window.Components().MTranslation->setPlainText(u"Surname"_s);
                         press(Qt::Key_F9);
                     }});
    // The call blocks through both prompts, so the walk is complete when the next line runs.
    QTest::keyClick(label1, Qt::Key_T, writeModeKeys);
    QCOMPARE(asked, (QStringList{u"Stranke"_s, u"Priimek"_s}));
    QCOMPARE(labelColor, clRed);
    QVERIFY(ParentColor(label2));
    QCOMPARE(label2->text(), u"Surname"_s);
    QCOMPARE(column(u"SELECT NAME FROM PREVOD_DATA WHERE TRANSLATED = 'N'"_s),
             QStringList{u"Title"_s});
    QCOMPARE(Tag(&form), -1);
    QVERIFY(messages_.isEmpty());
}

void tst_FormTranslation::abortInThePromptWalksTheFormAgain() {
    translations(1, u"Form1"_s, {});
    QDialog form;
    form.setObjectName(u"Form1"_s);
    form.setWindowTitle(u"Stranke"_s);
    // A value that is neither 0 nor -1, so the 0 expected after the abort was set by the walk and
    // is no leftover.
    SetTag(&form, 5);
    QStringList names{u"Label1"_s, u"Label2"_s, u"Label3"_s};
    for (const QString& name : names) {
        auto* label = new QLabel(name + u" text"_s, &form);
        label->setObjectName(name);
    }
    auto prevod = component();
    prevod->SetWriteMode(true);
    // The first step passes over the title and the second aborts at Label1, so Label2 and Label3
    // are never reached. Label1 is recorded nevertheless, which makes two rows in all.
    Prompts prompts({[](TFPrevod&) { press(Qt::Key_Escape); },
                     [](TFPrevod&) { press(Qt::Key_Escape, Qt::ShiftModifier); }});
    prevod->TranslateActiveFormExecute(&form);
    QCOMPARE(prompts.answered(), 2);
    QVERIFY(prevod->AbortRequested());
    QCOMPARE(column(u"SELECT NAME FROM PREVOD_ORG ORDER BY ID_PREVOD_ORG"_s),
             (QStringList{u"Title"_s, u"Label1"_s}));
    QCOMPARE(Tag(&form), 0);
    // The next activation walks it (write mode suspended) and marks it translated.
    prevod->ActiveFormChange(&form);
    // The abort of the earlier walk does not carry over: this walk reaches its end although the
    // abort was still reported as requested before it.
    QCOMPARE(Tag(&form), -1);
    QCOMPARE(rows(u"PREVOD_ORG"_s), 2);
}

void tst_FormTranslation::explicitWalkWritesIntoTheWalkedFormsSection() {
    translations(1, u"FormA"_s, {{u"Button1"_s, u"Close A"_s}});
    translations(2, u"FormB"_s, {{u"Button1"_s, u"Close B"_s}});
    // An explicit walk does not create this folder, as explicitWalkWithoutLngFolder shows, so the
    // test provides it for the local copy.
    QDir(database_->folder()).mkdir(u"LNG"_s);
    QDialog formA, formB;
    formA.setObjectName(u"FormA"_s);
    formB.setObjectName(u"FormB"_s);
    auto* buttonA = new QPushButton(u"Zapri"_s, &formA);
    buttonA->setObjectName(u"Button1"_s);
    auto* buttonB = new QPushButton(u"Zapri"_s, &formB);
    buttonB->setObjectName(u"Button1"_s);
    auto prevod = component();
    prevod->ActiveFormChange(&formA);
    // FormB is walked last and leaves its section as the most recent one. The explicit walk of
    // FormA then has to choose FormA's section itself. Both forms have a Button1, so writing to
    // the wrong section would replace "Close B" by "Close A", and the reads from the copy below
    // would show it.
    prevod->ActiveFormChange(&formB);
    // FormA has Tag -1 and sets no section when it is active again.
    prevod->ActiveFormChange(&formA);
    prevod->TranslateActiveFormExecute(&formA);
    QCOMPARE(buttonA->text(), u"Close A"_s);
    // The file name is built from the program name and the language, here SORVI and ENG.
    ProfileFile copy(database_->folder() + u"/LNG/SORVI_ENG.lng"_s);
    QVERIFY(copy.Load());
    QCOMPARE(copy.ReadString(u"FormA", u"Button1", QString()), u"Close A"_s);
    QCOMPARE(copy.ReadString(u"FormB", u"Button1", QString()), u"Close B"_s);
    // A new FormB served from the copy shows its own text.
    QDialog again;
    // The same name but a new object with Tag 0, so it is walked again and looks up its section by
    // name.
    again.setObjectName(u"FormB"_s);
    auto* button = new QPushButton(u"Zapri"_s, &again);
    button->setObjectName(u"Button1"_s);
    prevod->ActiveFormChange(&again);
    QCOMPARE(button->text(), u"Close B"_s);
}

void tst_FormTranslation::failingInsertShowsTheWalksMessage() {
    // The two entries take the ids 101 and 102. Label9 has no control on the form; it is there to
    // occupy 102.
    translations(1, u"Form1"_s, {{u"Label1"_s, u"Name"_s}, {u"Label9"_s, u"Nine"_s}});
    // The counter of PREVOD_DATA is behind: the next id is taken.
    run(*session_, u"INSERT INTO S_KLJUCI (IDKLJUC, STEVEC) VALUES ('Prevod_data', 101)"_s);
    session_->Commit();
    QDialog form;
    form.setObjectName(u"Form1"_s);
    SetTag(&form, 7);
    auto* label1 = new QLabel(u"Ime"_s, &form);
    label1->setObjectName(u"Label1"_s);
    auto* label2 = new QLabel(u"Priimek"_s, &form);
    label2->setObjectName(u"Label2"_s);
    auto* label3 = new QLabel(u"Naslov"_s, &form);
    label3->setObjectName(u"Label3"_s);
    auto prevod = component();
    prevod->SetWriteMode(true);
    // Label1 is translated from its seeded row, then the insert for Label2 fails on the taken id
    // and the walk stops. Label3 is not reached and keeps "Naslov". The one message shows that the
    // failure is reported once and not again for the controls that follow.
    prevod->TranslateActiveFormExecute(&form);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith(u"Error translating application.\r\r"_s),
             qPrintable(messages_[0]));
    // The fixed beginning is 32 characters long, 30 of text and two carriage returns, so a longer
    // message proves that a cause follows it.
    QVERIFY(messages_[0].size() > 32);
    // The failure must leave nothing half done: the form is usable again, its Tag is 0 so that it
    // can be walked later, and the component is neither busy nor reading the local file.
    QVERIFY(form.isEnabled());
    QCOMPARE(Tag(&form), 0);
    QCOMPARE(label1->text(), u"Name"_s);
    QCOMPARE(label3->text(), u"Naslov"_s);
    QVERIFY(!prevod->Busy());
    QVERIFY(!prevod->LocalFile());
}

void tst_FormTranslation::namesTheCopyCannotHold_data() {
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("labelName");
    QTest::newRow("apostrophes") << "Form'1"
                                 << "Label'1";
    QTest::newRow("closing bracket") << "Form]1"
                                     << "Label]1";
    QTest::newRow("equals sign") << "Form=1"
                                 << "Label=1";
}

void tst_FormTranslation::namesTheCopyCannotHold() {
    QFETCH(QString, formName);
    QFETCH(QString, labelName);
    translations(1, formName, {{labelName, u"Odd"_s}, {u"Label2"_s, u"Plain"_s}});
    // The second form has a Label2 as well. If an odd form name led to the wrong section of the
    // copy, one of the two forms would show the other's text.
    translations(2, u"Other"_s, {{u"Label2"_s, u"Other's"_s}});
    // The second round uses new forms and a new component, but finds the copy that the first round
    // left on disk. The texts must be right both without a copy and with one.
    for (int time = 0; time < 2; ++time) {
        QDialog form;
        form.setObjectName(formName);
        auto* odd = new QLabel(u"Čudno"_s, &form);
        odd->setObjectName(labelName);
        auto* plain = new QLabel(u"Navadno"_s, &form);
        plain->setObjectName(u"Label2"_s);
        QDialog other;
        other.setObjectName(u"Other"_s);
        auto* otherLabel = new QLabel(u"Drugo"_s, &other);
        otherLabel->setObjectName(u"Label2"_s);
        auto prevod = component();
        prevod->ActiveFormChange(&form);
        prevod->ActiveFormChange(&other);
        QCOMPARE(odd->text(), u"Odd"_s);
        QCOMPARE(plain->text(), u"Plain"_s);
        QCOMPARE(otherLabel->text(), u"Other's"_s);
    }
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'|')));
    ProfileFile copy(database_->folder() + u"/LNG/SORVI_ENG.lng"_s);
    QVERIFY(copy.Load());
    QCOMPARE(copy.ReadString(u"Other", u"Label2", QString()), u"Other's"_s);
}

void tst_FormTranslation::explicitWalkWithoutLngFolder() {
    translations(1, u"Form1"_s, {{u"Label1"_s, u"Name"_s}});
    QDialog form;
    form.setObjectName(u"Form1"_s);
    auto* label = new QLabel(u"Ime"_s, &form);
    label->setObjectName(u"Label1"_s);
    auto prevod = component();
    // Has to be announced before the walk. QTest also fails the test if the warning does not come,
    // so this line checks that the unsaved copy is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"SORVI_ENG\\.lng.*not saved"_s));
    prevod->TranslateActiveFormExecute(&form);
    QCOMPARE(label->text(), u"Name"_s);
    QVERIFY(messages_.isEmpty());
    // An explicit walk translates the form without the folder and does not create it.
    QVERIFY(!QDir(database_->folder() + u"/LNG"_s).exists());
    QVERIFY(!prevod->LocalFile());
}

void tst_FormTranslation::activation_data() {
    QTest::addColumn<QString>("formName");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("walked");
    QTest::newRow("untranslated form") << "Form2" << 0 << true;
    QTest::newRow("form with another Tag below 100") << "Form2" << 42 << true;
    QTest::newRow("translated form") << "Form2" << -1 << false;
    // Neither name is walked, although they differ in letter case and the second is longer, so the
    // exclusion covers more than one exact name.
    QTest::newRow("the manager's form") << "FPrevod" << 0 << false;
    QTest::newRow("a form named like the manager's") << "fprevodList" << 0 << false;
}

void tst_FormTranslation::activation() {
    QFETCH(QString, formName);
    QFETCH(int, tag);
    QFETCH(bool, walked);
    // Seeded for the forms that are not walked too, so a caption that stays "Ime" means the walk
    // did not take place.
    translations(1, formName, {{u"Label1"_s, u"Name"_s}});
    QDialog form;
    form.setObjectName(formName);
    SetTag(&form, tag);
    auto* label = new QLabel(u"Ime"_s, &form);
    label->setObjectName(u"Label1"_s);
    auto prevod = component();
    prevod->ActiveFormChange(&form);
    QCOMPARE(label->text(), walked ? u"Name"_s : u"Ime"_s);
    // A skipped form keeps the Tag it had, 0 or -1; a walked one ends at -1 whether it began at 0
    // or 42.
    QCOMPARE(Tag(&form), walked ? -1 : tag);
    QFile log(database_->folder() + u"/PrevodForme.Log"_s);
    QCOMPARE(log.exists(), walked);
    if (walked) {
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log holds exactly one line of the shape Form2=12:34:56:789, hours to milliseconds,
        // with either line ending. The form name is fixed in the pattern because both walked rows
        // use Form2.
        QVERIFY(QRegularExpression(u"^Form2=\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d\r?\n$"_s)
                    .match(QString::fromUtf8(log.readAll()))
                    .hasMatch());
        QCOMPARE(prevod->CurrentForm(), &form);
    }
    QVERIFY(!prevod->LocalFile());
    QVERIFY(!prevod->Busy());
    QVERIFY(messages_.isEmpty());
}

void tst_FormTranslation::translationSwitchHooksTheScreen() {
    translations(1, u"Form1"_s, {{u"Label1"_s, u"Name"_s}});
    translations(2, u"Form2"_s, {{u"Label1"_s, u"Surname"_s}});
    // The label belongs to the form and is deleted with it, so the returned pointer is all a
    // caller has to keep.
    auto makeForm = [](const QString& name) {
        auto form = std::make_unique<QDialog>();
        form->setObjectName(name);
        auto* label = new QLabel(u"Ime"_s, form.get());
        label->setObjectName(u"Label1"_s);
        return form;
    };
    auto label = [](const std::unique_ptr<QDialog>& form) {
        return form->findChild<QLabel*>(u"Label1"_s)->text();
    };
    auto prevod = component();
    QVERIFY(Screen().HasOnActiveFormChange());
    const auto form1 = makeForm(u"Form1"_s);
    // Here the walk is started by the window system through the screen's handler. The test never
    // calls ActiveFormChange itself, so results are polled.
    QVERIFY(showActive(*form1));
    QTRY_COMPARE(label(form1), u"Name"_s);
    QCOMPARE(Tag(form1.get()), -1);
    const auto form2 = makeForm(u"Form2"_s);
    QVERIFY(showActive(*form2));
    QTRY_COMPARE(label(form2), u"Surname"_s);
    QCOMPARE(prevod->CurrentForm(), form2.get());
    // Back on the translated form: nothing is walked, it becomes the current form.
    QVERIFY(showActive(*form1));
    QTRY_COMPARE(prevod->CurrentForm(), form1.get());
    // Switched off, the screen has no handler; a new form stays as it is.
    prevod->SetTranslation(false);
    QVERIFY(!Screen().HasOnActiveFormChange());
    // Named like the first form, which has a seeded translation: had the handler still been in
    // place, the label would read "Name".
    const auto form3 = makeForm(u"Form1"_s);
    QVERIFY(showActive(*form3));
    // Gives an activation that is still queued the chance to arrive, so the unchanged text is not
    // just a matter of reading too early.
    QCoreApplication::processEvents();
    QCOMPARE(label(form3), u"Ime"_s);
    // Switched on again and destroyed: no handler either.
    prevod->SetTranslation(true);
    QVERIFY(Screen().HasOnActiveFormChange());
    // The screen outlives the component. A handler left behind would call into a deleted object at
    // the next activation, so the destructor has to remove it.
    prevod.reset();
    QVERIFY(!Screen().HasOnActiveFormChange());
    QVERIFY(messages_.isEmpty());
}

QTEST_MAIN(tst_FormTranslation)
#include "tst_formtranslation.moc"
