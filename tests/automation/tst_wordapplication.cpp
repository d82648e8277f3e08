#include "AutomationSettings.h"
#include "TestDocuments.h"
#include "WordApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestDocuments;

namespace {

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

    void assemblesADocument();

    void callsWithoutTargetAreErrors();

private:
    // A shell script that appends its argument to a record file; returns the command that runs it.
    QString recordingCommand(const QString& name, int exitCode = 0);
    QStringList recorded(const QString& name) const;
    QString templateFile(const QString& name);

    QTemporaryDir m_dir;
};

void tst_WordApplication::initTestCase() {
    QVERIFY(m_dir.isValid());
}

void tst_WordApplication::cleanup() {
    if (WordApplicationRef word = WordApplication::GetActiveObject())
        word->Quit();
    AutomationSettings::setShowCommand({});
    AutomationSettings::setPrintCommand({});
    qunsetenv("SORVI_SHOW_COMMAND");
}

QString tst_WordApplication::recordingCommand(const QString& name, int exitCode) {
    const QString script = m_dir.filePath(name + ".sh");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("printf '%s\\n' \"$1\" >> '%1'\necho \"recorded $1\"\nexit %2\n")
                   .arg(m_dir.filePath(name + ".record"))
                   .arg(exitCode)
                   .toUtf8());
    return QStringLiteral("sh \"%1\"").arg(script);
}

QStringList tst_WordApplication::recorded(const QString& name) const {
    QFile file(m_dir.filePath(name + ".record"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QString tst_WordApplication::templateFile(const QString& name) {
    const QString path = m_dir.filePath(name);
    writeDocx(path, point);
    return path;
}

void tst_WordApplication::attachesToTheRunningInstance() {
    QVERIFY(!WordApplication::GetActiveObject());
    WordApplicationRef created = WordApplication::Create();
    QVERIFY(created);
    QVERIFY(!created->Visible());
    WordApplicationRef attached = WordApplication::GetActiveObject();
    QCOMPARE(attached.get(), created.get());

    created->Documents().Open(templateFile("attach.docx"));
    created.reset();
    attached.reset();
    // The instance keeps running, with its documents, after its handles are gone.
    WordApplicationRef again = WordApplication::GetActiveObject();
    QVERIFY(again);
    QCOMPARE(again->Documents().Count(), 1);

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
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->Documents());
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->ActiveDocument());
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->Quit());
}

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

    const QString record = QString::fromLatin1(QTest::currentDataTag()).remove(u' ').remove(u',');
    const QString command = recordingCommand(record);
    if (fromEnvironment)
        qputenv("SORVI_SHOW_COMMAND", command.toUtf8());
    else
        AutomationSettings::setShowCommand(command);

    const QString saved = m_dir.filePath(record + "-DOKUMENT.DOC");
    const QString unsaved = templateFile(record + "-unsaved.docx");
    {
        WordApplicationRef word = WordApplication::Create();
        word->Documents().Open(templateFile(record + ".docx")).SaveAs(saved);
        word->Documents().Open(unsaved);
        word->SetVisible(visible);
        WordApplicationRef copy = word;
        word.reset();
        QCOMPARE(recorded(record), QStringList());
        if (quit)
            copy->Quit();
    }
    QCOMPARE(recorded(record), shown ? (QStringList{saved, unsaved}) : QStringList());

    if (!shown)
        return;
    // Attaching again and letting go shows only what was not shown before.
    const QString third = templateFile(record + "-third.docx");
    WordApplication::GetActiveObject()->Documents().Open(third);
    QCOMPARE(recorded(record), (QStringList{saved, unsaved, third}));
}

void tst_WordApplication::printsTheSavedFile() {
    AutomationSettings::setPrintCommand(recordingCommand("print"));
    WordApplicationRef word = WordApplication::Create();
    word->Documents().Open(templateFile("print.docx"));
    const QString saved = m_dir.filePath("print-DOKUMENT.DOC");
    word->ActiveDocument().SaveAs(saved);
    word->Options().SetPrintBackground(false);
    word->ActiveDocument().PrintOut();
    QCOMPARE(recorded("print"), QStringList{saved});
}

void tst_WordApplication::printFailuresAreErrors_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");

    QTest::newRow("exit 1") << recordingCommand("failing", 1) << "recorded";
    QTest::newRow("cannot start") << m_dir.filePath("no-such-printer") << "no-such-printer";
}

void tst_WordApplication::printFailuresAreErrors() {
    QFETCH(QString, command);
    QFETCH(QString, output);

    AutomationSettings::setPrintCommand(command);
    WordApplicationRef word = WordApplication::Create();
    const QString file = templateFile("failing.docx");
    try {
        word->Documents().Open(file).PrintOut();
        QFAIL("printed");
    } catch (const AutomationError& error) {
        QCOMPARE(error.path(), file);
        QVERIFY2(error.reason().contains(output), error.what());
    }
}

void tst_WordApplication::assemblesADocument() {
    AutomationSettings::setShowCommand(recordingCommand("assembly-show"));
    AutomationSettings::setPrintCommand(recordingCommand("assembly-print"));
    const QString templatePath = templateFile("assembly.dotx");
    const QString outputPath = m_dir.filePath("assembly-DOKUMENT.DOC");
    const QStringList names{"PRIIMEK", "priimek", "Priimek", "MANJKA"};
    const QStringList values{"Novak", "Kovač & sin", "Šiška <d.o.o.>", "nikjer"};
    {
        WordApplicationRef word = WordApplication::GetActiveObject();
        if (!word)
            word = WordApplication::Create();
        word->Documents().Open(templatePath);
        word->ActiveDocument().SaveAs(outputPath);
        word->SetVisible(true);
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            if (word->ActiveDocument().Bookmarks().Exists(names[i])) {
                const bool sameAsPrevious =
                    i > 0 && names[i - 1].compare(names[i], Qt::CaseInsensitive) == 0;
                word->ActiveDocument().Bookmarks().Item(names[i]).Select();
                word->Selection().InsertAfter(sameAsPrevious ? "\r" + values[i] : values[i]);
            }
        }
        word->ActiveDocument().SaveAs(outputPath);
        word->Options().SetPrintBackground(false);
        word->ActiveDocument().PrintOut();
        word->ActiveDocument().Save();
        word->Quit();
    }
    QCOMPARE(paragraphTexts(Format::Docx, readEntry(outputPath, "word/document.xml")),
             (QStringList{"Spoštovani Novak", "Kovač & sin", "Šiška <d.o.o.> hvala"}));
    QCOMPARE(recorded("assembly-print"), QStringList{outputPath});
    QCOMPARE(recorded("assembly-show"), QStringList());
    QVERIFY(!WordApplication::GetActiveObject());
}

void tst_WordApplication::callsWithoutTargetAreErrors() {
    WordApplicationRef word = WordApplication::Create();
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->ActiveDocument());
    QVERIFY_THROWS_EXCEPTION(AutomationError, word->Selection().InsertAfter("x"));
    WordDocument& document = word->Documents().Open(templateFile("target.docx"));
    QVERIFY_THROWS_EXCEPTION(AutomationError, document.Bookmarks().Item("MANJKA"));
}

QTEST_GUILESS_MAIN(tst_WordApplication)
#include "tst_wordapplication.moc"
