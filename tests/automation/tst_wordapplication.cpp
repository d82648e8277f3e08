/*
 * Follows a WordApplication instance through its handles: attaching to it, quitting it, and the
 * release of the last handle, at which a visible instance passes its documents to the show
 * command. Scripts made by RecordingCommand take the place of viewer and printer and note the path
 * they are given, so the tests read a record instead of watching a window. cleanup quits the
 * active instance and resets the commands after each test; the next test relies on that, the first
 * one even demands that no instance is running.
 */
#include "AutomationSettings.h"
#include "RecordingCommand.h"
#include "TestDocuments.h"
#include "WordApplication.h"

#include <QTemporaryDir>
#include <QTest>

using namespace TestDocuments;

namespace {

// One paragraph with a bookmark that encloses nothing: its end directly follows its start, between
// two runs. xml:space keeps the blanks at the inner ends of the runs.
const QString point = QStringLiteral(
    R"(<w:p><w:r><w:t xml:space="preserve">Spoštovani </w:t></w:r><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkEnd w:id="0"/><w:r><w:t xml:space="preserve"> hvala</w:t></w:r></w:p>)");

} // namespace

// The running instance, its handles, showing and printing through the configured commands.
class tst_WordApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void attachesToTheRunningInstance();
    void quitForgetsTheInstance();

    void lastHandleShowsDocumentsOnce_data();
    void lastHandleShowsDocumentsOnce();

    void printsTheSavedFile();
    void printFailuresAreErrors_data();
    void printFailuresAreErrors();

    void callsWithoutTargetAreErrors();

private:
    // A shell script that appends its argument to a record file; returns the command that runs it.
    QString recordingCommand(const QString& name, int exitCode = 0);
    QStringList recorded(const QString& name) const;
    QString templateFile(const QString& name);

    QTemporaryDir dir_;
};

void tst_WordApplication::initTestCase() {
    QVERIFY(dir_.isValid());
}

// Qt Test calls this after each data row, not just each function, and after failed ones too, so
// the tests need not tidy up on every way out.
void tst_WordApplication::cleanup() {
    if (WordApplicationRef word = WordApplication::GetActiveObject())
        word->Quit();
    AutomationSettings::setShowCommand({});
    AutomationSettings::setPrintCommand({});
    qunsetenv("SORVI_SHOW_COMMAND");
}

QString tst_WordApplication::recordingCommand(const QString& name, int exitCode) {
    return RecordingCommand(dir_.path(), name, exitCode);
}

QStringList tst_WordApplication::recorded(const QString& name) const {
    return Recorded(dir_.path(), name);
}

// Writes the document anew on each call and returns its full path, ready for Open.
QString tst_WordApplication::templateFile(const QString& name) {
    const QString path = dir_.filePath(name);
    writeDocx(path, point);
    return path;
}

void tst_WordApplication::attachesToTheRunningInstance() {
    // Holds only while no earlier test has left an instance running.
    QVERIFY(!WordApplication::GetActiveObject());
    WordApplicationRef created = WordApplication::Create();
    QVERIFY(created);
    QVERIFY(!created->Visible());
    WordApplicationRef attached = WordApplication::GetActiveObject();
    QCOMPARE(attached.get(), created.get());

    created->Documents().Open(templateFile("attach.docx"));
    // Both handles have to go, since either one alone would keep the instance referenced and prove
    // nothing.
    created.reset();
    attached.reset();
    // The instance keeps running, with its documents, after its handles are gone.
    WordApplicationRef again = WordApplication::GetActiveObject();
    QVERIFY(again);
    QCOMPARE(again->Documents().Count(), 1);

    // Create starts another instance even while one is running, and the newest one becomes the
    // active object. It starts without documents.
    WordApplicationRef second = WordApplication::Create();
    QVERIFY(second.get() != again.get());
    QCOMPARE(WordApplication::GetActiveObject().get(), second.get());
    QCOMPARE(second->Documents().Count(), 0);
}

void tst_WordApplication::quitForgetsTheInstance() {
    WordApplicationRef word = WordApplication::Create();
    word->Documents().Open(templateFile("quit.docx"));
    word->Quit();
    QVERIFY(!WordApplication::GetActiveObject());
    // The handle remains valid after Quit, but each of these calls reports an AutomationError, a
    // second Quit included.
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->Documents());
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->ActiveDocument());
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->Quit());
}

// Documents are shown only if the instance is visible and was not quit; where the command comes
// from makes no difference.
void tst_WordApplication::lastHandleShowsDocumentsOnce_data() {
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("quit");
    QTest::addColumn<bool>("fromEnvironment");
    QTest::addColumn<bool>("shown");

    QTest::newRow("visible") << true << false << false << true;
    QTest::newRow("visible, command from environment") << true << false << true << true;
    QTest::newRow("hidden") << false << false << false << false;
    QTest::newRow("quit before") << true << true << false << false;
}

void tst_WordApplication::lastHandleShowsDocumentsOnce() {
    QFETCH(bool, visible);
    QFETCH(bool, quit);
    QFETCH(bool, fromEnvironment);
    QFETCH(bool, shown);

    // The row name becomes part of file names, so blanks and commas are taken out: "visible,
    // command from environment" gives visiblecommandfromenvironment.
    const QString record = QString::fromLatin1(QTest::currentDataTag()).remove(u' ').remove(u',');
    const QString command = recordingCommand(record);
    // Only one source is set per row. In the environment row the setting stays empty, as cleanup
    // left it, so the variable must supply the command.
    if (fromEnvironment)
        qputenv("SORVI_SHOW_COMMAND", command.toUtf8());
    else
        AutomationSettings::setShowCommand(command);

    const QString saved = dir_.filePath(record + "-DOKUMENT.DOC");
    const QString unsaved = templateFile(record + "-unsaved.docx");
    {
        WordApplicationRef word = WordApplication::Create();
        word->Documents().Open(templateFile(record + ".docx")).SaveAs(saved);
        word->Documents().Open(unsaved);
        word->SetVisible(visible);
        // With a second handle alive, releasing the first must not show anything yet.
        WordApplicationRef copy = word;
        word.reset();
        QCOMPARE(recorded(record), QStringList());
        if (quit)
            copy->Quit();
    }
    // The paths come in the order of opening. The first document is recorded under the name given
    // to SaveAs, the second under the one it was opened from.
    QCOMPARE(recorded(record), shown ? (QStringList{saved, unsaved}) : QStringList());

    if (!shown)
        return;
    // Attaching again and letting go shows only what was not shown before.
    const QString third = templateFile(record + "-third.docx");
    // The temporary handle lives until the end of this statement, so its release shows the third
    // document at once. The record grows from two paths to three, without repeating the first two.
    WordApplication::GetActiveObject()->Documents().Open(third);
    QCOMPARE(recorded(record), (QStringList{saved, unsaved, third}));
}

void tst_WordApplication::printsTheSavedFile() {
    AutomationSettings::setPrintCommand(recordingCommand("print"));
    WordApplicationRef word = WordApplication::Create();
    word->Documents().Open(templateFile("print.docx"));
    const QString saved = dir_.filePath("print-DOKUMENT.DOC");
    word->ActiveDocument().SaveAs(saved);
    // With background printing off the record can be read as soon as PrintOut returns.
    word->Options().SetPrintBackground(false);
    word->ActiveDocument().PrintOut();
    // The printer gets the path of the last SaveAs, not that of print.docx, which was opened.
    QCOMPARE(recorded("print"), QStringList{saved});
}

void tst_WordApplication::printFailuresAreErrors_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");

    // The second value is a piece of text that the error's reason must contain, here what the
    // script itself writes out before it ends with exit code 1.
    QTest::newRow("exit 1") << recordingCommand("failing", 1) << "recorded";
    QTest::newRow("cannot start") << dir_.filePath("no-such-printer") << "no-such-printer";
    // exec lets sleep take the place of the shell, so stopping the process stops the sleep as
    // well. Its 30 s are far beyond the limit of 1 s set in the test.
    QTest::newRow("hangs") << "sh -c \"exec sleep 30\""
                           << "sh did not finish within 1 s and was stopped";
}

void tst_WordApplication::printFailuresAreErrors() {
    QFETCH(QString, command);
    QFETCH(QString, output);

    AutomationSettings::setPrintCommand(command);
    AutomationSettings::setCommandTimeout(1);
    WordApplicationRef word = WordApplication::Create();
    const QString file = templateFile("failing.docx");
    // A try block instead of QVERIFY_THROWS_EXCEPTION, because the path and the reason of the
    // error are checked too.
    try {
        word->Documents().Open(file).PrintOut();
        QFAIL("printed");
    } catch (const AutomationError& error) {
        QCOMPARE(error.path(), file);
        QVERIFY2(error.reason().contains(output), error.what());
    }
    AutomationSettings::setCommandTimeout(0);
}

void tst_WordApplication::callsWithoutTargetAreErrors() {
    WordApplicationRef word = WordApplication::Create();
    // A new instance has no document, hence neither an active one nor a selection to insert at.
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->ActiveDocument());
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->Selection().InsertAfter("x"));
    WordDocument& document = word->Documents().Open(templateFile("target.docx"));
    // The document's only bookmark is PRIIMEK, so asking for another name must throw.
    QVERIFY_THROWS_EXCEPTION(AutomationError, document.Bookmarks().Item("MANJKA"));
}

QTEST_GUILESS_MAIN(tst_WordApplication)
#include "tst_wordapplication.moc"
