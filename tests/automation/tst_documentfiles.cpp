/*
 * Drives the automation objects over files that nearly all are written here, then reads the saved
 * packages back entry by entry to check what reached the disk. Data functions run before init, so
 * they may use the temporary folder but not the application object, which init creates anew for
 * each row. Edits follow one path: open a file, select a bookmark, insert at the selection, save,
 * after which the document goes by its new name. Refusals arrive as AutomationError with a path
 * and a reason. Tests that must run soffice are skipped where it is not found.
 */
#include "AutomationSettings.h"
#include "TestDocuments.h"
#include "WordApplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

using namespace TestDocuments;

// The test tables keep these enums in QVariant cells, which addColumn and QFETCH reach through
// Qt's meta-type system.
Q_DECLARE_METATYPE(TestDocuments::Format)
Q_DECLARE_METATYPE(DocumentFormat)

namespace {

// One label followed by an empty bookmark, so inserted text lands right after "Ime: ". The space
// at the end of the label survives only because of xml:space="preserve"; the expected texts such
// as "Ime: Ana 199" count on it.
const QString point = QStringLiteral(
    R"(<w:p><w:r><w:t xml:space="preserve">Ime: </w:t></w:r><w:bookmarkStart w:id="0" w:name="IME"/><w:bookmarkEnd w:id="0"/></w:p>)");
const QString odtPoint =
    QStringLiteral(R"(<text:p>Ime: <text:bookmark text:name="IME"/></text:p>)");

// A conversion by LibreOffice, its first start with a new profile included, ends well within this.
constexpr int LibreOfficeDeadlineMs = 120000;

// Looks along PATH only. Tests that need a real conversion call this first and skip, so a machine
// without the program reports a skip and not a failure.
bool hasLibreOffice() {
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

} // namespace

// Opening, saving and converting document files: recognition by content, damaged packages,
// template types, byte-for-byte copies, atomic saving, memory held by saved documents.
class tst_DocumentFiles : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each row of a data-driven test, not once per function,
    // so no open document carries over from one row to the next.
    void init();
    void cleanup();

    void opensByContent_data();
    void opensByContent();

    void refusesWhatItCannotOpen_data();
    void refusesWhatItCannotOpen();

    void saveAsKeepsOpenedFormat_data();
    void saveAsKeepsOpenedFormat();

    void templateBecomesDocument_data();
    void templateBecomesDocument();

    void unchangedEntriesStayByteIdentical_data();
    void unchangedEntriesStayByteIdentical();

    void saveIntoMissingFolderFailsWithoutFile();

    void savedDocumentKeepsOnlyItsPath();

    void legacyFileNeedsLibreOffice();
    void legacyFileOpensThroughLibreOffice();
    void pdfExportThroughLibreOffice();
    void libreOfficeReadsValuesInOrder_data();
    void libreOfficeReadsValuesInOrder();

private:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // One folder serves all tests of this object and is removed with it. Tests therefore use file
    // names of their own, while the LibreOffice profile under "profile" is deliberately the same
    // path in both tests that start soffice themselves.
    QTemporaryDir dir_;
    WordApplicationRef word_;
};

void tst_DocumentFiles::init() {
    word_ = WordApplication::Create();
}

// Runs after failed and skipped tests too. That matters for the last line:
// legacyFileNeedsLibreOffice names a program that does not exist, and without this reset later
// tests would still look for it.
void tst_DocumentFiles::cleanup() {
    word_->Quit();
    word_.reset();
    AutomationSettings::setOfficeProgram({});
}

// Each name here contradicts or hides what the file holds, so a row passes only if the format is
// read from the package and not from the extension.
void tst_DocumentFiles::opensByContent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<DocumentFormat>("format");

    writeDocx(path("docx-named.doc"), point);
    QTest::newRow("docx named .doc") << "docx-named.doc" << DocumentFormat::OfficeOpenXml;
    writeDocx(path("dotm-named.bin"), point, {},
              "application/vnd.ms-word.template.macroEnabledTemplate.main+xml");
    QTest::newRow("dotm without extension") << "dotm-named.bin" << DocumentFormat::OfficeOpenXml;
    writeOdt(path("odt-named.docx"), odtPoint);
    QTest::newRow("odt named .docx") << "odt-named.docx" << DocumentFormat::OpenDocumentText;
    writeOdt(path("ott-named.doc"), odtPoint, {},
             "application/vnd.oasis.opendocument.text-template");
    QTest::newRow("ott named .doc") << "ott-named.doc" << DocumentFormat::OpenDocumentText;
}

void tst_DocumentFiles::opensByContent() {
    QFETCH(QString, name);
    QFETCH(DocumentFormat, format);

    // The reference stays owned by the application. The address comparison below checks that
    // opening also makes this same object the active document, not merely an equal one.
    WordDocument& document = word_->Documents().Open(path(name));
    QCOMPARE(document.Format(), format);
    QCOMPARE(&word_->ActiveDocument(), &document);
    // The files define the bookmark as "IME"; finding it as "ime" shows that the lookup ignores
    // case.
    QVERIFY(document.Bookmarks().Exists("ime"));
}

// Builds one broken or foreign input per row together with the exact reason expected for it. Rows
// hold file names relative to the temporary folder, except the one whose test data lies beside the
// sources and is given by full path.
void tst_DocumentFiles::refusesWhatItCannotOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QFile text(path("text.docx"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Spoštovani,\nto ni dokument.\n");
    text.close();
    QTest::newRow("text renamed to .docx") << "text.docx"
                                           << "cannot open: not a word-processing document";

    // This intact package is the raw material for several rows below: two truncations, the altered
    // CRC and the content types of the DOCTYPE row. It has to be written before them.
    writeDocx(path("whole.docx"), point);
    QFile whole(path("whole.docx"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The file is closed when the lambda returns, so the bytes are on disk before any row is run.
    // A QVERIFY in here leaves only the lambda, not the data function around it.
    const auto writeBytes = [this](const QString& name, const QByteArray& data) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    writeBytes("damaged.docx", bytes.left(bytes.size() / 2));
    QTest::newRow("truncated to half") << "damaged.docx"
                                       << "cannot open: damaged zip package (Not a zip archive)";
    // A zip archive is read starting from the record at its very end. Losing a single byte already
    // spoils that record, so this row expects the same reason as the file cut in half.
    writeBytes("one-byte-short.docx", bytes.chopped(1));
    QTest::newRow("truncated by one byte")
        << "one-byte-short.docx"
        << "cannot open: damaged zip package (Not a zip archive)";

    // The main part's CRC, in its central record and local header, no longer fits its content.
    QByteArray wrongCrc = bytes;
    // Walks the central directory by its record signature. In such a record the CRC starts at
    // offset 16, the offset of the local header at 42 and the entry name at 46; in the local
    // header the CRC starts at 14. The 17 compared bytes are the length of "word/document.xml".
    for (qsizetype at = wrongCrc.indexOf("PK\x01\x02"); at >= 0;
         at = wrongCrc.indexOf("PK\x01\x02", at + 4)) {
        if (wrongCrc.mid(at + 46, 17) != "word/document.xml")
            continue;
        const auto local = qFromLittleEndian<quint32>(wrongCrc.constData() + at + 42);
        // XOR with a nonzero value is sure to change the byte. Both copies of the CRC get the same
        // change, so they still agree with each other and the mismatch shows only against the
        // content itself.
        wrongCrc[at + 16] = char(wrongCrc[at + 16] ^ 0x5a);
        wrongCrc[local + 14] = char(wrongCrc[local + 14] ^ 0x5a);
    }
    writeBytes("wrong-crc.docx", wrongCrc);
    QTest::newRow("main part with a wrong CRC")
        << "wrong-crc.docx"
        << "cannot open: damaged part word/document.xml (CRC error)";

    // Names word/document.xml as the main part. Three packages share it: one lacks that part, one
    // gives it a spreadsheet's content type, and one puts a document type declaration into it.
    const QByteArray rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
    writeZip(path("no-main.docx"),
             {{"[Content_Types].xml",
               R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
              {"_rels/.rels", rels}});
    QTest::newRow("zip without main part") << "no-main.docx"
                                           << "cannot open: missing main document part";

    // The relationship and the part are both present here, so the declared content type alone
    // decides. The reason quotes that type back.
    writeZip(
        path("workbook.docx"),
        {{"[Content_Types].xml",
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>)"},
         {"_rels/.rels", rels},
         {"word/document.xml", "<workbook/>"}});
    QTest::newRow("package of a spreadsheet")
        << "workbook.docx"
        << "cannot open: not a word-processing document "
           "(application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml)";

    // The body is the same valid text as in the accepted files; only the declared package type
    // differs, which shows that the .odt extension does not outweigh it.
    writeOdt(path("sheet.odt"), odtPoint, {}, "application/vnd.oasis.opendocument.spreadsheet");
    QTest::newRow("OpenDocument spreadsheet named .odt")
        << "sheet.odt"
        << "cannot open: an OpenDocument package of type "
           "application/vnd.oasis.opendocument.spreadsheet, not a text document";

    writeZip(path("plain.zip.docx"), {{"readme.txt", "nothing here"}});
    QTest::newRow("zip of something else")
        << "plain.zip.docx"
        << "cannot open: a zip package that is neither Office Open XML nor OpenDocument";

    // Two elements are opened and not closed. The body is just 10 characters long, so column 515
    // comes from the markup writeDocx puts around it: changing that wrapper in TestDocuments moves
    // the number expected here.
    writeDocx(path("broken-xml.docx"), "<w:p><w:r>");
    QTest::newRow("malformed main part")
        << "broken-xml.docx"
        << "cannot open: word/document.xml is malformed at line 1, column 515 "
           "(Start-end tags mismatch)";

    // Apart from the declaration this is an ordinary document, with content types taken from the
    // intact package. The entity b stands for ten times a, 100 characters in all, so the refusal
    // cannot be a matter of size: the declaration itself is enough.
    writeZip(
        path("doctype.docx"),
        {{"[Content_Types].xml", readEntry(path("whole.docx"), "[Content_Types].xml")},
         {"_rels/.rels", rels},
         {"word/document.xml",
          R"(<?xml version="1.0"?><!DOCTYPE w:document [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>)"
          R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>&b;</w:t></w:r></w:p></w:body></w:document>)"}});
    QTest::newRow("entity declarations")
        << "doctype.docx"
        << "cannot open: word/document.xml declares a document type (<!DOCTYPE>), which is "
           "refused";

    // 256 MiB are 268435456 bytes, so the part is exactly 1 MiB over the limit. cleanPath removes
    // the ".." from the path, because the test compares it literally with the path in the error.
    QTest::newRow("part inflating past 256 MiB")
        << QDir::cleanPath(QFINDTESTDATA("../data/packages/oversized-part.docx"))
        << "cannot open: part word/document.xml inflates to 269484032 bytes, more than the 256 "
           "MiB a part may hold";

    QVERIFY(QDir(dir_.path()).mkdir("folder.docx"));
    QTest::newRow("folder") << "folder.docx"
                            << "cannot open: is a folder, not a file";
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
    // The kind of file must be found out before it is opened, or this row would hang instead of
    // failing.
    QVERIFY(::mkfifo(QFile::encodeName(path("pipe.docx")).constData(), 0600) == 0);
    QTest::newRow("named pipe without a writer") << "pipe.docx"
                                                 << "cannot open: is a named pipe, not a file";

    QTest::newRow("missing file") << "missing.docx"
                                  << "cannot open: No such file or directory";
}

void tst_DocumentFiles::refusesWhatItCannotOpen() {
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // Rows normally give a bare name; the full path of the oversized package must not be put
    // behind the temporary folder.
    const QString file = QDir::isAbsolutePath(name) ? name : path(name);
    try {
        word_->Documents().Open(file);
        // QFAIL records the failure and returns; it throws nothing, so the handler below sees only
        // errors from Open.
        QFAIL("opened");
    } catch (const AutomationError& error) {
        QCOMPARE(error.path(), file);
        QCOMPARE(error.reason(), reason);
    }
    // A refused file must leave no half-opened document behind in the collection.
    QCOMPARE(word_->Documents().Count(), 0);
}

void tst_DocumentFiles::saveAsKeepsOpenedFormat_data() {
    QTest::addColumn<Format>("format");
    QTest::newRow("docx") << Format::Docx;
    QTest::newRow("odt") << Format::Odt;
}

void tst_DocumentFiles::saveAsKeepsOpenedFormat() {
    QFETCH(Format, format);

    const QString input = path(format == Format::Docx ? "keep.docx" : "keep.odt");
    write(format, input, format == Format::Docx ? point : odtPoint);
    // The extension .DOC does not choose a format: the saved package must list the same entries as
    // the input, in the same order, for docx and odt alike.
    word_->Documents().Open(input).SaveAs(path("keep-DOKUMENT.DOC"));
    const QStringList entries = entryNames(path("keep-DOKUMENT.DOC"));
    QCOMPARE(entries, entryNames(input));
    QCOMPARE(word_->ActiveDocument().FullName(), path("keep-DOKUMENT.DOC"));
}

// Pairs each template type with the document type it must turn into on saving. Macro support is
// kept: dotm becomes the macro-enabled document type, not the plain one.
void tst_DocumentFiles::templateBecomesDocument_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("templateType");
    QTest::addColumn<QByteArray>("documentType");

    QTest::newRow("dotx")
        << Format::Docx
        << QByteArray(
               "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml")
        << QByteArray(
               "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    QTest::newRow("dotm") << Format::Docx
                          << QByteArray(
                                 "application/vnd.ms-word.template.macroEnabledTemplate.main+xml")
                          << QByteArray("application/vnd.ms-word.document.macroEnabled.main+xml");
    QTest::newRow("ott") << Format::Odt
                         << QByteArray("application/vnd.oasis.opendocument.text-template")
                         << QByteArray("application/vnd.oasis.opendocument.text");
}

void tst_DocumentFiles::templateBecomesDocument() {
    QFETCH(Format, format);
    QFETCH(QByteArray, templateType);
    QFETCH(QByteArray, documentType);

    // Without an extension, nothing but the content tells that the input is a template.
    const QString input = path("template");
    const QString output = path("template-DOKUMENT.DOC");
    if (format == Format::Docx)
        writeDocx(input, point, {}, templateType);
    else
        writeOdt(input, odtPoint, {}, templateType);
    word_->Documents().Open(input).SaveAs(output);

    if (format == Format::Docx) {
        const QByteArray types = readEntry(output, "[Content_Types].xml");
        QVERIFY(
            types.contains(R"(PartName="/word/document.xml" ContentType=")" + documentType + '"'));
        // Checking for the new type is not enough, since an old declaration could have been left
        // standing beside it.
        QVERIFY(!types.contains(templateType));
    } else {
        QCOMPARE(readEntry(output, "mimetype"), documentType);
        // OpenDocument packages begin with an uncompressed mimetype entry, so that the type can be
        // read at a fixed place in the file. Method 0 means stored; a save that rewrites this
        // entry must keep both its position and its method.
        QCOMPARE(entryNames(output).first(), "mimetype");
        QCOMPARE(rawEntry(output, "mimetype").method, 0);
        // The manifest repeats the package type and has to change together with mimetype. The
        // closing quote belongs to the match: "application/vnd.oasis.opendocument.text" is also
        // the beginning of the template type and would be found there without it.
        QVERIFY(
            readEntry(output, "META-INF/manifest.xml")
                .contains(R"(manifest:full-path="/" manifest:version="1.2" manifest:media-type=")" +
                          documentType + '"'));
    }
}

void tst_DocumentFiles::unchangedEntriesStayByteIdentical_data() {
    QTest::addColumn<Format>("format");
    QTest::newRow("docx") << Format::Docx;
    QTest::newRow("odt") << Format::Odt;
}

void tst_DocumentFiles::unchangedEntriesStayByteIdentical() {
    QFETCH(Format, format);

    const QString input = path(format == Format::Docx ? "same.docx" : "same.odt");
    const QString output = path("same-DOKUMENT.DOC");
    write(format, input, format == Format::Docx ? point : odtPoint);
    word_->Documents().Open(input);
    // Select sets the selection of the whole application, and InsertAfter below writes there. The
    // two calls belong together, with no other selection in between.
    word_->ActiveDocument().Bookmarks().Item("IME").Select();
    word_->Selection().InsertAfter("Ana");
    word_->ActiveDocument().SaveAs(output);

    // Comparing the lists first settles that no entry was added, lost or moved; the loop over the
    // input's names then covers the whole package.
    QCOMPARE(entryNames(output), entryNames(input));
    for (const QString& name : entryNames(input)) {
        if (name == bodyPart(format))
            QVERIFY(readEntry(output, name).contains("Ana"));
        else
            QVERIFY2(rawEntry(output, name) == rawEntry(input, name), qPrintable(name));
    }
}

// Covers two failures of a save: a target folder that does not exist and a target name taken by a
// folder. In the first, the missing folder must not be created and the document must keep its old
// name, as if SaveAs had not been called.
void tst_DocumentFiles::saveIntoMissingFolderFailsWithoutFile() {
    writeDocx(path("atomic.docx"), point);
    WordDocument& document = word_->Documents().Open(path("atomic.docx"));
    const QString target = path("missing/atomic-DOKUMENT.DOC");
    try {
        document.SaveAs(target);
        QFAIL("saved");
    } catch (const AutomationError& error) {
        QCOMPARE(error.path(), target);
    }
    QVERIFY(!QFileInfo::exists(path("missing")));
    QCOMPARE(document.FullName(), path("atomic.docx"));

    // A failed save over an existing file leaves it whole and no temporary file beside it.
    QVERIFY(QDir().mkdir(path("busy")));
    // A folder stands where the file should go. Its parent can be written to, so a temporary file
    // may well come into being before the save fails; the listing includes hidden names so that
    // one starting with a dot would show up as well.
    QVERIFY(QDir().mkdir(path("busy/target.docx")));
    QVERIFY_THROWS_EXCEPTION(AutomationError, document.SaveAs(path("busy/target.docx")));
    QCOMPARE(QDir(path("busy")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"target.docx"});
}

// Keeps 200 documents open in one application and checks that each lets go of its content once
// saved, so memory does not grow with the size of a batch.
void tst_DocumentFiles::savedDocumentKeepsOnlyItsPath() {
    writeDocx(path("batch.docx"), point);
    for (int i = 0; i < 200; ++i) {
        // Opening the same path again gives a further document, not the earlier one, as the count
        // of 200 confirms. The earlier one has moved on to its own batch file by then.
        WordDocument& document = word_->Documents().Open(path("batch.docx"));
        document.Bookmarks().Item("IME").Select();
        word_->Selection().InsertAfter(QString::number(i));
        document.SaveAs(path("batch-%1.docx").arg(i));
    }
    QCOMPARE(word_->Documents().Count(), 200);
    int holding = 0;
    // HoldsContent adds 1 for each document that still has its content in memory, so the sum must
    // come out as 0.
    word_->Documents().forEach(
        [&](const WordDocument& document) { holding += document.HoldsContent(); });
    QCOMPARE(holding, 0);

    // The saved file is read again when the content is needed, and further edits build on it.
    WordDocument& last = word_->ActiveDocument();
    // The active document is the last one opened, number 199. Selecting in it needs the content,
    // so the file is read back in, which the next check shows.
    last.Bookmarks().Item("IME").Select();
    QVERIFY(last.HoldsContent());
    // New text goes in at the bookmark, ahead of what was inserted there before: "199" is already
    // in place, and adding "Ana " gives "Ime: Ana 199".
    word_->Selection().InsertAfter("Ana ");
    last.Save();
    QVERIFY(!last.HoldsContent());
    QCOMPARE(paragraphTexts(Format::Docx, readEntry(path("batch-199.docx"), "word/document.xml")),
             QStringList{"Ime: Ana 199"});
}

void tst_DocumentFiles::legacyFileNeedsLibreOffice() {
    // A program name that cannot be found makes the outcome the same whether or not LibreOffice is
    // installed.
    AutomationSettings::setOfficeProgram("sorvi-no-such-office");
    QFile legacy(path("legacy.doc"));
    QVERIFY(legacy.open(QIODevice::WriteOnly));
    // The 8 leading bytes and 504 zeros make 512. The zeros are added by count because a
    // QByteArray built from a literal ends at its first zero byte.
    legacy.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(504, '\0'));
    legacy.close();
    try {
        word_->Documents().Open(path("legacy.doc"));
        QFAIL("opened");
    } catch (const AutomationError& error) {
        QCOMPARE(error.path(), path("legacy.doc"));
        QVERIFY(error.reason().startsWith("cannot open"));
    }
    writeDocx(path("no-pdf.docx"), point);
    // Opening the docx needs no outside program, as other tests show; it is the export to PDF that
    // does. It must fail without leaving an output file.
    QVERIFY_THROWS_EXCEPTION(AutomationError,
                             word_->Documents().Open(path("no-pdf.docx")).SaveAs(path("out.pdf")));
    QVERIFY(!QFileInfo::exists(path("out.pdf")));
}

void tst_DocumentFiles::legacyFileOpensThroughLibreOffice() {
    if (!hasLibreOffice())
        QSKIP("LibreOffice is not installed");
    writeDocx(path("source.docx"), point);
    QProcess convert;
    // Calls soffice directly to make a real .doc as input. The profile inside the temporary folder
    // keeps the run apart from the user's own settings and from a LibreOffice that is already
    // running.
    convert.start("soffice",
                  {"-env:UserInstallation=file://" + path("profile"), "--headless", "--convert-to",
                   "doc", "--outdir", path("legacy"), path("source.docx")});
    QVERIFY2(convert.waitForFinished(LibreOfficeDeadlineMs), "LibreOffice did not finish");
    const QString legacy = path("legacy/source.doc");
    // The exit code is not looked at, so the existence of the file is what shows that the
    // conversion worked.
    QVERIFY(QFileInfo::exists(legacy));

    WordDocument& document = word_->Documents().Open(legacy);
    // The legacy format is not kept: after conversion the document is Office Open XML, and saving
    // it under .DOC below writes a package whose word/document.xml can be read.
    QCOMPARE(document.Format(), DocumentFormat::OfficeOpenXml);
    document.Bookmarks().Item("ime").Select();
    word_->Selection().InsertAfter("Ana");
    document.SaveAs(path("legacy-DOKUMENT.DOC"));
    QVERIFY(
        paragraphTexts(Format::Docx, readEntry(path("legacy-DOKUMENT.DOC"), "word/document.xml"))
            .contains("Ime: Ana"));
}

void tst_DocumentFiles::pdfExportThroughLibreOffice() {
    if (!hasLibreOffice())
        QSKIP("LibreOffice is not installed");
    writeOdt(path("export.odt"), odtPoint);
    WordDocument& document = word_->Documents().Open(path("export.odt"));
    // Here the extension does decide, in contrast to .DOC, and its upper case makes no difference.
    document.SaveAs(path("export.PDF"));
    QFile pdf(path("export.PDF"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QCOMPARE(document.FullName(), path("export.PDF"));
}

void tst_DocumentFiles::libreOfficeReadsValuesInOrder_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("body");

    // F1 stands in the middle of a paragraph and F2 at the end of one, so the test sees both what
    // happens to text after a bookmark and a plain append.
    QTest::newRow("docx")
        << Format::Docx
        << R"(<w:p><w:r><w:t xml:space="preserve">Spoštovani </w:t></w:r><w:bookmarkStart w:id="0" w:name="F1"/><w:bookmarkEnd w:id="0"/><w:r><w:t xml:space="preserve"> hvala</w:t></w:r></w:p><w:p><w:r><w:t xml:space="preserve">Znesek: </w:t></w:r><w:bookmarkStart w:id="1" w:name="F2"/><w:bookmarkEnd w:id="1"/></w:p>)";
    QTest::newRow("odt")
        << Format::Odt
        << R"(<text:p>Spoštovani <text:bookmark text:name="F1"/> hvala</text:p><text:p>Znesek: <text:bookmark text:name="F2"/></text:p>)";
}

void tst_DocumentFiles::libreOfficeReadsValuesInOrder() {
    QFETCH(Format, format);
    QFETCH(QString, body);
    if (!hasLibreOffice())
        QSKIP("LibreOffice is not installed");

    const QString input = path(format == Format::Docx ? "lo.docx" : "lo.odt");
    write(format, input, body);
    word_->Documents().Open(input);
    const QStringList names{"F1", "F1", "F1", "F2"};
    const QStringList values{"Kovač & sin", "Novak <d.o.o.>", "Šiška \"Ž\"", "100\t€"};
    // Goes backwards because each insertion lands before the earlier ones at the same bookmark.
    // For F1 the order is "\rŠiška", "\rNovak", then "Kovač" without a break, which reads forwards
    // as Kovač, Novak, Šiška. Going forwards would reverse the rows.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const bool sameAsPrevious = i > 0 && names[i - 1] == names[i];
        word_->ActiveDocument().Bookmarks().Item(names[i]).Select();
        // "\r" starts a new paragraph. Only the first value of a bookmark goes without it, so that
        // it stays on the line of its label; " hvala" ends up behind the last value.
        word_->Selection().InsertAfter(sameAsPrevious ? "\r" + values[i] : values[i]);
    }
    const QString output = path(format == Format::Docx ? "lo-out.docx" : "lo-out.odt");
    word_->ActiveDocument().SaveAs(output);

    QProcess convert;
    convert.start("soffice",
                  {"-env:UserInstallation=file://" + path("profile"), "--headless", "--convert-to",
                   "txt:Text (encoded):UTF8", "--outdir", path("txt"), output});
    QVERIFY2(convert.waitForFinished(LibreOfficeDeadlineMs), "LibreOffice did not finish");
    QFile text(path("txt/") + QFileInfo(output).completeBaseName() + ".txt");
    QVERIFY(text.open(QIODevice::ReadOnly));
    QString read = QString::fromUtf8(text.readAll());
    // Drops the byte order mark, which would otherwise stick to the first word and break the
    // comparison. Carriage returns and empty lines are removed below for the same reason.
    read.remove(QChar(0xFEFF));
    QCOMPARE(read.split('\n', Qt::SkipEmptyParts).replaceInStrings("\r", ""),
             (QStringList{"Spoštovani Kovač & sin", "Novak <d.o.o.>", "Šiška \"Ž\" hvala",
                          "Znesek: 100\t€"}));
}

// Defines main with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_DocumentFiles)
#include "tst_documentfiles.moc"
