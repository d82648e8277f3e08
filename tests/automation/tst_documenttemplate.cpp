/*
 * Checks that a template opened once can serve many documents: each createDocument yields an
 * independent engine that is filled at bookmarks and saved. Results are compared with known texts,
 * with a document loaded the ordinary way, and with the template's own entries. One test fills
 * from eight threads that share a single template object. Another rewrites the template between
 * two openings and expects the new content even if size and time are unchanged, both directly and
 * through the Word objects.
 */
#include "AutomationError.h"
#include "DocumentLoader.h"
#include "DocumentTemplate.h"
#include "TestDocuments.h"
#include "WordApplication.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

using namespace TestDocuments;

Q_DECLARE_METATYPE(TestDocuments::Format)

namespace {

// Two labelled paragraphs with an empty bookmark each. In the first, the label is bold here, and
// the OpenDocument counterpart puts the bookmark inside a styled span.
const QString docxBody =
    R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">Ime: </w:t></w:r><w:bookmarkStart w:id="0" w:name="IME"/><w:bookmarkEnd w:id="0"/></w:p>)"
    R"(<w:p><w:r><w:t xml:space="preserve">Znesek: </w:t></w:r><w:bookmarkStart w:id="1" w:name="ZNESEK"/><w:bookmarkEnd w:id="1"/></w:p>)";
// The header is a part of its own in the package, so its bookmark tests insertion outside the
// body. Its id continues the numbering of the body.
const QString docxHeader =
    R"(<w:p><w:r><w:t xml:space="preserve">Glava </w:t></w:r><w:bookmarkStart w:id="2" w:name="GLAVA"/><w:bookmarkEnd w:id="2"/></w:p>)";
const QString odtBody =
    R"(<text:p>Ime: <text:span text:style-name="T1"><text:bookmark text:name="IME"/></text:span></text:p>)"
    R"(<text:p>Znesek: <text:bookmark text:name="ZNESEK"/></text:p>)";
const QString odtHeader = R"(<text:p>Glava <text:bookmark text:name="GLAVA"/></text:p>)";

// Fills document as document assembly does: the rows of a column last to first.
void fill(DocumentEngine& document, int serial) {
    const QString number = QString::number(serial);
    // Filling names only the bookmark, not the part it is in; the engine has to find GLAVA in the
    // header by itself.
    document.insertAtBookmark(QStringLiteral("GLAVA"), QStringLiteral("Marina ") + number);
    document.insertAtBookmark(QStringLiteral("ZNESEK"), number + QStringLiteral(",00 & več"));
    // The second row goes in first and brings its own paragraph break; "Ana" is then inserted
    // ahead of it. For serial 7 the body reads "Ime: Ana <7>", then "Novak 7". The two spellings
    // of the name must reach the same bookmark.
    document.insertAtBookmark(QStringLiteral("ime"), QStringLiteral("\rNovak ") + number);
    document.insertAtBookmark(QStringLiteral("IME"), QStringLiteral("Ana <") + number + u'>');
}

} // namespace

// Documents filled from a template opened once, on several threads at once.
class tst_DocumentTemplate : public QObject {
    Q_OBJECT

private slots:
    void fillsLikeALoadedDocument_data();
    void fillsLikeALoadedDocument();

    void threadsFillFromOneTemplate_data();
    void threadsFillFromOneTemplate();

    void documentsStayApart();

    void opensAgainByContent_data();
    void opensAgainByContent();

    void refusesWhatItCannotOpen();

private:
    QString writeTemplate(Format format);

    // Shared by all tests and rows. Names such as first.docx are used again, so a later row
    // overwrites the file of an earlier one.
    QTemporaryDir dir_;
};

// Writes to the same path for a given format each time, which lets a test restore the template
// after removing or changing it.
QString tst_DocumentTemplate::writeTemplate(Format format) {
    const QString path = dir_.filePath(format == Format::Docx ? QStringLiteral("tpl.docx")
                                                              : QStringLiteral("tpl.odt"));
    write(format, path, format == Format::Docx ? docxBody : odtBody,
          format == Format::Docx ? docxHeader : odtHeader);
    return path;
}

void tst_DocumentTemplate::fillsLikeALoadedDocument_data() {
    QTest::addColumn<Format>("format");
    QTest::newRow("docx") << Format::Docx;
    QTest::newRow("odt") << Format::Odt;
}

void tst_DocumentTemplate::fillsLikeALoadedDocument() {
    QFETCH(Format, format);
    const QString templatePath = writeTemplate(format);

    const auto opened = DocumentTemplate::open(templatePath);
    QCOMPARE(opened->format(), format == Format::Docx ? DocumentFormat::OfficeOpenXml
                                                      : DocumentFormat::OpenDocumentText);
    // The template is read once: its file is no longer needed.
    QVERIFY(QFile::remove(templatePath));
    const auto fromTemplate = opened->createDocument();
    fill(*fromTemplate, 7);
    const QString filled = dir_.filePath(QStringLiteral("from-template"));
    fromTemplate->save(filled);

    // The file was removed above to prove that it is not needed any more, but the ordinary loader
    // reads from disk, so it has to be written again first.
    writeTemplate(format);
    const auto loaded = DocumentLoader::load(templatePath);
    fill(*loaded, 7);
    const QString expected = dir_.filePath(QStringLiteral("loaded"));
    loaded->save(expected);

    // The fixed texts come before the comparison of the two files: if both ways of filling were
    // wrong alike, comparing them with each other would not show it.
    QCOMPARE(paragraphTexts(format, readEntry(filled, bodyPart(format))),
             (QStringList{"Ime: Ana <7>", "Novak 7", "Znesek: 7,00 & več"}));
    QCOMPARE(entryNames(filled), entryNames(expected));
    for (const QString& name : entryNames(expected))
        QVERIFY2(readEntry(filled, name) == readEntry(expected, name), qPrintable(name));
}

void tst_DocumentTemplate::threadsFillFromOneTemplate_data() {
    // Calling the other data function directly adds its rows to this test, so both run for the
    // same formats.
    fillsLikeALoadedDocument_data();
}

void tst_DocumentTemplate::threadsFillFromOneTemplate() {
    QFETCH(Format, format);
    const auto opened = DocumentTemplate::open(writeTemplate(format));
    const QString prefix = dir_.filePath(format == Format::Docx ? "docx-" : "odt-");
    constexpr int threads = 8;
    constexpr int perThread = 25;
    // One slot per thread, sized before any thread starts: each worker writes only its own element
    // and the vector does not grow, so no lock is needed.
    std::vector<QString> failures(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run;
        // everything else is shared by reference and outlives them thanks to the join below.
        workers.emplace_back([&, t] {
            try {
                for (int i = 0; i < perThread; ++i) {
                    // Gives each document a number of its own from 0 to 199: thread 3 at i = 4
                    // gets 3 * 25 + 4 = 79. The number is in the file name and in all inserted
                    // texts, so text that strays between documents is noticed.
                    const int serial = t * perThread + i;
                    const auto document = opened->createDocument();
                    fill(*document, serial);
                    document->save(prefix + QString::number(serial));
                }
            } catch (const AutomationError& error) {
                // An exception leaving a thread's function ends the whole program. It is turned
                // into text here and reported by the main thread.
                failures[size_t(t)] = QString::fromStdString(error.what());
            }
        });
    }
    // All threads are joined before the first check, since a failing QVERIFY returns at once and
    // destroying a thread that is still joinable terminates the process.
    for (std::thread& worker : workers)
        worker.join();
    for (const QString& failure : failures)
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

    for (int serial = 0; serial < threads * perThread; ++serial) {
        const QString path = prefix + QString::number(serial);
        const QString number = QString::number(serial);
        QCOMPARE(paragraphTexts(format, readEntry(path, bodyPart(format))),
                 (QStringList{"Ime: Ana <" + number + '>', "Novak " + number,
                              "Znesek: " + number + ",00 & več"}));
        QVERIFY(paragraphTexts(format, readEntry(path, headerPart(format)))
                    .contains("Glava Marina " + number));
    }
}

void tst_DocumentTemplate::documentsStayApart() {
    const QString templatePath = writeTemplate(Format::Docx);
    const auto opened = DocumentTemplate::open(templatePath);
    const auto first = opened->createDocument();
    // Created before the first document is edited, so an edit reaching into shared template data
    // would show up in this one.
    const auto second = opened->createDocument();
    QVERIFY(first->insertAtBookmark(QStringLiteral("IME"), QStringLiteral("Ana")));
    first->save(dir_.filePath(QStringLiteral("first.docx")));
    second->save(dir_.filePath(QStringLiteral("second.docx")));

    QCOMPARE(
        paragraphTexts(Format::Docx, readEntry(dir_.filePath("first.docx"), "word/document.xml")),
        (QStringList{"Ime: Ana", "Znesek: "}));
    // Compares raw entries: a document saved without edits must carry the template's body over
    // exactly as it was stored.
    QCOMPARE(rawEntry(dir_.filePath("second.docx"), "word/document.xml"),
             rawEntry(templatePath, "word/document.xml"));
}

void tst_DocumentTemplate::opensAgainByContent_data() {
    QTest::addColumn<bool>("throughWord");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<bool>("keepTime");
    QTest::addColumn<QStringList>("expected");
    const QStringList unchanged{"Ime: Ana", "Znesek: "};
    for (const bool throughWord : {false, true}) {
        const char* path = throughWord ? "Documents().Open: " : "DocumentTemplate::open: ";
        // The prefix tells the two ways of opening apart, which makes six distinct rows. "Ima" is
        // as long as "Ime", so that row changes the content without changing the size.
        QTest::addRow("%sunchanged", path) << throughWord << QByteArray("Ime") << true << unchanged;
        QTest::addRow("%schanged, same size and time", path)
            << throughWord << QByteArray("Ima") << true << QStringList{"Ima: Ana", "Znesek: "};
        QTest::addRow("%schanged, longer", path)
            << throughWord << QByteArray("Ime in priimek") << false
            << QStringList{"Ime in priimek: Ana", "Znesek: "};
    }
}

// A template opened again is read again: what it holds now is filled, whatever its size and time.
void tst_DocumentTemplate::opensAgainByContent() {
    QFETCH(bool, throughWord);
    QFETCH(QByteArray, label);
    QFETCH(bool, keepTime);
    QFETCH(QStringList, expected);
    // Stored entries: a label of the same length leaves the file's size as it was.
    const QString templatePath = writeTemplate(Format::Docx);
    // The true in each entry asks for storage without compression. With compression, even a label
    // of equal length could change the size of the archive.
    std::vector<Entry> entries;
    for (const QString& name : entryNames(templatePath))
        entries.push_back(Entry{name, readEntry(templatePath, name), true});
    writeZip(templatePath, entries);
    // Does the same fill either way. The Word path creates and quits an application on each call,
    // so the second opening cannot simply find the document still open.
    const auto fillAndSave = [&](const QString& saved) {
        if (throughWord) {
            WordApplicationRef word = WordApplication::Create();
            WordDocument& document = word->Documents().Open(templatePath);
            document.Bookmarks().Item(QStringLiteral("IME")).Select();
            word->Selection().InsertAfter(QStringLiteral("Ana"));
            document.SaveAs(saved);
            word->Quit();
        } else {
            const auto document = DocumentTemplate::open(templatePath)->createDocument();
            document->insertAtBookmark(QStringLiteral("IME"), QStringLiteral("Ana"));
            document->save(saved);
        }
    };
    const QString first = dir_.filePath(QStringLiteral("first.docx"));
    fillAndSave(first);
    QCOMPARE(paragraphTexts(Format::Docx, readEntry(first, "word/document.xml")),
             (QStringList{"Ime: Ana", "Znesek: "}));

    const qint64 size = QFileInfo(templatePath).size();
    const QDateTime modified = QFileInfo(templatePath).lastModified();
    // The replacement is case-sensitive, so it changes the label "Ime" but leaves the bookmark
    // name "IME" alone, and the fill still finds its place.
    for (Entry& entry : entries)
        entry.data.replace("Ime", label);
    writeZip(templatePath, entries);
    if (keepTime) {
        QFile file(templatePath);
        // ReadWrite opens the file without emptying it, and setFileTime needs an open file.
        // Putting the old time back hides the change from a check of size and time.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        // Makes sure the row really tests what it claims: if size or time differed, a reader that
        // relies on them would notice the change too.
        QCOMPARE(QFileInfo(templatePath).size(), size);
        QCOMPARE(QFileInfo(templatePath).lastModified(), modified);
    }
    const QString second = dir_.filePath(QStringLiteral("second.docx"));
    fillAndSave(second);
    QCOMPARE(paragraphTexts(Format::Docx, readEntry(second, "word/document.xml")), expected);
}

// A missing template is reported when it is opened, not at the first createDocument, and with the
// same reason that Documents().Open gives for a missing file.
void tst_DocumentTemplate::refusesWhatItCannotOpen() {
    const QString missing = dir_.filePath(QStringLiteral("missing.docx"));
    try {
        DocumentTemplate::open(missing);
        QFAIL("a missing template opened");
    } catch (const AutomationError& error) {
        QCOMPARE(error.path(), missing);
        QCOMPARE(error.reason(), QStringLiteral("cannot open: No such file or directory"));
    }
}

QTEST_GUILESS_MAIN(tst_DocumentTemplate)
#include "tst_documenttemplate.moc"
