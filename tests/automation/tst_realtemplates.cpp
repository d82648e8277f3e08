/*
 * Fills the .odt, .ott and .docx templates of the table below through FillWordDocument and checks
 * each result from two sides: the text LibreOffice renders to PDF, and the raw zip entries.
 * initTestCase does the filling and converting once and leaves the documents in dir_ and the page
 * texts in pdfTexts_; the test functions afterwards only read them. One static table feeds both
 * the text and the byte checks, so a new row gets both. soffice and pdftotext must be on the PATH,
 * otherwise initTestCase fails and Qt Test runs no test function.
 */
#include "DocumentAssembly.h"
#include "ModuleTables.h"
#include "TestDocuments.h"
#include "UserInteraction.h"
#include "WordApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <vector>

using namespace TestDocuments;

namespace {

// One template of tests/data/templates, the bookmark table it is filled with (rows of one column
// in row order), the texts a reader must find in the result, in this order, and the parts that
// take the values (every other entry must stay as it was).
struct Case {
    // Also the row name in caseRows and the key of pdfTexts_, so it must be unique in the table.
    const char* file;
    // A repeated name gives one bookmark several rows. In the lists, STORITEV with "Voda" and
    // "Čiščenje" yields two items, numbered 2 and 3, and the item that follows becomes number 4.
    std::vector<std::pair<const char*, const char*>> values;
    // Each text is searched after the end of the one before it. The list also tells how often a
    // value may occur in the page text, so fixed text that repeats a value has to be listed here
    // too.
    QStringList expected;
    // Works in both directions: a listed part must really differ from the template, so naming one
    // that stays the same fails as well.
    QStringList changedParts;
};

// Built on the first call and shared by initTestCase and caseRows, so what is filled and what is
// checked come from the same rows.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"lo-letter.odt",
         {{"DATUM", "5.1.2026"},
          {"IME", "Ana Novak"},
          {"NASLOV", "Obala 1"},
          {"NASLOV", "6000 Koper"},
          {"PLOVILO", "Galeb"},
          {"ZNESEK", "120,00"}},
         {"Koper, 5.1.2026", "Ana Novak", "Obala 1", "6000 Koper", "Spoštovani,",
          "za privez plovila Galeb vam zaračunavamo 120,00 EUR.", "Lep pozdrav,"},
         {"content.xml"}},
        {"lo-letter.docx",
         {{"DATUM", "5.1.2026"},
          {"IME", "Ana Novak"},
          {"NASLOV", "Obala 1"},
          {"NASLOV", "6000 Koper"},
          {"PLOVILO", "Galeb"},
          {"ZNESEK", "120,00"}},
         {"Koper, 5.1.2026", "Ana Novak", "Obala 1", "6000 Koper", "Spoštovani,",
          "za privez plovila Galeb vam zaračunavamo 120,00 EUR.", "Lep pozdrav,"},
         {"word/document.xml"}},
        // A template is saved as its document type: mimetype and manifest change with it.
        {"lo-letter.ott",
         {{"IME", "Ana Novak"}, {"PLOVILO", "Galeb"}},
         {"Ana Novak", "za privez plovila Galeb vam zaračunavamo EUR."},
         {"mimetype", "META-INF/manifest.xml", "content.xml"}},
        {"lo-table-cell.odt",
         {{"IME", "Ana Novak"}, {"ZNESEK", "120,00"}},
         {"Pred tabelo", "Ime:", "Ana Novak", "Znesek:", "120,00 EUR", "Po tabeli"},
         {"content.xml"}},
        {"lo-table-cell.docx",
         {{"IME", "Ana Novak"}, {"ZNESEK", "120,00"}},
         {"Pred tabelo", "Ime:", "Ana Novak", "Znesek:", "120,00 EUR", "Po tabeli"},
         {"word/document.xml"}},
        {"word-table-cell.docx",
         {{"IME", "Ana Novak"}, {"ZNESEK", "120,00"}},
         {"Pred tabelo", "Ime:", "Ana Novak", "Znesek:", "120,00 EUR", "Po tabeli"},
         {"word/document.xml"}},
        {"lo-header-footer.odt",
         {{"GLAVA", "Marina Koper"}, {"TELO", "Opomin"}, {"NOGA", "Obala 1"}},
         {"Glava: Marina Koper", "Telo: Opomin", "Noga: Obala 1"},
         {"content.xml", "styles.xml"}},
        {"lo-header-footer.docx",
         {{"GLAVA", "Marina Koper"}, {"TELO", "Opomin"}, {"NOGA", "Obala 1"}},
         {"Glava: Marina Koper", "Telo: Opomin", "Noga: Obala 1"},
         {"word/document.xml", "word/header1.xml", "word/footer1.xml"}},
        {"word-header-footer.docx",
         {{"GLAVA", "Marina Koper"}, {"TELO", "Opomin"}, {"NOGA", "Obala 1"}},
         {"Glava: Marina Koper", "Telo: Opomin", "Noga: Obala 1"},
         {"word/document.xml", "word/header1.xml", "word/footer1.xml"}},
        {"word-byte-order-mark.docx",
         {{"GLAVA", "Marina Koper"}, {"TELO", "Opomin"}, {"NOGA", "Obala 1"}},
         {"Glava: Marina Koper", "Telo: Opomin", "Noga: Obala 1"},
         {"word/document.xml", "word/header1.xml", "word/footer1.xml"}},
        {"lo-footnote.odt",
         {{"OPOMBA", "plačljivo v 8 dneh"}},
         {"Račun1 za privez.", "1 Opomba: plačljivo v 8 dneh"},
         {"content.xml"}},
        {"lo-footnote.docx",
         {{"OPOMBA", "plačljivo v 8 dneh"}},
         {"Račun1 za privez.", "1 Opomba: plačljivo v 8 dneh"},
         {"word/footnotes.xml"}},
        {"word-footnote.docx",
         {{"OPOMBA", "plačljivo v 8 dneh"}, {"SKLIC", "pogodba 12/2026"}},
         {"Račun1 za privez.", "Glej opombo", "1 Opomba: plačljivo v 8 dneh",
          "Sklic: pogodba 12/2026"},
         {"word/footnotes.xml", "word/endnotes.xml"}},
        // The frame stands beside the text of the paragraph it is anchored to.
        {"lo-text-box.odt",
         {{"OKVIR", "Ana Novak"}},
         {"Pred okvirjem", "V okvirju: Ana Novak"},
         {"content.xml"}},
        {"lo-text-box.docx",
         {{"OKVIR", "Ana Novak"}},
         {"Pred okvirjem", "V okvirju: Ana Novak"},
         {"word/document.xml"}},
        {"word-text-box.docx",
         {{"OKVIR", "Ana Novak"}},
         {"Pred okvirjem", "V okvirju: Ana Novak", "Po okvirju"},
         {"word/document.xml"}},
        {"lo-list.odt",
         {{"STORITEV", "Voda"}, {"STORITEV", "Čiščenje"}},
         {"Storitve:", "1. Privez", "2. Voda", "3. Čiščenje", "4. Elektrika"},
         {"content.xml"}},
        {"lo-list.docx",
         {{"STORITEV", "Voda"}, {"STORITEV", "Čiščenje"}},
         {"Storitve:", "1. Privez", "2. Voda", "3. Čiščenje", "4. Elektrika"},
         {"word/document.xml"}},
        {"word-list.docx",
         {{"STORITEV", "Voda"}, {"STORITEV", "Čiščenje"}},
         {"Storitve:", "1. Privez", "2. Voda", "3. Čiščenje", "4. Elektrika"},
         {"word/document.xml"}},
        {"lo-field.odt", {{"KUPEC", "Ana Novak"}}, {"Stran 1: Ana Novak"}, {"content.xml"}},
        {"lo-field.docx", {{"KUPEC", "Ana Novak"}}, {"Stran 1: Ana Novak"}, {"word/document.xml"}},
        {"word-field.docx",
         {{"KUPEC", "Ana Novak"}},
         {"Stran 1: Ana Novak od 1"},
         {"word/document.xml"}},
        // A range across two paragraphs takes the value after its end. LibreOffice saves such a
        // range in .docx as a point in each paragraph under one name: the first is the bookmark.
        {"lo-spanning-paragraphs.odt",
         {{"OBSEG", "NOVO"}},
         {"Prvi odstavek", "drugiNOVO odstavek"},
         {"content.xml"}},
        {"lo-spanning-paragraphs.docx",
         {{"OBSEG", "NOVO"}},
         {"Prvi NOVOodstavek", "drugi odstavek"},
         {"word/document.xml"}},
        {"word-spanning-paragraphs.docx",
         {{"OBSEG", "NOVO"}, {"MED", "Med: "}},
         {"Prvi odstavek", "drugiNOVO odstavek", "tretji", "Med: konec"},
         {"word/document.xml"}},
        {"word-proofing-rsid.docx",
         {{"IME", "g. Novak"}, {"PLOVILO", "Galeb"}},
         {"Spoštovani g. Novak,", "Plovilo Galeb je privezano."},
         {"word/document.xml"}},
        {"word-smart-tag.docx",
         {{"IME", "Ana "}, {"POSTA", " (6000)"}},
         {"Kupec: Ana Novak iz Kopra (6000)"},
         {"word/document.xml"}},
        {"word-content-control.docx",
         {{"KUPEC", "Jadro"}, {"PLOVILO", "Galeb"}, {"ZNESEK", "120,00"}},
         {"Kupec: Jadro d.o.o.", "Plovilo: Galeb", "Znesek: [znesek]120,00 EUR"},
         {"word/document.xml"}},
        {"word-strict.docx",
         {{"KUPEC", "Ana Novak"}, {"GLAVA", "Marina Koper"}},
         {"Glava: Marina Koper", "Kupec: Ana Novak"},
         {"word/document.xml", "word/header1.xml"}},
        {"lo-image.odt", {{"MARINA", "Koper"}}, {"Marina: Koper"}, {"content.xml"}},
        {"lo-image.docx", {{"MARINA", "Koper"}}, {"Marina: Koper"}, {"word/document.xml"}},
        {"word-image.docx", {{"MARINA", "Koper"}}, {"Marina: Koper"}, {"word/document.xml"}},
        {"word-comments-tracked-changes.docx",
         {{"POPUST", "15"}, {"DODATEK", "Ana"}},
         {"popust: 15%", "Dodano: Ana"},
         {"word/document.xml"}},
    };
    return all;
}

// Runs program with arguments and a deadline; returns its standard output.
QByteArray run(const QString& program, const QStringList& arguments) {
    // Failure is reported only as a warning. The caller has to notice it from what is missing, as
    // initTestCase does with the PDF files.
    QProcess process;
    process.start(program, arguments);
    // Two minutes, because a single call may convert the whole set of documents. A program that
    // could not be started ends up in this branch too, since waitForFinished returns false for it.
    if (!process.waitForFinished(120'000)) {
        process.kill();
        // Gives the killed process up to 5 s to end before the QProcess object is destroyed.
        process.waitForFinished(5'000);
        qWarning() << program << "did not finish in time";
        return {};
    }
    // Standard error is read only after a crash or a nonzero exit; what the program had written to
    // standard output is still returned.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning() << program << "failed:" << process.readAllStandardError();
    return process.readAllStandardOutput();
}

// The text as a reader sees it: every run of blanks, tabs and line ends as one blank.
QString normalized(QString text) {
    // Also takes in the form feed pdftotext puts after a page. "Ime:    Ana Novak" followed by a
    // line end and a form feed becomes "Ime: Ana Novak", so the expected texts need not know the
    // column widths or line breaks of the layout.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.replace(blanks, QStringLiteral(" ")).trimmed();
}

} // namespace

// Templates as word processors write them, filled through document assembly, read back by
// LibreOffice (PDF text) and compared entry by entry with the template.
class tst_RealTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void readerFindsValuesInOrder_data();
    void readerFindsValuesInOrder();

    void untouchedEntriesStayByteIdentical_data();
    void untouchedEntriesStayByteIdentical();

    void textBoxFillsBothCopies_data();
    void textBoxFillsBothCopies();

private:
    void caseRows();
    static QString templatePath(const QString& file);
    // The filled document, named apart from its twin in the other format (lo-x.odt, lo-x.docx).
    QString outputPath(const QString& file) const {
        // The names have to differ before the suffix, because LibreOffice names the PDF after that
        // part. lo-letter.odt and lo-letter.docx become lo-letter-odt.odt and lo-letter-docx.docx,
        // which gives two PDF files instead of one overwriting the other.
        const QFileInfo name(file);
        return dir_.filePath(name.completeBaseName() + '-' + name.suffix() + '.' + name.suffix());
    }

    // Holds the filled documents, the PDF folder and the LibreOffice profile, and is removed
    // together with the test object.
    QTemporaryDir dir_;
    // Page text by template name, written by initTestCase. A missing key reads as an empty string,
    // which fails on the first expected text.
    QHash<QString, QString> pdfTexts_;
};

// Empty when the template is not found; initTestCase turns that into a failure that names the
// file.
QString tst_RealTemplates::templatePath(const QString& file) {
    return QFINDTESTDATA(QStringLiteral("../data/templates/") + file);
}

// A failed check returns at once and ends the run, since the later tests depend on every document
// and PDF made here.
void tst_RealTemplates::initTestCase() {
    QVERIFY(dir_.isValid());
    // findExecutable searches the PATH and returns an empty string when there is no such program.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!soffice.isEmpty() && !pdftotext.isEmpty(),
             "LibreOffice and poppler-utils are needed: scripts/install-deps --test");

    // The export's message for a template it cannot open explains a failure below.
    QStringList messages;
    // Each request is answered at once with a default UserAnswer and only its text is kept, so
    // filling does not wait for a user.
    SetUserInteraction([&messages](const UserRequest& request) {
        messages << request.text;
        return UserAnswer{};
    });
    QStringList outputs;
    for (const Case& test : cases()) {
        const QString input = templatePath(test.file);
        QVERIFY2(!input.isEmpty(), test.file);
        // The bookmark table is global and FillWordDocument reads it, so it is emptied before each
        // template; otherwise rows of the previous one would still count.
        BookmarkCount = 0;
        for (const auto& [name, value] : test.values) {
            // Rows start at 1, so the count is raised before it serves as the index. For
            // lo-letter.odt DATUM gets row 1, the two NASLOV values rows 3 and 4, ZNESEK row 6,
            // and the count ends at 6.
            ++BookmarkCount;
            BookmarkNames[BookmarkCount] = QString::fromUtf8(name);
            BookmarkValues[BookmarkCount] = QString::fromUtf8(value);
        }
        // 0 means success; any other result fails with the messages collected so far.
        QVERIFY2(FillWordDocument(input, outputPath(test.file), 2, AssemblyVariant::Export) == 0,
                 qPrintable(messages.join(u'\n')));
        outputs << outputPath(test.file);
    }

    // One LibreOffice run reads every result.
    const QString pdfFolder = dir_.filePath(QStringLiteral("pdf"));
    // A profile of its own keeps this run apart from a LibreOffice the user may have open: with a
    // shared profile the running one would take over the request, and the user's settings could
    // affect the layout.
    run(soffice, QStringList{"-env:UserInstallation=" +
                                 QUrl::fromLocalFile(dir_.filePath("profile")).toString(),
                             "--headless", "--convert-to", "pdf", "--outdir", pdfFolder} +
                     outputs);
    for (const Case& test : cases()) {
        const QString file = QString::fromUtf8(test.file);
        // The converter keeps the base name and changes the suffix: lo-letter-odt.odt is expected
        // as lo-letter-odt.pdf.
        const QString pdf =
            QDir(pdfFolder).filePath(QFileInfo(outputPath(file)).completeBaseName() + ".pdf");
        // The place where a failed or stopped conversion shows, since run itself only warns.
        QVERIFY2(QFileInfo::exists(pdf), qPrintable("LibreOffice did not read " + file));
        // The final "-" sends the text to standard output. With -layout the cells of a table row
        // stay side by side, so "Ime:" is followed by its value "Ana Novak".
        pdfTexts_[file] =
            normalized(QString::fromUtf8(run(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"})));
    }
}

void tst_RealTemplates::cleanupTestCase() {
    // An instance outlives its handles, so one left over from filling has to be quit explicitly.
    if (WordApplicationRef word = WordApplication::GetActiveObject())
        word->Quit();
    BookmarkCount = 0;
    // An empty handler replaces the lambda installed by initTestCase.
    SetUserInteraction({});
}

// Serves both tests that go through the whole table. QFETCH finds a column by its name, so a test
// takes only those it needs, but the values of a row must follow the order in which the columns
// were added.
void tst_RealTemplates::caseRows() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("changedParts");
    QTest::addColumn<QStringList>("values");
    for (const Case& test : cases()) {
        QStringList values;
        // The bookmark names are dropped: the checks on the page text need only the values.
        for (const auto& [name, value] : test.values)
            values << QString::fromUtf8(value);
        QTest::newRow(test.file) << QString::fromUtf8(test.file) << test.expected
                                 << test.changedParts << values;
    }
}

void tst_RealTemplates::readerFindsValuesInOrder_data() {
    caseRows();
}

void tst_RealTemplates::readerFindsValuesInOrder() {
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, values);

    const QString text = pdfTexts_.value(file);
    // Moves past each text found, which is what checks the order. In lo-field.odt "Stran 1: Ana
    // Novak" found at 0 moves it to 18, and a further text would have to start there or later.
    qsizetype from = 0;
    for (const QString& fragment : expected) {
        const qsizetype at = text.indexOf(fragment, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" not found after \"%2\" in: %3")
                                         .arg(fragment, text.left(from), text)));
        from = at + fragment.size();
    }
    // Each value stands once per place it is expected, never twice.
    for (const QString& value : values) {
        // Values may carry blanks at their ends, such as "Ana " or " (6000)", which the normalized
        // page text can merge or lose, so they are counted without them.
        const QString trimmed = value.trimmed();
        // The separator keeps a value from matching across the border of two expected texts. For
        // lo-letter.odt "Galeb" stands in one of them, so the page must show it exactly once.
        const qsizetype wanted = expected.join(u'|').count(trimmed);
        QVERIFY2(text.count(trimmed) == wanted,
                 qPrintable(QStringLiteral("\"%1\" %2 times, expected %3, in: %4")
                                .arg(trimmed)
                                .arg(text.count(trimmed))
                                .arg(wanted)
                                .arg(text)));
    }
}

void tst_RealTemplates::untouchedEntriesStayByteIdentical_data() {
    caseRows();
}

void tst_RealTemplates::untouchedEntriesStayByteIdentical() {
    QFETCH(QString, file);
    QFETCH(QStringList, changedParts);

    // Both lists follow the order of the archive, so position i means the same entry in both once
    // the names have been compared.
    const std::vector<StoredEntry> before = storedEntries(templatePath(file));
    const std::vector<StoredEntry> after = storedEntries(outputPath(file));
    QStringList namesBefore;
    QStringList namesAfter;
    for (const StoredEntry& entry : before)
        namesBefore << entry.name;
    for (const StoredEntry& entry : after)
        namesAfter << entry.name;
    // Compares names, their order and their number together. It must stay ahead of the loop, which
    // indexes after with positions of before.
    QCOMPARE(namesAfter, namesBefore);
    for (size_t i = 0; i < before.size(); ++i) {
        const QString& name = before[i].name;
        if (changedParts.contains(name)) {
            // Catches a fill that silently did nothing, which the comparisons below would accept.
            QVERIFY2(after[i].data != before[i].data, qPrintable(name + " kept its content"));
            continue;
        }
        // Record, extra field and data are compared one by one so that the message tells which of
        // them differs.
        QVERIFY2(after[i].centralRecord == before[i].centralRecord,
                 qPrintable(name + ": central directory record differs"));
        QVERIFY2(after[i].localExtra == before[i].localExtra,
                 qPrintable(name + ": local extra field differs"));
        QVERIFY2(after[i].data == before[i].data, qPrintable(name + ": data differs"));
    }
}

// Has a column and rows of its own, because only these two documents are checked for a second copy
// of the text box.
void tst_RealTemplates::textBoxFillsBothCopies_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("written by hand") << "word-text-box.docx";
    QTest::newRow("LibreOffice: a bookmark id per copy") << "lo-text-box.docx";
}

void tst_RealTemplates::textBoxFillsBothCopies() {
    QFETCH(QString, file);

    // Word shows the drawing, older readers the fallback: both copies carry the value.
    const QByteArray body = readEntry(outputPath(file), "word/document.xml");
    // Counts whole paragraphs that equal the text. The PDF check cannot see this: there the value
    // must appear once, since a reader displays only one of the copies.
    QCOMPARE(paragraphTexts(Format::Docx, body).count("V okvirju: Ana Novak"), 2);
}

// The programs run headless and the test has no widgets, so a main without a GUI application is
// enough.
QTEST_GUILESS_MAIN(tst_RealTemplates)
#include "tst_realtemplates.moc"
