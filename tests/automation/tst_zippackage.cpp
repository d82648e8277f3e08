/*
 * Opens packages with different zip layouts, inserts a text at bookmark V, saves under a new name
 * and checks that only the body part changed while the other entries were carried over as stored.
 * init gives every test and data row a new WordApplication and cleanup quits it; the work is done
 * on copies in dir_, so the fixtures are not written to. Two further tests cover a second save
 * from the same open document, and a package that has to be refused without leaving a file behind.
 */
#include "AutomationError.h"
#include "TestDocuments.h"
#include "WordApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace TestDocuments;

// Packages as other zip writers lay them out, filled and saved: the engine hands libzip only
// buffers it keeps, so what happens on save never depends on the template's bytes.
class tst_ZipPackage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fillsEveryLayout_data();
    void fillsEveryLayout();

    void savesTwiceFromOnePackage();
    void refusesAnArchiveNoReaderWouldOpen();

private:
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    // Set by init and emptied by cleanup, so documents opened in one row do not reach the next.
    WordApplicationRef word_;
};

void tst_ZipPackage::init() {
    word_ = WordApplication::Create();
}

void tst_ZipPackage::cleanup() {
    // Quit has to come first: dropping the handle alone would leave the instance running.
    word_->Quit();
    word_.reset();
}

// The expected text is the first paragraph after "x" was inserted. The bookmark stands behind "V:
// " and the following run must join on directly: "|" gives "V: x|" and "ostane" gives "V:
// xostane".
void tst_ZipPackage::fillsEveryLayout_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expected");

    QTest::newRow("deflated, run after the bookmark is |") << "deflated-bar.docx"
                                                           << "V: x|";
    QTest::newRow("deflated, run after the bookmark is a word") << "deflated-word.docx"
                                                                << "V: xostane";
    QTest::newRow("every entry stored") << "stored.docx"
                                        << "V: x|";
    QTest::newRow("directory entries") << "directory-entries.docx"
                                       << "V: x|";
    QTest::newRow("data descriptors") << "data-descriptors.docx"
                                      << "V: x|";
    QTest::newRow("zip comment") << "zip-comment.docx"
                                 << "V: x|";
    QTest::newRow("parts larger than any buffer") << "large-parts.docx"
                                                  << "V: x|";
    QTest::newRow("zip64 sizes in a local header") << "zip64-local-header.docx"
                                                   << "V: x|";
    QTest::newRow("an entry flagged encrypted") << "encrypted-media.docx"
                                                << "V: x|";
    QTest::newRow("odt, mimetype first and stored") << "mimetype-first-stored.odt"
                                                    << "V: x|";
    QTest::newRow("odt with data descriptors") << "odt-data-descriptors.odt"
                                               << "V: x|";
}

void tst_ZipPackage::fillsEveryLayout() {
    QFETCH(QString, fixture);
    QFETCH(QString, expected);

    const QString source = QFINDTESTDATA("../data/packages/" + fixture);
    QVERIFY(!source.isEmpty());
    // The template is copied so that its own bytes stay untouched whatever the save does.
    const QString input = path(fixture);
    QVERIFY(QFile::copy(source, input));
    // The suffix decides which part is the body and how its paragraphs are read.
    const Format format = fixture.endsWith(".odt") ? Format::Odt : Format::Docx;
    const QString output = path("out-" + fixture);

    WordDocument& document = word_->Documents().Open(input);
    // InsertAfter works on the selection of the application, so the bookmark must be selected
    // first.
    document.Bookmarks().Item("V").Select();
    word_->Selection().InsertAfter("x");
    document.SaveAs(output);

    // value(0) gives an empty string if no paragraph was found, so the comparison fails instead of
    // reading past the list.
    QCOMPARE(paragraphTexts(format, readEntry(output, bodyPart(format))).value(0), expected);
    QCOMPARE(entryNames(output), entryNames(input));
    // Every other entry is copied as stored: central record (CRC, sizes, method), local extra
    // field and data.
    const std::vector<StoredEntry> before = storedEntries(input);
    const std::vector<StoredEntry> after = storedEntries(output);
    // Guards the loop below, which reads after at the positions of before.
    QCOMPARE(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // The body part is the one entry that may differ, as it took the value.
        if (before[i].name != bodyPart(format))
            QVERIFY2(after[i] == before[i], qPrintable(before[i].name));
    }
    QCOMPARE(archiveComment(output), archiveComment(input));
    // Local headers agree with the central directory.
    int error = 0;
    // ZIP_CHECKCONS makes libzip apply stricter consistency checks on opening; a failure returns
    // null and leaves its code in error.
    zip_t* saved =
        zip_open(QFile::encodeName(output).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &error);
    QVERIFY2(saved, qPrintable(QString::number(error)));
    // Closes the archive without writing anything to it.
    zip_discard(saved);
    // Method 0 means stored. OpenDocument wants the mimetype entry uncompressed, so that the type
    // can be read without unpacking.
    if (format == Format::Odt)
        QCOMPARE(rawEntry(output, "mimetype").method, 0);
}

// Each insertion goes in right at the bookmark, ahead of what was inserted before: "V: |" becomes
// "V: 1|" and then "V: 21|". Both files are read only after the second save, so the first one must
// not have been changed by it.
void tst_ZipPackage::savesTwiceFromOnePackage() {
    const QString input = path("twice.docx");
    QVERIFY(QFile::copy(QFINDTESTDATA("../data/packages/deflated-bar.docx"), input));

    WordDocument& document = word_->Documents().Open(input);
    document.Bookmarks().Item("V").Select();
    word_->Selection().InsertAfter("1");
    document.SaveAs(path("first.docx"));
    document.Bookmarks().Item("V").Select();
    word_->Selection().InsertAfter("2");
    document.SaveAs(path("second.docx"));

    QCOMPARE(paragraphTexts(Format::Docx, readEntry(path("first.docx"), bodyPart(Format::Docx))),
             QStringList{"V: 1|"});
    QCOMPARE(paragraphTexts(Format::Docx, readEntry(path("second.docx"), bodyPart(Format::Docx))),
             QStringList{"V: 21|"});
}

// A package libzip opens, found by fuzzing: a gap after its directory hides that its last part's
// name ends in a zip64 locator's signature. Written without the gap, no zip reader opens it.
void tst_ZipPackage::refusesAnArchiveNoReaderWouldOpen() {
    const QString input = path("lookalike.odt");
    QVERIFY(QFile::copy(QFINDTESTDATA("../fuzz/corpus/package/zip64-lookalike-name.odt"), input));
    WordDocument& document = word_->Documents().Open(input);
    // Opening, finding the bookmark and inserting all succeed; it is the save that has to refuse.
    QVERIFY(document.Bookmarks().Exists("V"));
    document.Bookmarks().Item("V").Select();
    word_->Selection().InsertAfter("x");
    try {
        document.SaveAs(path("saved.odt"));
        QFAIL("the package was saved");
    } catch (const AutomationError& error) {
        // The reason must name the zip64 record, so that an error of another kind does not pass
        // for the refusal.
        QVERIFY2(QString::fromUtf8(error.what()).contains(u"zip64 record"), error.what());
    }
    // A refused save must not leave a partly written file under the target name.
    QVERIFY(!QFile::exists(path("saved.odt")));
}

QTEST_GUILESS_MAIN(tst_ZipPackage)
#include "tst_zippackage.moc"
