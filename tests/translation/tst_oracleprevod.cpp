/*
 * Drives TOraclePrevod through its settings, lookups, prompts and constant runs, and checks the
 * outcome in the tables, the local copy and the collected messages. The inherited fixture supplies
 * the session and the messages, and init() adds unit 1 (TForm2), a unit counter and three
 * languages. A lookup takes an entry name and a source text; the answer can come from the LNG
 * file, from PREVOD_DATA or, in write mode, from the prompt, with the source text as fallback.
 * Tests that use the copy set the language before SetIniFile(), since it is part of the file name,
 * and call FreeIniFile() before they read the file. Prompts are modal, so their handler is set up
 * before the call that opens them.
 */
#include "ACComboBox.h"
#include "Memo.h"
#include "ComponentFixture.h"
#include "ModalWindow.h"
#include "OraclePrevod.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "ReadOnlyFolder.h"
#include "SharedProfiles.h"
#include "TestDatabase.h"
#include "TranslationTables.h"
#include "UserInteraction.h"
#include "uPrevodi.h"
#include "ui_uPrevodi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The translation component on a real database, with the prompt and the settings dialog as
// real modal windows driven by keys.
class tst_OraclePrevod : public QObject, public ComponentFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void constructedState();
    void translationWithoutSession();
    void initReadsTheSettingsFile_data();
    void initReadsTheSettingsFile();
    void initReadsTheColours_data();
    void initReadsTheColours();
    void readingOnlyReturnsTheSourceText_data();
    void readingOnlyReturnsTheSourceText();
    void writeModeRecordsAndPrompts_data();
    void writeModeRecordsAndPrompts();
    void onlyCreateRecordsWithoutPrompt();
    void placeholderIsAskedAgain();
    void staleTranslationGoesIntoTheCopy();
    void freshCopyAnswersWithoutTheServer();
    void setFormRecord_data();
    void setFormRecord();
    void failingLookupInsertsNothing();
    void failedRecordOriginalLeavesNoPlaceholder();
    void promptThatCouldNotShowReturnsTheSource();
    void settingsDialogWritesTheFile();
    void settingsInAReadOnlyFolder();
    void switchTranslationOff();
    void localCopyFailuresInAnErrorDialog();
    void getConstantWithTranslationOff();
    void getConstant_data();
    void getConstant();
    void handleConstantsSuspendsWriteMode();
    void translateConstantsRecordsAndPrompts();
    void stoppedRunDoesNotStopTheNext();
    void translateConstantsWritesIntoItsOwnSection();
    void customUnit();
    void recordedTranslationsComeFromTheCopyNextTime();
};

namespace {

// A key pressed in the control that has the focus, once the window is active.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal && QTest::qWaitForWindowActive(modal));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

} // namespace

// Unit 1 is the one most tests select with SetFormId("1"). The counter row fixes the id of the
// next created unit at 20, which setFormRecord_data() expects. The languages supply the texts
// behind LanguageText(); DE is left out on purpose for the unknown-language case.
void tst_OraclePrevod::init() {
    setUpFixture();
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (1, 'TForm2', 'SORVI', NULL)"_s);
    // New units from 20 on.
    run(*session_, u"INSERT INTO S_KLJUCI (IDKLJUC, STEVEC) VALUES ('Prevod_forme', 20)"_s);
    run(*session_, u"INSERT INTO PREVOD_JEZIKI VALUES ('EN', 'English')"_s);
    run(*session_, u"INSERT INTO PREVOD_JEZIKI VALUES ('SLO', 'Slovenščina')"_s);
    run(*session_, u"INSERT INTO PREVOD_JEZIKI VALUES ('CRO', 'Hrvatski')"_s);
    session_->Commit();
}

void tst_OraclePrevod::cleanup() {
    tearDownFixture();
}

void tst_OraclePrevod::constructedState() {
    TOraclePrevod prevod;
    QVERIFY(prevod.Active());
    QVERIFY(!prevod.Translation());
    QVERIFY(!prevod.WriteMode());
    QVERIFY(!prevod.UseColors());
    QVERIFY(!prevod.OnlyCreateTranslations());
    QVERIFY(!prevod.Session());
    QCOMPARE(prevod.Language(), QString());
    QCOMPARE(prevod.BackColor(), 0);
    QVERIFY(!prevod.Busy());
    QVERIFY(!ManagerForm);
    // The language code is stored in upper case whatever is passed in.
    prevod.SetLanguage(u"cro"_s);
    QCOMPARE(prevod.Language(), u"CRO"_s);
    QVERIFY(messages_.isEmpty());
}

void tst_OraclePrevod::translationWithoutSession() {
    TOraclePrevod prevod;
    // The missing session is reported, but the flag stays set. The lookup below therefore runs
    // with translation on and still has to return the source text without a session to ask.
    prevod.SetTranslation(true);
    QCOMPARE(messages_, QStringList{u"No Oracle session is defined."_s});
    QVERIFY(prevod.Translation());
    // Without a session a lookup gives the source text.
    QCOMPARE(prevod.GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Zapri"_s);
}

void tst_OraclePrevod::initReadsTheSettingsFile_data() {
    QTest::addColumn<QByteArray>("ini"); // null: no file
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("languageText");
    QTest::addColumn<bool>("translation");
    QTest::addColumn<bool>("writeMode");
    QTest::addColumn<bool>("fullWindow");
    QTest::addColumn<QString>("localFile");
    // Defaults when nothing is configured: SLO, translation and write mode off, full window on.
    // The other rows change these one by one, so a key absent from their file keeps the value seen
    // here.
    QTest::newRow("no file") << QByteArray() << "SLO"
                             << "Slovenščina" << false << false << true << "LNG/SORVI_SLO.lng";
    QTest::newRow("lower-case language")
        << QByteArray("[VELMOR]\r\nLANGUAGE=slo\r\nTRANSLATE=1\r\n") << "SLO"
        << "Slovenščina" << true << false << true << "LNG/SORVI_SLO.lng";
    // Write mode does not switch translation on: TRANSLATE is absent here, so Translation() stays
    // false while WriteMode() is true.
    QTest::newRow("write mode and language")
        << QByteArray("[VELMOR]\nLANGUAGE=en\nWRITE.TRANS=1\nFULLWINDOW=0\n") << "EN"
        << "English" << false << true << false << "LNG/SORVI_EN.lng";
    // The language becomes part of a file name, so a value with path characters is dropped in
    // favour of SLO and the copy stays inside LNG/. The valid TRANSLATE key beside it still
    // counts.
    QTest::newRow("language naming another folder")
        << QByteArray("[VELMOR]\nLANGUAGE=../x\nTRANSLATE=1\n") << "SLO"
        << "Slovenščina" << true << false << true << "LNG/SORVI_SLO.lng";
    // ENGLISH has seven letters and a code may have at most five, so the default is used here too.
    QTest::newRow("language too long")
        << QByteArray("[VELMOR]\nLANGUAGE=ENGLISH\n") << "SLO"
        << "Slovenščina" << false << false << true << "LNG/SORVI_SLO.lng";
    // The section header lacks its closing bracket, two lines are no entries and the last key is
    // cut off. LANGUAGE and TRANSLATE are still read, while the fragment WRITE.TR does not switch
    // write mode on.
    QTest::newRow("damaged file")
        << QByteArray("[VELMOR\nLANGUAGE=EN\n\x01\x02garbage\nno value\nTRANSLATE=1\nWRITE.TR")
        << "EN"
        << "English" << true << false << true << "LNG/SORVI_EN.lng";
    // DE has the form of a language code, so it is kept and names the copy, but PREVOD_JEZIKI has
    // no row for it and its text stays empty.
    QTest::newRow("unknown language") << QByteArray("[VELMOR]\nLANGUAGE=DE\n") << "DE"
                                      << "" << false << false << true << "LNG/SORVI_DE.lng";
}

void tst_OraclePrevod::initReadsTheSettingsFile() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, language);
    QFETCH(QString, languageText);
    QFETCH(bool, translation);
    QFETCH(bool, writeMode);
    QFETCH(bool, fullWindow);
    QFETCH(QString, localFile);
    // A null array means that no file is written at all, which differs from an empty file.
    if (!ini.isNull())
        writeFile(u"Velmor.ini"_s, ini);
    auto prevod = component();
    int fired = 0;
    // Has to be set before InitTranslationData(), which raises the event. The counter shows that
    // it comes exactly once, also without a settings file.
    prevod->onInitTranslation = [&](TOraclePrevod& sender) {
        QCOMPARE(&sender, prevod.get());
        ++fired;
    };
    prevod->InitTranslationData();
    QCOMPARE(prevod->Language(), language);
    QCOMPARE(prevod->LanguageText(), languageText);
    QCOMPARE(prevod->Translation(), translation);
    QCOMPARE(prevod->WriteMode(), writeMode);
    QCOMPARE(prevod->FullWindow(), fullWindow);
    QCOMPARE(fired, 1);
    QVERIFY(messages_.isEmpty());
    // Reading the settings must not create the file: it exists afterwards only if the test wrote
    // it.
    QCOMPARE(QFile::exists(database_->folder() + u"/Velmor.ini"_s), !ini.isNull());
    // SetIniFile() builds the path from the program name and the language, for example
    // LNG/SORVI_EN.lng, and FreeIniFile() drops the file object again.
    prevod->SetIniFile();
    QVERIFY(prevod->LocalFile());
    QCOMPARE(prevod->LocalFile()->Path(), database_->folder() + u'/' + localFile);
    prevod->FreeIniFile();
    QVERIFY(!prevod->LocalFile());
}

void tst_OraclePrevod::initReadsTheColours_data() {
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("backColor");
    QTest::addColumn<int>("backFontColor");
    QTest::addColumn<int>("controlFontColor");
    // With no rows the defaults apply: 12632256 for the background and 0 for its font.
    // ControlFontColor() has no setting in these cases and stays at 12632256 throughout.
    QTest::newRow("no rows") << QString() << QString() << 12632256 << 0 << 12632256;
    // Blanks around a number are accepted: " 65280 " is read as 65280.
    QTest::newRow("both set") << "255"
                              << " 65280 " << 255 << 65280 << 12632256;
    // Each colour falls back by itself: "abc" leaves the background at its default while the valid
    // font value 16711680 is taken.
    QTest::newRow("not a number") << "abc"
                                  << "16711680" << 12632256 << 16711680 << 12632256;
    // "1.5" is not a whole number, so the font falls back to 0 and a warning is expected for it.
    // The empty background value gives the default without an expected warning.
    QTest::newRow("empty value") << ""
                                 << "1.5" << 12632256 << 0 << 12632256;
}

void tst_OraclePrevod::initReadsTheColours() {
    QFETCH(QString, back);
    QFETCH(QString, font);
    QFETCH(int, backColor);
    QFETCH(int, backFontColor);
    QFETCH(int, controlFontColor);
    auto setting = [&](const QString& name, const QString& text) {
        // A null text stands for a missing row, so nothing is inserted for it.
        if (!text.isNull())
            run(*session_, u"INSERT INTO S_NASTAVITVE VALUES ('VELMOR', 'BARVE', :N, :V)"_s,
                {{u"N"_s, name}, {u"V"_s, text}});
    };
    setting(u"OZADJECOLOR"_s, back);
    setting(u"OZADJEFONT"_s, font);
    session_->Commit();
    auto prevod = component();
    const bool malformed = back == u"abc"_s || font == u"1.5"_s;
    // Registered before the call that logs it. Qt Test fails the test if the message does not
    // come, so this also proves that the warning names both the setting and its bad value.
    if (malformed)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(back == u"abc"_s ? u"OZADJECOLOR.*'abc'"_s
                                                                 : u"OZADJEFONT.*'1.5'"_s));
    prevod->InitTranslationData();
    QCOMPARE(prevod->BackColor(), backColor);
    QCOMPARE(prevod->BackFontColor(), backFontColor);
    QCOMPARE(prevod->ControlFontColor(), controlFontColor);
    QVERIFY(messages_.isEmpty());
}

// Three separate reasons not to record: translation is off, the entry has no name, or write mode
// is off. The last row has translation on and a valid name, so write mode alone makes the
// difference there.
void tst_OraclePrevod::readingOnlyReturnsTheSourceText_data() {
    QTest::addColumn<bool>("translation");
    QTest::addColumn<QString>("name");
    QTest::newRow("translation off") << false << "btnZapri";
    QTest::newRow("no entry name") << true << "";
    QTest::newRow("write mode off") << true << "btnZapri";
}

void tst_OraclePrevod::readingOnlyReturnsTheSourceText() {
    QFETCH(bool, translation);
    QFETCH(QString, name);
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(translation);
    prevod->SetFormId(u"1"_s);
    QCOMPARE(prevod->GetTranslation(name, u"Zapri"_s), u"Zapri"_s);
    QCOMPARE(rows(u"PREVOD_ORG"_s), 0);
    QCOMPARE(rows(u"PREVOD_DATA"_s), 0);
    QVERIFY(!ManagerForm);
}

void tst_OraclePrevod::writeModeRecordsAndPrompts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("translated");
    QTest::addColumn<bool>("abort");
    QTest::addColumn<bool>("onlyCreate");
    // F9 stores the typed text and marks the row Y.
    QTest::newRow("F9 saves the typed translation") << "btnZapri"
                                                    << "Zapri"
                                                    << "Close" << int(Qt::Key_F9) << 0 << "Close"
                                                    << "Close"
                                                    << "Y" << false << false;
    // The typed text is discarded. The row recorded before the prompt keeps the source text and
    // the mark N, so it still counts as not translated.
    QTest::newRow("Esc gives the source") << "btnZapri"
                                          << "Zapri"
                                          << "Close" << int(Qt::Key_Escape) << 0 << "Zapri"
                                          << "Zapri"
                                          << "N" << false << false;
    // Stores the same as plain Esc but also raises AbortRequested(), which a running walk can act
    // on.
    QTest::newRow("Shift+Esc ends the run")
        << "btnZapri"
        << "Zapri"
        << "Close" << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "Zapri"
        << "Zapri"
        << "N" << true << false;
    // Nothing is typed, the source is returned, and OnlyCreateTranslations() is on afterwards;
    // onlyCreateRecordsWithoutPrompt() shows what follows from that.
    QTest::newRow("F4 stops asking") << "btnZapri"
                                     << "Zapri"
                                     << "" << int(Qt::Key_F4) << 0 << "Zapri"
                                     << "Zapri"
                                     << "N" << false << true;
    // Both the entry name and the source contain a quote, which has to reach the tables unchanged
    // instead of ending an SQL string.
    QTest::newRow("apostrophes") << "lbl'Ime"
                                 << "Don't"
                                 << "Nemoj" << int(Qt::Key_F9) << 0 << "Nemoj"
                                 << "Nemoj"
                                 << "Y" << false << false;
}

void tst_OraclePrevod::writeModeRecordsAndPrompts() {
    QFETCH(QString, name);
    QFETCH(QString, source);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, result);
    QFETCH(QString, stored);
    QFETCH(QString, translated);
    QFETCH(bool, abort);
    QFETCH(bool, onlyCreate);
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    prevod->SetFormId(u"1"_s);
    QString shownOriginal;
    // The handler runs while GetTranslation() below is still waiting for the modal window, so it
    // sees the state in the middle of the call. It therefore has to exist before the call.
    NextModalWindow<TFPrevod> prompt([&](TFPrevod& window) {
        shownOriginal = window.Components().MOriginal->toPlainText();
        // The rows are stored before the prompt opens.
        QCOMPARE(rows(u"PREVOD_ORG"_s), 1);
        QCOMPARE(rows(u"PREVOD_DATA"_s), 1);
        if (!typed.isEmpty())
            window.Components().MTranslation->setPlainText(typed);
        press(key, Qt::KeyboardModifiers(modifiers));
    });
    QCOMPARE(prevod->GetTranslation(name, source), result);
    // Without this the checks inside the handler could be skipped unnoticed if no prompt had
    // opened.
    QVERIFY(prompt.shown());
    QCOMPARE(shownOriginal, source);
    QCOMPARE(value(u"SELECT ORGTEXT FROM PREVOD_ORG"_s), source);
    QCOMPARE(value(u"SELECT NAME FROM PREVOD_ORG"_s), name);
    QCOMPARE(value(u"SELECT TRANSLTEXT FROM PREVOD_DATA"_s), stored);
    QCOMPARE(value(u"SELECT TRANSLATED FROM PREVOD_DATA"_s), translated);
    QCOMPARE(value(u"SELECT KODA_JEZIKA FROM PREVOD_DATA"_s), u"EN"_s);
    QCOMPARE(prevod->AbortRequested(), abort);
    QCOMPARE(prevod->OnlyCreateTranslations(), onlyCreate);
    QCOMPARE(prevod->OrgId(), value(u"SELECT ID_PREVOD_ORG FROM PREVOD_ORG"_s));
    // Polled rather than checked at once: QTRY_VERIFY runs the event loop until the closed window
    // has cleared the pointer or the time is up.
    QTRY_VERIFY(!ManagerForm);
}

void tst_OraclePrevod::onlyCreateRecordsWithoutPrompt() {
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    prevod->SetFormId(u"1"_s);
    {
        // F4 in the first prompt switches the component to recording only. The handler's block
        // ends here, so the three lookups that follow have none and must not open a window.
        NextModalWindow<TFPrevod> prompt([](TFPrevod&) { press(Qt::Key_F4); });
        QCOMPARE(prevod->GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Zapri"_s);
    }
    QVERIFY(prevod->OnlyCreateTranslations());
    const QStringList names{u"btnShrani"_s, u"btnNatisni"_s, u"lblIme"_s};
    for (const QString& name : names)
        QCOMPARE(prevod->GetTranslation(name, name + u" text"_s), name + u" text"_s);
    QVERIFY(!QApplication::activeModalWidget());
    // One entry from the prompt and three recorded silently make 4. Each of them is a placeholder
    // marked N that holds its own source text.
    QCOMPARE(rows(u"PREVOD_ORG"_s), 4);
    QCOMPARE(rows(u"PREVOD_DATA WHERE TRANSLATED='N'"_s), 4);
    QCOMPARE(value(u"SELECT TRANSLTEXT FROM PREVOD_DATA WHERE NAME='lblIme'"_s), u"lblIme text"_s);
}

void tst_OraclePrevod::placeholderIsAskedAgain() {
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (1, 7, 'btnZapri', 'Zapri')"_s);
    // The mark N makes this a placeholder, so having a row does not count as having a translation.
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (1, 7, 70, 'btnZapri', 'Zapri', 'N', 'EN')"_s);
    session_->Commit();
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    prevod->SetFormId(u"1"_s);
    // Esc leaves the row marked N, so the second lookup meets the same placeholder as the first.
    // The counts below stay at 1 because the existing rows are used again and not inserted anew.
    for (int time = 0; time < 2; ++time) {
        NextModalWindow<TFPrevod> prompt([](TFPrevod&) { press(Qt::Key_Escape); });
        QCOMPARE(prevod->GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Zapri"_s);
    }
    QCOMPARE(rows(u"PREVOD_ORG"_s), 1);
    QCOMPARE(rows(u"PREVOD_DATA"_s), 1);
}

void tst_OraclePrevod::staleTranslationGoesIntoTheCopy() {
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (1, 7, 'btnZapri', 'Zapri')"_s);
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (1, 7, 70, 'btnZapri', 'Close', 'Y', 'EN')"_s);
    session_->Commit();
    // SetIniFile() and FreeIniFile() do not create this folder, and the copy could not be written
    // without it.
    QVERIFY(QDir(database_->folder()).mkdir(u"LNG"_s));
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetFormId(u"1"_s);
    prevod->SetIniFile();
    prevod->SetLocalSection(u"TForm2"_s);
    // Marks the copy as out of date, so the lookup goes to the server although the local file is
    // open, and then writes the answer "Close" into the section set above.
    prevod->SetCacheValid(false);
    QCOMPARE(prevod->GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Close"_s);
    // The copy is written back here, so it can be read from disk only after this call.
    prevod->FreeIniFile();
    QVERIFY(messages_.isEmpty());
    ProfileFile copy(database_->folder() + u"/LNG/SORVI_EN.lng"_s);
    QVERIFY(copy.Load());
    QCOMPARE(copy.ReadString(u"TForm2", u"btnZapri", QString()), u"Close"_s);
}

void tst_OraclePrevod::freshCopyAnswersWithoutTheServer() {
    QVERIFY(QDir(database_->folder()).mkdir(u"LNG"_s));
    // lblPrazen holds just a blank. That counts as no entry, so this file can answer for btnZapri
    // but not for lblPrazen.
    writeFile(u"LNG/SORVI_EN.lng"_s, "[TForm2]\nbtnZapri=Close\nlblPrazen= \n");
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetFormId(u"1"_s);
    prevod->SetIniFile();
    prevod->SetLocalSection(u"TForm2"_s);
    prevod->SetCacheValid(true);
    // With the tables gone, only the copy can answer.
    run(*session_, u"DROP TABLE PREVOD_DATA"_s);
    session_->Commit();
    // The component's queries leave this file behind, so its presence tells whether the server was
    // asked. It is removed after the setup statements so that the lookup alone can bring it back.
    QFile::remove(database_->folder() + u"/LastQuery.Sql"_s);
    QCOMPARE(prevod->GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Close"_s);
    QVERIFY2(!QFile::exists(database_->folder() + u"/LastQuery.Sql"_s), "the server was asked");
    // A blank entry of the copy is asked of the server, which fails: the source text.
    QCOMPARE(prevod->GetTranslation(u"lblPrazen"_s, u"Prazen"_s), u"Prazen"_s);
    QVERIFY(QFile::exists(database_->folder() + u"/LastQuery.Sql"_s));
    prevod->FreeIniFile();
}

void tst_OraclePrevod::setFormRecord_data() {
    QTest::addColumn<QString>("programName");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<bool>("writeMode");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("formId");
    QTest::addColumn<QString>("idFormeConstant");
    // The expected results are whether a unit was created, its id, and the constants unit id. A
    // unit that is found returns false, since nothing was created.
    QTest::newRow("found") << "SORVI"
                           << "TForm2" << false << false << "1"
                           << "";
    QTest::newRow("missing, reading") << "SORVI"
                                      << "TForm9" << false << false << ""
                                      << "";
    // The new unit gets 20, the number that init() put into the Prevod_forme counter.
    QTest::newRow("missing, write mode") << "SORVI"
                                         << "TForm9" << true << true << "20"
                                         << "";
    // A unit named ResourceString is also remembered as the constants unit, so IdFormeConstant()
    // returns the same 5.
    QTest::newRow("constants unit") << "SORVI"
                                    << "ResourceString" << false << false << "5"
                                    << "5";
    // VELMOR also searches the units of VELMORDLL. The next row shows that another program, SORVI,
    // does not find the same unit.
    QTest::newRow("VELMOR finds VELMORDLL") << "VELMOR"
                                            << "TFDll" << false << false << "6"
                                            << "";
    QTest::newRow("VELMORDLL only for VELMOR") << "SORVI"
                                               << "TFDll" << false << false << ""
                                               << "";
    QTest::newRow("apostrophe") << "SORVI"
                                << "TForm'O" << false << false << "8"
                                << "";
    QTest::newRow("apostrophe, write mode") << "SORVI"
                                            << "TForm'N" << true << true << "20"
                                            << "";
    // Even in write mode an empty name creates no unit and leaves the form id empty.
    QTest::newRow("empty name") << "SORVI"
                                << "" << true << false << ""
                                << "";
}

void tst_OraclePrevod::setFormRecord() {
    QFETCH(QString, programName);
    QFETCH(QString, formName);
    QFETCH(bool, writeMode);
    QFETCH(bool, created);
    QFETCH(QString, formId);
    QFETCH(QString, idFormeConstant);
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (5, 'ResourceString', 'SORVI', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (6, 'TFDll', 'VELMORDLL', NULL)"_s);
    // The doubled quote is SQL escaping: the stored name is TForm'O, the same text that the
    // apostrophe case asks for.
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (8, 'TForm''O', 'SORVI', NULL)"_s);
    session_->Commit();
    auto prevod = component();
    prevod->SetProgramName(programName);
    prevod->SetWriteMode(writeMode);
    // SetFormRecord() reports whether it inserted a unit; the id it found or created is read
    // through GetFormId() and is empty if there is none.
    QCOMPARE(prevod->SetFormRecord(formName), created);
    QCOMPARE(prevod->GetFormId(), formId);
    QCOMPARE(prevod->IdFormeConstant(), idFormeConstant);
    if (created) {
        QCOMPARE(value(u"SELECT FORMNAME FROM PREVOD_FORME WHERE ID_PREVODA="_s + formId),
                 formName);
        // Found again, not created twice.
        QCOMPARE(prevod->SetFormRecord(formName), false);
        QCOMPARE(prevod->GetFormId(), formId);
    }
}

// A lookup that fails has to be told apart from one that finds no row. Write mode records an entry
// for a missing row, but an error must return the source text and leave the tables as they were.
void tst_OraclePrevod::failingLookupInsertsNothing() {
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    prevod->SetFormId(u"1"_s);
    {
        NextModalWindow<TFPrevod> prompt([](TFPrevod&) { press(Qt::Key_Escape); });
        QCOMPARE(prevod->GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Zapri"_s);
    }
    // The translations table renamed away in the middle of a run.
    run(*session_, u"ALTER TABLE PREVOD_DATA RENAME TO PREVOD_DATA_OLD"_s);
    session_->Commit();
    QCOMPARE(prevod->GetTranslation(u"btnShrani"_s, u"Shrani"_s), u"Shrani"_s);
    QVERIFY(!QApplication::activeModalWidget());
    // Both counts are still 1, from btnZapri before the rename. btnShrani left nothing, not even
    // in PREVOD_ORG, which was still there to be written.
    QCOMPARE(rows(u"PREVOD_ORG"_s), 1);
    QCOMPARE(rows(u"PREVOD_DATA_OLD"_s), 1);
    QVERIFY(messages_.isEmpty());
}

void tst_OraclePrevod::failedRecordOriginalLeavesNoPlaceholder() {
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    prevod->SetFormId(u"1"_s);
    // PREVOD_ORG.ORGTEXT holds 2000 characters: the source row is refused.
    const QString tooLong(2001, u'x');
    // The source row comes first and the translation row refers to it. When the source row is
    // refused, RecordOriginal() returns false with an empty OrgId(), and the lookup must stop
    // before the placeholder and the prompt.
    QCOMPARE(prevod->RecordOriginal(u"memo"_s, tooLong), false);
    QCOMPARE(prevod->OrgId(), QString());
    QCOMPARE(prevod->GetTranslation(u"memo"_s, tooLong), tooLong);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(rows(u"PREVOD_ORG"_s), 0);
    QCOMPARE(rows(u"PREVOD_DATA"_s), 0);
}

void tst_OraclePrevod::promptThatCouldNotShowReturnsTheSource() {
    // A placeholder whose source-text row is gone: the prompt finds no entry row.
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (1, 7, 70, 'btnZapri', 'Zapri', 'N', 'EN')"_s);
    session_->Commit();
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    prevod->SetFormId(u"1"_s);
    QCOMPARE(prevod->GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Zapri"_s);
    // A prompt that could not open is not the same as a user who stopped the run, so no abort may
    // be left behind.
    QVERIFY(!prevod->AbortRequested());
    QTRY_VERIFY(!ManagerForm);
}

void tst_OraclePrevod::settingsDialogWritesTheFile() {
    // TRANSLATE is missing on purpose, and a comment and a foreign section stand in front. Saving
    // has to change the values in place, keep the rest and add the missing key.
    writeFile(u"Velmor.ini"_s,
              "; settings\r\n[OTHER]\r\nKEY=1\r\n[VELMOR]\r\nLANGUAGE=EN\r\nFULLWINDOW=0\r\n"
              "WRITE.TRANS=0\r\n");
    auto prevod = component();
    prevod->InitTranslationData();
    QCOMPARE(prevod->Language(), u"EN"_s);
    NextModalWindow<TFPrevod> dialog([](TFPrevod& window) {
        Ui::TFPrevod& ui = window.Components();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Space toggles a check box. Both options start off, write mode from the file and
        // translation by default, so one press switches each on.
        QTest::keyClick(ui.CBWriteMode, Qt::Key_Space);
        QTest::keyClick(ui.CBTranslation, Qt::Key_Space);
        TACComboBox& combo = *ui.CBTransLanguage;
        combo.setFocus();
        // Selecting the old text first makes the typed CRO replace EN instead of being added to
        // it.
        combo.lineEdit()->selectAll();
        QTest::keyClicks(&combo, u"CRO"_s);
        press(Qt::Key_F12);
    });
    QVERIFY(prevod->Settings());
    QVERIFY(dialog.shown());
    QCOMPARE(prevod->Language(), u"CRO"_s);
    QCOMPARE(prevod->LanguageText(), u"Hrvatski"_s);
    QVERIFY(prevod->WriteMode());
    QVERIFY(prevod->Translation());
    QVERIFY(messages_.isEmpty());
    QFile file(database_->folder() + u"/Velmor.ini"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // LANGUAGE and WRITE.TRANS changed on their own lines and TRANSLATE was added at the end of
    // the section. The comment, the other section, FULLWINDOW and the CRLF line ends are as
    // before.
    QCOMPARE(file.readAll(), QByteArray("; settings\r\n[OTHER]\r\nKEY=1\r\n[VELMOR]\r\n"
                                        "LANGUAGE=CRO\r\nFULLWINDOW=0\r\nWRITE.TRANS=1\r\n"
                                        "TRANSLATE=1\r\n"));
    QTRY_VERIFY(!ManagerForm);
}

void tst_OraclePrevod::settingsInAReadOnlyFolder() {
    auto prevod = component();
    prevod->InitTranslationData();
    {
        // The folder is read-only while this object lives. It is declared before the dialog
        // handler and covers the save that F12 starts.
        const ReadOnlyFolder readOnly(database_->folder());
        NextModalWindow<TFPrevod> dialog([](TFPrevod&) { press(Qt::Key_F12); });
        // A save that fails makes Settings() return false. The user gets one message that names
        // the file, and no file is left behind.
        QVERIFY(!prevod->Settings());
    }
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.front().contains(database_->folder() + u"/Velmor.ini"_s),
             qPrintable(messages_.front()));
    QVERIFY(!QFile::exists(database_->folder() + u"/Velmor.ini"_s));
}

void tst_OraclePrevod::switchTranslationOff() {
    auto prevod = component();
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    // Clears both flags in one call, so the lookup below neither asks nor records and returns the
    // source text.
    prevod->SwitchTranslationOff();
    QVERIFY(!prevod->Translation());
    QVERIFY(!prevod->WriteMode());
    QCOMPARE(prevod->GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Zapri"_s);
    QVERIFY(messages_.isEmpty());
}

void tst_OraclePrevod::localCopyFailuresInAnErrorDialog() {
    QList<DialogKind> kinds;
    // Replaces the interaction handler so that the kind of each dialog is kept along with its
    // text. messages_ is still filled, but now from here.
    SetUserInteraction([&](const UserRequest& request) {
        messages_ << request.text;
        kinds << request.dialogKind;
        return UserAnswer{};
    });
    auto prevod = component();
    // SetLanguage() accepts the value and just turns it into upper case. The code is checked when
    // SetIniFile() needs it for the file name, which is why the message shows '../X' and
    // LocalFile() stays null.
    prevod->SetLanguage(u"../x"_s);
    prevod->SetIniFile();
    QVERIFY(!prevod->LocalFile());
    QCOMPARE(messages_,
             QStringList{u"'../X' is not a language code (1 to 5 letters, digits or _)"_s});
    // Without LNG/ the copy cannot be written back.
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (1, 7, 'btnZapri', 'Zapri')"_s);
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (1, 7, 70, 'btnZapri', 'Close', 'Y', 'EN')"_s);
    session_->Commit();
    messages_.clear();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetFormId(u"1"_s);
    prevod->SetIniFile();
    // Opening the copy succeeds without the folder. The error comes when FreeIniFile() writes it,
    // after the lookup has already given the right answer.
    QVERIFY(prevod->LocalFile());
    prevod->SetLocalSection(u"TForm2"_s);
    QCOMPARE(prevod->GetTranslation(u"btnZapri"_s, u"Zapri"_s), u"Close"_s);
    prevod->FreeIniFile();
    // The file object is released even though writing it failed.
    QVERIFY(!prevod->LocalFile());
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.front().contains(database_->folder() + u"/LNG/SORVI_EN.lng"_s),
             qPrintable(messages_.front()));
    // One error for the refused language and one for the failed write. messages_ was cleared in
    // between, kinds was not.
    QCOMPARE(kinds, (QList<DialogKind>{DialogKind::Error, DialogKind::Error}));
}

void tst_OraclePrevod::getConstantWithTranslationOff() {
    auto prevod = component();
    prevod->SetFormId(u"1"_s);
    QCOMPARE(prevod->GetConstant(u"sNapaka"_s, u"Napaka"_s), u"Napaka"_s);
    QCOMPARE(prevod->GetFormId(), u"1"_s);
    // With translation off the default is returned straight away: no query is run, no LNG folder
    // is made, and the selected form stays as it was.
    QVERIFY(!QFile::exists(database_->folder() + u"/LastQuery.Sql"_s));
    QVERIFY(!QDir(database_->folder() + u"/LNG"_s).exists());
}

void tst_OraclePrevod::getConstant_data() {
    QTest::addColumn<QString>("unitProgram"); // the program of the constants unit holding it
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("translation"); // null: a placeholder only
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("result"); // null: the error is expected
    QTest::addColumn<QString>("error");
    QTest::newRow("VELMOR constants unit") << "VELMOR"
                                           << "sNapaka"
                                           << "Error"
                                           << "Napaka"
                                           << "Error"
                                           << "";
    // The constant is found although its unit belongs to VELMORDLL and not to VELMOR or the
    // component's own program.
    QTest::newRow("only in the VELMORDLL unit") << "VELMORDLL"
                                                << "sNapaka"
                                                << "Error"
                                                << "Napaka"
                                                << "Error"
                                                << "";
    // For a unit of the component's own program the test calls SetFormRecord() first, which stores
    // the id in IdFormeConstant().
    QTest::newRow("own unit through IdFormeConstant") << "SORVI"
                                                      << "sNapaka"
                                                      << "Error"
                                                      << "Napaka"
                                                      << "Error"
                                                      << "";
    QTest::newRow("apostrophe") << "VELMOR"
                                << "s'Ime"
                                << "Don't"
                                << "Ne"
                                << "Don't"
                                << "";
    QTest::newRow("no translation: the default") << "VELMOR"
                                                 << "sNapaka" << QString() << "Napaka"
                                                 << "Napaka"
                                                 << "";
    // With neither a translation nor a default there is no text to show, so an error naming the
    // constant is raised instead of returning an empty string.
    QTest::newRow("empty default, no translation")
        << "VELMOR"
        << "sNapaka" << QString() << "" << QString()
        << "Error translating sNapaka, translation not found.";
    // Without a constants unit the default does not help: "Napaka" is given and the error is still
    // expected.
    QTest::newRow("no constants unit")
        << ""
        << "sNapaka" << QString() << "Napaka" << QString()
        << "Error, form is not selected (Resourcestring form not loaded).";
}

void tst_OraclePrevod::getConstant() {
    QFETCH(QString, unitProgram);
    QFETCH(QString, name);
    QFETCH(QString, translation);
    QFETCH(QString, defaultText);
    QFETCH(QString, result);
    QFETCH(QString, error);
    if (!unitProgram.isEmpty()) {
        run(*session_, u"INSERT INTO PREVOD_FORME VALUES (5, 'ResourceString', :P, NULL)"_s,
            {{u"P"_s, unitProgram}});
        run(*session_, u"INSERT INTO PREVOD_ORG VALUES (5, 50, :N, 'Napaka')"_s, {{u"N"_s, name}});
        // A second constant that the first call does not ask for. Finding it in the copy later
        // shows that the whole unit was fetched, not just the requested name.
        run(*session_, u"INSERT INTO PREVOD_ORG VALUES (5, 51, 'sDrugo', 'Drugo')"_s);
        run(*session_,
            u"INSERT INTO PREVOD_DATA VALUES (5, 51, 510, 'sDrugo', 'Other', 'Y', 'EN')"_s);
        // A null translation is stored as a placeholder: the source text with the mark N, which
        // must not be returned as if it were a translation.
        run(*session_, u"INSERT INTO PREVOD_DATA VALUES (5, 50, 500, :N, :T, :Y, 'EN')"_s,
            {{u"N"_s, name},
             {u"T"_s, translation.isNull() ? u"Napaka"_s : translation},
             {u"Y"_s, translation.isNull() ? u"N"_s : u"Y"_s}});
        session_->Commit();
    }
    QVERIFY(QDir(database_->folder()).mkdir(u"LNG"_s));
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    if (unitProgram == u"SORVI"_s)
        prevod->SetFormRecord(u"ResourceString"_s);
    // SetFormRecord() may just have changed the form id, so it is set after that. Together with
    // CacheValid this is the state that GetConstant() has to put back after working on the
    // constants unit, also when it raises an error.
    prevod->SetFormId(u"1"_s);
    prevod->SetCacheValid(true);
    if (result.isNull()) {
        try {
            prevod->GetConstant(name, defaultText);
            QFAIL("no error");
        } catch (const std::exception& raised) {
            QCOMPARE(QString::fromUtf8(raised.what()), error);
        }
    } else {
        QCOMPARE(prevod->GetConstant(name, defaultText), result);
    }
    // The earlier state comes back; nothing was recorded or asked.
    QCOMPARE(prevod->GetFormId(), u"1"_s);
    QVERIFY(prevod->CacheValid());
    QVERIFY(!prevod->LocalFile());
    QVERIFY(messages_.isEmpty());
    QCOMPARE(rows(u"PREVOD_DATA"_s), unitProgram.isEmpty() ? 0 : 2);
    // No unit means no copy to look at. The cases that go on include the one that raised an error
    // for the missing translation, so its copy has to be refreshed as well.
    if (unitProgram.isEmpty())
        return;
    // The whole unit's copy was refreshed.
    ProfileFile copy(database_->folder() + u"/LNG/SORVI_EN.lng"_s);
    QVERIFY(copy.Load());
    QCOMPARE(copy.ReadString(u"ResourceString", u"sDrugo", QString()), u"Other"_s);
    // The refresh also writes a change time into the section; the check asks that it can be read
    // back as a date.
    QVERIFY(copy.ReadDateTime(u"ResourceString", u"DT_CHANGE", {}).isValid());
    // The next one comes from the fresh copy, with the table gone.
    run(*session_, u"DROP TABLE PREVOD_DATA"_s);
    session_->Commit();
    QCOMPARE(prevod->GetConstant(u"sDrugo"_s, u"Drugo"_s), u"Other"_s);
}

void tst_OraclePrevod::handleConstantsSuspendsWriteMode() {
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    bool writeModeInside = true;
    QString text;
    // This handler runs inside HandleConstants() and records what it sees there: write mode has to
    // be off, so ConstTranslation() returns the default without a prompt and without adding rows.
    prevod->onConsTranslation = [&](TOraclePrevod& sender) {
        writeModeInside = sender.WriteMode();
        text = sender.ConstTranslation(u"sNapaka"_s, u"Napaka"_s);
    };
    prevod->HandleConstants();
    QVERIFY(!writeModeInside);
    QCOMPARE(text, u"Napaka"_s);
    QVERIFY(prevod->WriteMode());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(rows(u"PREVOD_ORG"_s), 0);
    QCOMPARE(rows(u"PREVOD_DATA"_s), 0);
    QVERIFY(!prevod->LocalFile());
    // The section stays on ResourceString after the run, although the file itself is closed.
    QCOMPARE(prevod->LocalSection(), u"ResourceString"_s);
    // The handler's error passes on, after write mode is back.
    prevod->onConsTranslation = [](TOraclePrevod&) { throw std::runtime_error("handler"); };
    // Restoring write mode and closing the copy must not depend on the handler returning normally.
    // The exception reaches the caller with both already done.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, prevod->HandleConstants());
    QVERIFY(prevod->WriteMode());
    QVERIFY(!prevod->LocalFile());
}

void tst_OraclePrevod::translateConstantsRecordsAndPrompts() {
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    QString text;
    bool busyInside = false;
    // Unlike HandleConstants(), this run keeps write mode on, so the lookup inside the handler
    // records the constant and opens the prompt.
    prevod->onWriteConsTranslation = [&](TOraclePrevod& sender) {
        busyInside = sender.Busy();
        text = sender.ConstTranslation(u"sShrani"_s, u"Shrani"_s);
        // The component is busy: a custom unit is not opened.
        sender.PrepareCustomTranslation(u"TCustom"_s, false);
    };
    NextModalWindow<TFPrevod> prompt([](TFPrevod& window) {
        window.Components().MTranslation->setPlainText(u"Save"_s);
        press(Qt::Key_F9);
    });
    // The constants unit does not exist yet, so the run also creates the ResourceString row that
    // is counted below.
    prevod->TranslateConstants();
    QVERIFY(busyInside);
    QVERIFY(!prevod->Busy());
    QCOMPARE(text, u"Save"_s);
    QVERIFY(messages_.isEmpty());
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_FORME WHERE FORMNAME='ResourceString'"_s), u"1"_s);
    // Write mode is on, so opening TCustom would have created its unit. The zero proves that the
    // call was ignored while the component was busy.
    QCOMPARE(value(u"SELECT COUNT(*) FROM PREVOD_FORME WHERE FORMNAME='TCustom'"_s), u"0"_s);
    QCOMPARE(value(u"SELECT TRANSLTEXT FROM PREVOD_DATA WHERE NAME='sShrani'"_s), u"Save"_s);
    QCOMPARE(prevod->LocalSection(), u"ResourceString"_s);
}

void tst_OraclePrevod::stoppedRunDoesNotStopTheNext() {
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    QStringList reached;
    prevod->onWriteConsTranslation = [&](TOraclePrevod& sender) {
        for (const QString& name : {u"sPrvi"_s, u"sDrugi"_s}) {
            // mid(1) drops the leading s, so sPrvi is asked with the source text Prvi. If the run
            // is stopped, this call does not return normally and the name is not added to reached.
            sender.ConstTranslation(name, name.mid(1));
            reached << name;
        }
    };
    {
        NextModalWindow<TFPrevod> prompt(
            [](TFPrevod&) { press(Qt::Key_Escape, Qt::ShiftModifier); });
        prevod->TranslateConstants();
    }
    QVERIFY(prevod->AbortRequested());
    QCOMPARE(reached, QStringList());
    // TranslateConstants() catches the abort and reports it as a message instead of passing it on.
    // reached is empty, so the stop took effect at the first constant.
    QCOMPARE(messages_,
             QStringList{u"Error translating constant application.\r\rOperation aborted"_s});
    messages_.clear();
    {
        NextModalWindow<TFPrevod> first([](TFPrevod&) { press(Qt::Key_Escape); });
        // AbortRequested() is still set from the first run. The new run has to clear it, or this
        // constant would be cut off as well. Its row is still marked N, so the prompt opens again
        // and plain Esc lets the handler finish.
        prevod->onWriteConsTranslation = [&](TOraclePrevod& sender) {
            sender.ConstTranslation(u"sPrvi"_s, u"Prvi"_s);
            reached << u"sPrvi"_s;
        };
        prevod->TranslateConstants();
    }
    QCOMPARE(reached, QStringList{u"sPrvi"_s});
    QVERIFY(messages_.isEmpty());
}

void tst_OraclePrevod::translateConstantsWritesIntoItsOwnSection() {
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (5, 'ResourceString', 'SORVI', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (5, 50, 'Button1', 'Gumb')"_s);
    run(*session_,
        u"INSERT INTO PREVOD_DATA VALUES (5, 50, 500, 'Button1', 'Button', 'Y', 'EN')"_s);
    session_->Commit();
    QVERIFY(QDir(database_->folder()).mkdir(u"LNG"_s));
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    // TranslateConstants() has to replace this section with its own; otherwise Button1 would be
    // written among the entries of TForm2, where a control could have the same name.
    prevod->SetLocalSection(u"TForm2"_s); // as a form walk left it
    QString text;
    prevod->onWriteConsTranslation = [&](TOraclePrevod& sender) {
        text = sender.ConstTranslation(u"Button1"_s, u"Gumb"_s);
    };
    prevod->TranslateConstants();
    QCOMPARE(text, u"Button"_s);
    ProfileFile copy(database_->folder() + u"/LNG/SORVI_EN.lng"_s);
    QVERIFY(copy.Load());
    QCOMPARE(copy.ReadString(u"ResourceString", u"Button1", QString()), u"Button"_s);
    // The old section must not even exist in the file, since nothing was written under it.
    QVERIFY(!copy.SectionExists(u"TForm2"));
}

void tst_OraclePrevod::customUnit() {
    {
        TOraclePrevod withoutSession;
        withoutSession.SetTranslation(true);
        // SetTranslation() has already reported the missing session. Clearing that message leaves
        // just the one from PrepareCustomTranslation() to compare.
        messages_.clear();
        withoutSession.PrepareCustomTranslation(u"TCustom"_s, false);
        QCOMPARE(messages_, QStringList{u"Oracle session is not defined."_s});
        QVERIFY(!withoutSession.LocalFile());
    }
    messages_.clear();
    run(*session_, u"INSERT INTO PREVOD_FORME VALUES (9, 'TCustom', 'SORVI', NULL)"_s);
    run(*session_, u"INSERT INTO PREVOD_ORG VALUES (9, 90, 'sVrstica', 'Vrstica')"_s);
    run(*session_, u"INSERT INTO PREVOD_DATA VALUES (9, 90, 900, 'sVrstica', 'Line', 'Y', 'EN')"_s);
    session_->Commit();
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    // One call selects the unit, opens the copy and sets its section to the unit name.
    // CacheValid() is false afterwards, so the lookup below is answered by the server.
    prevod->PrepareCustomTranslation(u"TCustom"_s, true);
    QVERIFY(prevod->LocalFile());
    QCOMPARE(prevod->GetFormId(), u"9"_s);
    QCOMPARE(prevod->LocalSection(), u"TCustom"_s);
    QVERIFY(!prevod->CacheValid());
    QCOMPARE(prevod->GetTranslation(u"sVrstica"_s, u"Vrstica"_s), u"Line"_s);
    // Closes what PrepareCustomTranslation() opened and writes the copy. This test makes no LNG
    // folder and still finds the file, so this pair of calls provides the folder, unlike
    // SetIniFile() with FreeIniFile().
    prevod->CleanCustomTranslation();
    QVERIFY(!prevod->LocalFile());
    QVERIFY(messages_.isEmpty());
    ProfileFile copy(database_->folder() + u"/LNG/SORVI_EN.lng"_s);
    QVERIFY(copy.Load());
    QCOMPARE(copy.ReadString(u"TCustom", u"sVrstica", QString()), u"Line"_s);
}

void tst_OraclePrevod::recordedTranslationsComeFromTheCopyNextTime() {
    const QStringList names{u"btnZapri"_s, u"btnShrani"_s, u"lbl'Ime"_s};
    const QStringList sources{u"Zapri"_s, u"Shrani"_s, u"Ime"_s};
    const QStringList typed{u"Close"_s, u"Save"_s, u"Name"_s};
    auto prevod = component();
    prevod->SetLanguage(u"EN"_s);
    prevod->SetTranslation(true);
    prevod->SetWriteMode(true);
    // The same pair of calls surrounds each run in this test, first in write mode with three
    // prompts and later for reading. TForm2 already exists as unit 1, so no new unit is needed.
    prevod->PrepareCustomTranslation(u"TForm2"_s, false);
    for (int i = 0; i < names.size(); ++i) {
        NextModalWindow<TFPrevod> prompt([&](TFPrevod& window) {
            window.Components().MTranslation->setPlainText(typed[i]);
            press(Qt::Key_F9);
        });
        QCOMPARE(prevod->GetTranslation(names[i], sources[i]), typed[i]);
    }
    prevod->CleanCustomTranslation();
    QCOMPARE(rows(u"PREVOD_DATA WHERE TRANSLATED='Y'"_s), 3);
    prevod->SetWriteMode(false);
    // The next run fills the copy from the server, the one after reads only the copy.
    for (int runs = 0; runs < 2; ++runs) {
        prevod->PrepareCustomTranslation(u"TForm2"_s, false);
        int serverLookups = 0;
        for (int i = 0; i < names.size(); ++i) {
            // Removed before each lookup, so that the file found afterwards belongs to this
            // lookup. The bool adds 1 when the server was asked.
            QFile::remove(database_->folder() + u"/LastQuery.Sql"_s);
            QCOMPARE(prevod->GetTranslation(names[i], sources[i]), typed[i]);
            serverLookups += QFile::exists(database_->folder() + u"/LastQuery.Sql"_s);
        }
        prevod->CleanCustomTranslation();
        // The first reading run asks the server for all three names even though they were recorded
        // just before. Its copy then answers the second run completely: 3 lookups, then 0.
        QCOMPARE(serverLookups, runs == 0 ? 3 : 0);
    }
    QVERIFY(messages_.isEmpty());
}

// The tests open real windows, and with Qt Widgets in use this macro creates the QApplication they
// need before running them.
QTEST_MAIN(tst_OraclePrevod)
#include "tst_oracleprevod.moc"
