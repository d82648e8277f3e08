/*
 * Fills a small .dotx through FillWordDocument and reads the saved document's XML back. The input
 * goes in through the global bookmark tables. The show and print commands are replaced by
 * recording ones, whose records tell which of them ran. cleanup() puts those process-wide settings
 * back.
 */
#include "AutomationSettings.h"
#include "DocumentAssembly.h"
#include "ModuleTables.h"
#include "RecordingCommand.h"
#include "TestDocuments.h"

#include <QTemporaryDir>
#include <QTest>

using namespace TestDocuments;

// The product's filling of a template through the word processor.
class tst_DocumentAssembly : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void assemblesADocument();

private:
    QTemporaryDir dir_;
};

void tst_DocumentAssembly::initTestCase() {
    QVERIFY(dir_.isValid());
}

// Quits a word processor that a failed test left active, then clears both commands and the
// bookmark count.
void tst_DocumentAssembly::cleanup() {
    if (WordApplicationRef word = WordApplication::GetActiveObject())
        word->Quit();
    AutomationSettings::setShowCommand({});
    AutomationSettings::setPrintCommand({});
    BookmarkCount = 0;
}

void tst_DocumentAssembly::assemblesADocument() {
    AutomationSettings::setShowCommand(RecordingCommand(dir_.path(), "assembly-show"));
    AutomationSettings::setPrintCommand(RecordingCommand(dir_.path(), "assembly-print"));
    const QString templatePath = dir_.filePath("assembly.dotx");
    writeDocx(
        templatePath,
        R"(<w:p><w:r><w:t xml:space="preserve">Spoštovani </w:t></w:r><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkEnd w:id="0"/><w:r><w:t xml:space="preserve"> hvala</w:t></w:r></w:p>)");
    const QString outputPath = dir_.filePath("assembly-DOKUMENT.DOC");
    // Three rows of one column, then a column without a bookmark.
    const QStringList names{"PRIIMEK", "PRIIMEK", "PRIIMEK", "MANJKA"};
    const QStringList values{"Novak", "Kovač & sin", "Šiška <d.o.o.>", "nikjer"};
    BookmarkCount = int(names.size());
    // The tables are filled from index 1: names[0] goes to BookmarkNames[1], and the count of 4 is
    // the last index used.
    for (int i = 1; i <= BookmarkCount; ++i) {
        BookmarkNames[i] = names[i - 1];
        BookmarkValues[i] = values[i - 1];
    }
    QCOMPARE(FillWordDocument(templatePath, outputPath, 0, AssemblyVariant::Letter), 0);
    // Three values for one bookmark become three paragraphs: the text before it stays in the
    // first, the text after it in the last. "nikjer" appears nowhere.
    QCOMPARE(paragraphTexts(Format::Docx, readEntry(outputPath, "word/document.xml")),
             (QStringList{"Spoštovani Novak", "Kovač & sin", "Šiška <d.o.o.> hvala"}));
    QCOMPARE(Recorded(dir_.path(), "assembly-print"), QStringList{outputPath});
    QCOMPARE(Recorded(dir_.path(), "assembly-show"), QStringList());
    QVERIFY(!WordApplication::GetActiveObject());
}

QTEST_GUILESS_MAIN(tst_DocumentAssembly)
#include "tst_documentassembly.moc"
