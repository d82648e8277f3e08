/*
 * Builds small .docx and .odt packages, fills their bookmarks through the automation objects, and
 * checks the parts read back from the saved file. A test's data function supplies markup and
 * expected results. The test then opens the document, selects a bookmark, calls InsertAfter and
 * saves, either through fill or step by step where it needs the input file or the document object.
 * Two ways of writing a part are covered: splicing text into the stored bytes, and writing out a
 * parsed tree. Each row gets its own application object, while the temporary directory is shared
 * by the whole run.
 */
#include "TestDocuments.h"
#include "WordApplication.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <pugixml.hpp>

#include <sstream>

using namespace TestDocuments;

// Lets Format pass through QTest's data columns, which hold their values by meta type.
Q_DECLARE_METATYPE(TestDocuments::Format)

// Text inserted at bookmarks of .docx and .odt documents, read back from the saved files.
class tst_BookmarkInsertion : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each data row, not once per test function, so no
    // open document or selection is handed on from one row to the next.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once per row. Renaming one of a pair without the other breaks the
    // link.
    void insertsAtBookmark_data();
    void insertsAtBookmark();

    void keepsFormattingAtBookmark_data();
    void keepsFormattingAtBookmark();

    void splitParagraphsKeepTheirStyle_data();
    void splitParagraphsKeepTheirStyle();

    void listRowsBecomeListItems_data();
    void listRowsBecomeListItems();

    void bookmarkNamesIgnoreLetterCase_data();
    void bookmarkNamesIgnoreLetterCase();

    void filledPartKeepsItsStoredMarkup_data();
    void filledPartKeepsItsStoredMarkup();

    void lineBreakHandsThePartToTheTree_data();
    void lineBreakHandsThePartToTheTree();

    void splicedLineIsWhatTheTreeWrites_data();
    void splicedLineIsWhatTheTreeWrites();

private:
    // Opens a document of format with body and header, inserts values one after another at
    // bookmark, saves it and returns the saved file. bodyInUtf16 stores the body part in UTF-16,
    // which is never spliced into.
    QString fill(Format format, const QString& body, const QString& header, const QString& bookmark,
                 const QStringList& values, bool bodyInUtf16 = false);

    // Lives as long as the test object, so files of earlier rows are still there when later rows
    // run. A test either takes numbered names from fill or writes its fixed-name input again
    // before opening it.
    QTemporaryDir dir_;
    // Set by init and released by cleanup, so it is valid just while a row runs.
    WordApplicationRef word_;
};

void tst_BookmarkInsertion::init() {
    word_ = WordApplication::Create();
}

// Runs after a failed check too, since a failing QCOMPARE or QVERIFY merely returns from the test
// slot. Quit has to come first, because reset gives up the reference it is called through.
void tst_BookmarkInsertion::cleanup() {
    word_->Quit();
    word_.reset();
}

namespace {

// The package at path with its body part stored in UTF-16.
void storeBodyInUtf16(Format format, const QString& path) {
    // The archive is read completely into memory before it is written back to the same path.
    // Entries other than the body keep their bytes.
    std::vector<Entry> entries;
    for (const QString& name : entryNames(path)) {
        QByteArray data = readEntry(path, name);
        if (name == bodyPart(format)) {
            // The declaration has to agree with the new byte form. The replacement matches this
            // exact spelling, so a declaration in single quotes or lower case would stay as it is
            // and contradict the bytes.
            const QString text =
                QString::fromUtf8(data).replace(R"(encoding="UTF-8")", R"(encoding="UTF-16")");
            // The two leading bytes are the little-endian byte order mark, added by hand because
            // the encoder writes none by default.
            data = "\xff\xfe" + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(text));
        }
        // Entries go back in the order entryNames lists them. ODF expects mimetype to come first
        // and uncompressed, so that entry is marked apart from the others.
        entries.push_back(Entry{name, data, name == "mimetype"});
    }
    writeZip(path, entries);
}

// part as the engine writes a whole tree.
QByteArray printedTree(const QByteArray& part) {
    // Parsing and printing again evens out spellings that mean the same, such as single or double
    // quotes and a character reference or the character itself. What still differs afterwards is a
    // difference in content.
    pugi::xml_document document;
    // parse_ws_pcdata keeps text nodes made of blanks alone, which pugixml drops by default;
    // without it a lost blank would go unnoticed. parse_full also keeps comments, processing
    // instructions and the declaration. A part that fails to parse comes back with a prefix, so
    // the comparison fails and shows the bytes.
    if (!document.load_buffer(part.constData(), size_t(part.size()),
                              pugi::parse_full | pugi::parse_ws_pcdata))
        return "malformed: " + part;
    std::ostringstream out;
    // Raw format adds no indentation or line ends. The no-declaration flag merely stops pugixml
    // from adding a default declaration; one that was parsed is a node of the tree and is still
    // printed.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

} // namespace

// Goes through the public objects just as a client would: open, look up, select, insert, save. The
// result is empty when the bookmark is missing before any of the values, so callers check for that
// before they read the file.
QString tst_BookmarkInsertion::fill(Format format, const QString& body, const QString& header,
                                    const QString& bookmark, const QStringList& values,
                                    bool bodyInUtf16) {
    // Counts on across rows and tests, giving doc1.docx with doc1-DOKUMENT.DOC, then doc2 and so
    // on. A test that calls fill twice with one body therefore keeps both results.
    static int serial = 0;
    const QString base = dir_.filePath(QStringLiteral("doc%1").arg(++serial));
    const QString input = base + (format == Format::Docx ? ".docx" : ".odt");
    write(format, input, body, header);
    // Must happen before Open, which is to see the UTF-16 body.
    if (bodyInUtf16)
        storeBodyInUtf16(format, input);
    word_->Documents().Open(input);
    for (const QString& value : values) {
        // Asked again before each value, so an insertion that destroys the bookmark makes the next
        // round return empty instead of passing unnoticed.
        if (!word_->ActiveDocument().Bookmarks().Exists(bookmark))
            return {};
        // Selecting anew puts each value at the bookmark itself and not behind the previous value.
        // At a point bookmark, a1 followed by a2 therefore reads a2a1.
        word_->ActiveDocument().Bookmarks().Item(bookmark).Select();
        word_->Selection().InsertAfter(value);
    }
    // The name ends in .DOC for both formats, yet the tests read the result as a package of the
    // input's format. The extension must not decide what is written.
    const QString output = base + "-DOKUMENT.DOC";
    word_->ActiveDocument().SaveAs(output);
    return output;
}

// The paragraphs column lists the text of each paragraph in the part in document order, empty ones
// included. inHeader tells whether the header or the body is read back.
void tst_BookmarkInsertion::insertsAtBookmark_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("inHeader");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("paragraphs");

    // Rows of a repeated column arrive last to first, each at the same bookmark. After "\rC" the
    // text is "Spoštovani " and "C hvala"; "\rB" puts "B" between them; "A" completes the first
    // line. This works only if the bookmark stays in front of the break it was used for.
    const QStringList rowsLastToFirst{"\rC", "\rB", "A"};
    const QStringList rowsInOrder{"Spoštovani A", "B", "C hvala"};

    QTest::newRow("docx point, repeated column")
        << Format::Docx
        << R"(<w:p><w:r><w:t xml:space="preserve">Spoštovani </w:t></w:r><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkEnd w:id="0"/><w:r><w:t xml:space="preserve"> hvala</w:t></w:r></w:p>)"
        << "" << false << rowsLastToFirst << rowsInOrder;
    QTest::newRow("odt point, repeated column")
        << Format::Odt
        << R"(<text:p>Spoštovani <text:bookmark text:name="PRIIMEK"/> hvala</text:p>)"
        << "" << false << rowsLastToFirst << rowsInOrder;
    // A split inside two open spans has to close and reopen both. The text behind the bookmark, "
    // hv" in the inner and "ala" in the outer span, must end up together in the last paragraph.
    QTest::newRow("odt point in nested spans, repeated column")
        << Format::Odt
        << R"(<text:p><text:span text:style-name="T1">Spoštovani <text:span text:style-name="T2"><text:bookmark text:name="PRIIMEK"/> hv</text:span>ala</text:span></text:p>)"
        << "" << false << rowsLastToFirst << rowsInOrder;

    // InsertAfter adds behind the end of a range, so "100 EUR" stays and " (sto)" follows it.
    QTest::newRow("docx range keeps its content")
        << Format::Docx
        << R"(<w:p><w:r><w:t xml:space="preserve">Znesek: </w:t></w:r><w:bookmarkStart w:id="1" w:name="PRIIMEK"/><w:r><w:t>100 EUR</w:t></w:r><w:bookmarkEnd w:id="1"/><w:r><w:t xml:space="preserve"> skupaj</w:t></w:r></w:p>)"
        << "" << false << QStringList{" (sto)"} << QStringList{"Znesek: 100 EUR (sto) skupaj"};
    QTest::newRow("odt range keeps its content")
        << Format::Odt
        << R"(<text:p>Znesek: <text:bookmark-start text:name="PRIIMEK"/>100 EUR<text:bookmark-end text:name="PRIIMEK"/> skupaj</text:p>)"
        << "" << false << QStringList{" (sto)"} << QStringList{"Znesek: 100 EUR (sto) skupaj"};
    // Start and end lie in different paragraphs. The value belongs at the end mark, giving "konecX
    // do", and the paragraph with the start is left alone.
    QTest::newRow("docx range across paragraphs")
        << Format::Docx
        << R"(<w:p><w:r><w:t xml:space="preserve">Od </w:t></w:r><w:bookmarkStart w:id="2" w:name="PRIIMEK"/><w:r><w:t>začetek</w:t></w:r></w:p><w:p><w:r><w:t>konec</w:t></w:r><w:bookmarkEnd w:id="2"/><w:r><w:t xml:space="preserve"> do</w:t></w:r></w:p>)"
        << "" << false << QStringList{"X"} << QStringList{"Od začetek", "konecX do"};
    QTest::newRow("odt range across paragraphs")
        << Format::Odt
        << R"(<text:p>Od <text:bookmark-start text:name="PRIIMEK"/>začetek</text:p><text:p>konec<text:bookmark-end text:name="PRIIMEK"/> do</text:p>)"
        << "" << false << QStringList{"X"} << QStringList{"Od začetek", "konecX do"};

    // The tab has to read back as a tab. The empty last entry is the paragraph behind the table,
    // which the ODF body below does not have.
    QTest::newRow("docx table cell, tab")
        << Format::Docx
        << R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t xml:space="preserve">Celica </w:t></w:r><w:bookmarkStart w:id="3" w:name="PRIIMEK"/><w:bookmarkEnd w:id="3"/></w:p></w:tc></w:tr></w:tbl><w:p/>)"
        << "" << false << QStringList{"A\tB"} << QStringList{"Celica A\tB", ""};
    QTest::newRow("odt table cell, tab")
        << Format::Odt
        << R"(<table:table table:name="T"><table:table-column/><table:table-row><table:table-cell office:value-type="string"><text:p>Celica <text:bookmark text:name="PRIIMEK"/></text:p></table:table-cell></table:table-row></table:table>)"
        << "" << false << QStringList{"A\tB"} << QStringList{"Celica A\tB"};

    // The body holds just an empty paragraph, so the bookmark can be found only by looking beyond
    // the body part.
    QTest::newRow("docx header")
        << Format::Docx << "<w:p/>"
        << R"(<w:p><w:r><w:t xml:space="preserve">Zadeva: </w:t></w:r><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkEnd w:id="0"/></w:p>)"
        << true << QStringList{"opomin"} << QStringList{"Zadeva: opomin"};
    QTest::newRow("odt header")
        << Format::Odt << "<text:p/>"
        << R"(<text:p>Zadeva: <text:bookmark text:name="PRIIMEK"/></text:p>)" << true
        << QStringList{"opomin"} << QStringList{"Zadeva: opomin"};

    // Holds one bookmark and is used for both the Choice and the Fallback of a text box, so the
    // same name and id occur twice in the part.
    const QString wordTextBox =
        R"(<w:p><w:r><w:t xml:space="preserve">Okvir </w:t></w:r><w:bookmarkStart w:id="4" w:name="PRIIMEK"/><w:bookmarkEnd w:id="4"/></w:p>)";
    // An application shows either the Choice or the Fallback, so both copies must receive the
    // values. The first, empty entry is the outer paragraph that carries the box; then come two
    // paragraphs for each copy.
    QTest::newRow("docx text box with fallback copy")
        << Format::Docx
        << R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wps:wsp><wps:txbx><w:txbxContent>)" +
               wordTextBox +
               R"(</w:txbxContent></wps:txbx></wps:wsp></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>)" +
               wordTextBox +
               R"(</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)"
        << "" << false << QStringList{"\rB", "A"}
        << QStringList{"", "Okvir A", "B", "Okvir A", "B"};
    QTest::newRow("odt text box")
        << Format::Odt
        << R"(<text:p><draw:frame draw:name="Okvir" svg:width="5cm" svg:height="2cm"><draw:text-box><text:p>Okvir <text:bookmark text:name="PRIIMEK"/></text:p></draw:text-box></draw:frame></text:p>)"
        << "" << false << QStringList{"\rB", "A"} << QStringList{"", "Okvir A", "B"};

    // A name is one bookmark, the first in document order; the fallback copy of its text box is
    // the same bookmark, another text box is not.
    QTest::newRow("docx name twice: lone start, then point (LibreOffice's empty paragraph)")
        << Format::Docx
        << R"(<w:p><w:r><w:t xml:space="preserve">Ime: </w:t></w:r><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkStart w:id="1" w:name="PRIIMEK"/><w:bookmarkEnd w:id="1"/></w:p>)"
        << "" << false << QStringList{"A"} << QStringList{"Ime: A"};
    // The second bookmark differs from the first in letter case alone and so counts as the same
    // name. It must stay empty: "Drugi" is unchanged.
    QTest::newRow("docx name twice: the first is filled")
        << Format::Docx
        << R"(<w:p><w:r><w:t xml:space="preserve">Prvi </w:t></w:r><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkEnd w:id="0"/></w:p><w:p><w:r><w:t>Drugi</w:t></w:r><w:bookmarkStart w:id="1" w:name="priimek"/><w:bookmarkEnd w:id="1"/></w:p>)"
        << "" << false << QStringList{"\rB", "A"} << QStringList{"Prvi A", "B", "Drugi"};
    // The start mark has no end, so the value goes directly behind it, before the "x". The point
    // bookmark of the same name further on is passed over.
    QTest::newRow("odt name twice: lone start, then point")
        << Format::Odt
        << R"(<text:p>Ime: <text:bookmark-start text:name="PRIIMEK"/>x<text:bookmark text:name="PRIIMEK"/></text:p>)"
        << "" << false << QStringList{"A"} << QStringList{"Ime: Ax"};
    QTest::newRow("odt name twice: the first is filled")
        << Format::Odt
        << R"(<text:p>Prvi <text:bookmark text:name="PRIIMEK"/></text:p><text:p>Drugi<text:bookmark text:name="PRIIMEK"/></text:p>)"
        << "" << false << QStringList{"A"} << QStringList{"Prvi A", "Drugi"};
    // One complete text box paragraph with both of its copies. Used twice in a row, it gives four
    // bookmarks of one name in two separate boxes.
    const QString wordTextBoxes =
        R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wps:wsp><wps:txbx><w:txbxContent>)" +
        wordTextBox +
        R"(</w:txbxContent></wps:txbx></wps:wsp></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>)" +
        wordTextBox +
        R"(</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)";
    // Three entries per box: the outer paragraph, the Choice and the Fallback. Both copies of the
    // first box are filled, and both copies of the second keep "Okvir " without a value.
    QTest::newRow("docx two text boxes of one name: the first with its fallback")
        << Format::Docx << wordTextBoxes + wordTextBoxes << "" << false << QStringList{"A"}
        << QStringList{"", "Okvir A", "Okvir A", "", "Okvir ", "Okvir "};

    // Two starts of one name but a single end. Each copy of the box must receive the value once,
    // not once per start.
    const QString doubledInBox =
        R"(<w:p><w:bookmarkStart w:id="6" w:name="PRIIMEK"/><w:bookmarkStart w:id="7" w:name="PRIIMEK"/><w:bookmarkEnd w:id="7"/></w:p>)";
    QTest::newRow("docx text box, each copy with a lone start and a point")
        << Format::Docx
        << R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wps:wsp><wps:txbx><w:txbxContent>)" +
               doubledInBox +
               R"(</w:txbxContent></wps:txbx></wps:wsp></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>)" +
               doubledInBox +
               R"(</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)"
        << "" << false << QStringList{"A"} << QStringList{"", "A", "A"};

    // Wraps any content as the two copies of a text box. Its result is itself a paragraph, so it
    // can be nested.
    const auto alternate = [](const QString& choice, const QString& fallback) {
        return R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wps:wsp><wps:txbx><w:txbxContent>)" +
               choice +
               R"(</w:txbxContent></wps:txbx></wps:wsp></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>)" +
               fallback +
               R"(</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)";
    };
    // Nesting doubles the copies: two in the inner box, and the inner box in both branches of the
    // outer one, makes four. The seven entries are the outermost paragraph, then for each branch
    // the paragraph holding the inner box and its two filled copies.
    const QString innerBox = alternate(wordTextBox, wordTextBox);
    QTest::newRow("docx text box in a text box: all four copies")
        << Format::Docx << alternate(innerBox, innerBox) << "" << false << QStringList{"A"}
        << QStringList{"", "", "Okvir A", "Okvir A", "", "Okvir A", "Okvir A"};

    // The ampersand and angle brackets must be escaped when written and come back as typed; the
    // Slovenian letters check the encoding.
    const QString special = R"(Kovač & sin <d.o.o.> "Šiška" ž)";
    QTest::newRow("docx XML-special and Slovenian characters")
        << Format::Docx
        << R"(<w:p><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkEnd w:id="0"/></w:p>)"
        << "" << false << QStringList{special} << QStringList{special};
    QTest::newRow("odt XML-special and Slovenian characters")
        << Format::Odt << R"(<text:p><text:bookmark text:name="PRIIMEK"/></text:p>)"
        << "" << false << QStringList{special} << QStringList{special};

    // Word drops blanks at the edges of a w:t that is not marked xml:space="preserve", and this
    // value both starts and ends with some.
    QTest::newRow("docx blanks kept")
        << Format::Docx
        << R"(<w:p><w:r><w:t>Ime:</w:t></w:r><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkEnd w:id="0"/></w:p>)"
        << "" << false << QStringList{"  Ana  Novak "} << QStringList{"Ime:  Ana  Novak "};
    // ODF collapses a run of spaces in paragraph text to one, so the double blanks need markup of
    // their own to survive.
    QTest::newRow("odt blanks kept")
        << Format::Odt << R"(<text:p>Ime:<text:bookmark text:name="PRIIMEK"/></text:p>)"
        << "" << false << QStringList{"  Ana  Novak "} << QStringList{"Ime:  Ana  Novak "};

    // Three breaks make four paragraphs. Taking CR LF as two breaks would leave an empty paragraph
    // between "a" and "b".
    QTest::newRow("docx CR LF, LF and CR each break once")
        << Format::Docx
        << R"(<w:p><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkEnd w:id="0"/></w:p>)"
        << "" << false << QStringList{"a\r\nb\nc\rd"} << QStringList{"a", "b", "c", "d"};
    // Uses a heading instead of a paragraph, so splitting has to work for text:h as well.
    QTest::newRow("odt CR LF, LF and CR each break once")
        << Format::Odt
        << R"(<text:h text:outline-level="1"><text:bookmark text:name="PRIIMEK"/></text:h>)"
        << "" << false << QStringList{"a\r\nb\nc\rd"} << QStringList{"a", "b", "c", "d"};

    // The bookmark is a child of the body and lies in no paragraph, so the text goes to the start
    // of the following one. "\rY" splits that into an empty paragraph and "Ypotem", then "X" fills
    // the empty one. "Prej" is not touched.
    QTest::newRow("docx bookmark between paragraphs")
        << Format::Docx
        << R"(<w:p><w:r><w:t>Prej</w:t></w:r></w:p><w:bookmarkStart w:id="0" w:name="PRIIMEK"/><w:bookmarkEnd w:id="0"/><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t>potem</w:t></w:r></w:p>)"
        << "" << false << QStringList{"\rY", "X"} << QStringList{"Prej", "X", "Ypotem"};
}

void tst_BookmarkInsertion::insertsAtBookmark() {
    QFETCH(Format, format);
    QFETCH(QString, body);
    QFETCH(QString, header);
    QFETCH(bool, inHeader);
    QFETCH(QStringList, values);
    QFETCH(QStringList, paragraphs);

    const QString saved = fill(format, body, header, QStringLiteral("PRIIMEK"), values);
    QVERIFY(!saved.isEmpty());
    const QString part = inHeader ? headerPart(format) : bodyPart(format);
    // Comparing the whole list also catches a paragraph that was added, lost or filled by mistake.
    QCOMPARE(paragraphTexts(format, readEntry(saved, part)), paragraphs);
}

// formatted is the text to look up in the result and formatting what it must carry: for .docx the
// run property names joined by commas, for .odt the name of the span style, empty for plain text.
void tst_BookmarkInsertion::keepsFormattingAtBookmark_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<QString>("formatting");

    // The bookmark stands between a bold and an italic run. The run before it wins.
    QTest::newRow("docx run the bookmark follows")
        << Format::Docx
        << R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Krepko</w:t></w:r><w:bookmarkStart w:id="0" w:name="B"/><w:bookmarkEnd w:id="0"/><w:r><w:rPr><w:i/></w:rPr><w:t>ležeče</w:t></w:r></w:p>)"
        << "vstavek"
        << "vstavek"
        << "b";
    // The run behind serves as the model only when the paragraph has none before the bookmark.
    QTest::newRow("docx next run when none precedes")
        << Format::Docx
        << R"(<w:p><w:bookmarkStart w:id="0" w:name="B"/><w:bookmarkEnd w:id="0"/><w:r><w:rPr><w:i/></w:rPr><w:t>ležeče</w:t></w:r></w:p>)"
        << "vstavek"
        << "vstavek"
        << "i";
    // Looks up the second line, since the run created after the split needs a copy of the
    // properties too, not just the first.
    QTest::newRow("docx every line of a split")
        << Format::Docx
        << R"(<w:p><w:r><w:rPr><w:b/><w:u w:val="single"/></w:rPr><w:t>Krepko</w:t></w:r><w:bookmarkStart w:id="0" w:name="B"/><w:bookmarkEnd w:id="0"/></w:p>)"
        << "prva\rdruga"
        << "druga"
        << "b,u";
    QTest::newRow("odt inside the span")
        << Format::Odt
        << R"(<text:p><text:span text:style-name="T1">Krepko <text:bookmark text:name="B"/></text:span></text:p>)"
        << "vstavek"
        << "vstavek"
        << "T1";
    // The bookmark lies outside both spans, so the value has to take on the style of the text it
    // follows, T1, and not that of the span it touches on the other side.
    QTest::newRow("odt span of the text it follows")
        << Format::Odt
        << R"(<text:p><text:span text:style-name="T1">Krepko</text:span><text:bookmark text:name="B"/><text:span text:style-name="T2">ležeče</text:span></text:p>)"
        << "vstavek"
        << "vstavek"
        << "T1";
    // Here the text before is plain, so the value stays plain. The T2 span behind must not be
    // borrowed, although a .docx bookmark with no run before it would take the next one.
    QTest::newRow("odt plain text it follows")
        << Format::Odt
        << R"(<text:p>navadno<text:bookmark text:name="B"/><text:span text:style-name="T2">ležeče</text:span></text:p>)"
        << "vstavek"
        << "vstavek"
        << "";
    // Both spans are reopened on the new line; the innermost style, T2, is what counts for the
    // text.
    QTest::newRow("odt every line of a split, nested spans")
        << Format::Odt
        << R"(<text:p><text:span text:style-name="T1">a<text:span text:style-name="T2">b<text:bookmark text:name="B"/>c</text:span></text:span></text:p>)"
        << "prva\rdruga"
        << "druga"
        << "T2";
}

void tst_BookmarkInsertion::keepsFormattingAtBookmark() {
    QFETCH(Format, format);
    QFETCH(QString, body);
    QFETCH(QString, value);
    QFETCH(QString, formatted);
    QFETCH(QString, formatting);

    const QString saved = fill(format, body, {}, QStringLiteral("B"), {value});
    QVERIFY(!saved.isEmpty());
    QCOMPARE(formattingOf(format, readEntry(saved, bodyPart(format)), formatted), formatting);
}

void tst_BookmarkInsertion::splitParagraphsKeepTheirStyle_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("body");

    QTest::newRow("docx")
        << Format::Docx
        << R"(<w:p><w:pPr><w:pStyle w:val="Naslov"/></w:pPr><w:r><w:t>x</w:t></w:r><w:bookmarkStart w:id="0" w:name="B"/><w:bookmarkEnd w:id="0"/><w:r><w:t>y</w:t></w:r></w:p>)";
    QTest::newRow("odt")
        << Format::Odt
        << R"(<text:p text:style-name="Naslov">x<text:bookmark text:name="B"/>y</text:p>)";
}

void tst_BookmarkInsertion::splitParagraphsKeepTheirStyle() {
    QFETCH(Format, format);
    QFETCH(QString, body);

    // One value with two breaks, set between "x" and "y": the first line joins "x", the last line
    // joins "y", and the middle one is a paragraph of its own.
    const QString saved = fill(format, body, {}, QStringLiteral("B"), {"1\r2\r3"});
    QVERIFY(!saved.isEmpty());
    const QByteArray part = readEntry(saved, bodyPart(format));
    QCOMPARE(paragraphTexts(format, part), (QStringList{"x1", "2", "3y"}));
    // Each of the three paragraphs must name the style of the one that was split; one without it
    // would fall back to the default look.
    QCOMPARE(paragraphStyles(format, part), (QStringList{"Naslov", "Naslov", "Naslov"}));
}

// count is how often markup occurs in the bytes of the saved part, a check on structure that the
// paragraph texts alone cannot give.
void tst_BookmarkInsertion::listRowsBecomeListItems_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<int>("count");

    // The first item restarts the numbering at 5 and the second follows on. The bookmark is in the
    // first.
    const QString odtList =
        R"(<text:list text:style-name="L1"><text:list-item text:start-value="5"><text:p>Prvi <text:bookmark text:name="B"/></text:p></text:list-item><text:list-item><text:p>Zadnji</text:p></text:list-item></text:list>)";
    const QStringList rows{"Prvi 1", "2", "3", "Zadnji"};
    // Two items grow by two new rows to four. The searched text has no closing bracket, so an item
    // with attributes counts as well, while closing tags do not match.
    QTest::newRow("odt: each row an item")
        << Format::Odt << odtList << rows << QByteArray("<text:list-item") << 4;
    // New items must not inherit the start value, or each of them would begin at 5 again instead
    // of counting on.
    QTest::newRow("odt: numbering runs on from the start value")
        << Format::Odt << odtList << rows << QByteArray("text:start-value") << 1;
    // The bookmark is in the second paragraph of its item, which carries no number. The new rows
    // stay such paragraphs, so there is still one item.
    QTest::newRow("odt: a continuation paragraph stays in its item")
        << Format::Odt
        << R"(<text:list><text:list-item><text:p>Prvi</text:p><text:p>naprej <text:bookmark text:name="B"/></text:p></text:list-item></text:list>)"
        << QStringList{"Prvi", "naprej 1", "2", "3"} << QByteArray("<text:list-item") << 1;
    // Word numbers paragraphs and has no item element, so the numbering properties have to be
    // copied to each of the three.
    QTest::newRow("docx: each row a numbered paragraph")
        << Format::Docx
        << R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr><w:r><w:t xml:space="preserve">Prvi </w:t></w:r><w:bookmarkStart w:id="0" w:name="B"/><w:bookmarkEnd w:id="0"/></w:p>)"
        << QStringList{"Prvi 1", "2", "3"} << QByteArray("<w:numPr>") << 3;
}

void tst_BookmarkInsertion::listRowsBecomeListItems() {
    QFETCH(Format, format);
    QFETCH(QString, body);
    QFETCH(QStringList, paragraphs);
    QFETCH(QByteArray, markup);
    QFETCH(int, count);

    // Inserted last to first as for a repeated column: "\r3" and "\r2" each open a new paragraph
    // and "1" completes the existing one.
    const QString saved = fill(format, body, {}, QStringLiteral("B"), {"\r3", "\r2", "1"});
    QVERIFY(!saved.isEmpty());
    const QByteArray part = readEntry(saved, bodyPart(format));
    QCOMPARE(paragraphTexts(format, part), paragraphs);
    QCOMPARE(part.count(markup), count);
}

// stored is the name written into the document and asked the name looked up. Rows with exists set
// to false guard against matching too much.
void tst_BookmarkInsertion::bookmarkNamesIgnoreLetterCase_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("exists");

    for (const Format format : {Format::Docx, Format::Odt}) {
        const char* prefix = format == Format::Docx ? "docx" : "odt";
        QTest::addRow("%s, Slovene letters in lower case", prefix) << format << "NaslovČŠŽ"
                                                                   << "naslovčšž" << true;
        QTest::addRow("%s, Slovene letters in upper case", prefix) << format << "NaslovČŠŽ"
                                                                   << "NASLOVČŠŽ" << true;
        // A shorter name must not match as a prefix; the row with "Imena" checks the opposite
        // case, a longer one.
        QTest::addRow("%s, a prefix of the name", prefix) << format << "NaslovČŠŽ"
                                                          << "Naslov" << false;
        QTest::addRow("%s, ASCII in mixed case", prefix) << format << "Ime"
                                                         << "iME" << true;
        QTest::addRow("%s, the name and more", prefix) << format << "Ime"
                                                       << "Imena" << false;
        // The Kelvin sign folds to a plain k, so the match needs Unicode case folding and cannot
        // compare lengths in UTF-8, where the sign takes three bytes and k one. The escape ends
        // after four digits, so the 1 is a separate character.
        QTest::addRow("%s, Kelvin sign for k", prefix) << format << "k1"
                                                       << "\u212A1" << true;
        QTest::addRow("%s, lone surrogate for a replacement character", prefix)
            << format << "A\uFFFD" << QStringLiteral("A") + QChar(0xD800) << false;
    }
}

void tst_BookmarkInsertion::bookmarkNamesIgnoreLetterCase() {
    QFETCH(Format, format);
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, exists);

    // The name goes into the markup unescaped, so stored names must be free of quotes, ampersands
    // and angle brackets.
    const QString body =
        format == Format::Docx
            ? R"(<w:p><w:r><w:t xml:space="preserve">V: </w:t></w:r><w:bookmarkStart w:id="0" w:name=")" +
                  stored + R"("/><w:bookmarkEnd w:id="0"/></w:p>)"
            : R"(<text:p>V: <text:bookmark text:name=")" + stored + R"("/></text:p>)";
    const QString input = dir_.filePath(format == Format::Docx ? "case.docx" : "case.odt");
    write(format, input, body);
    WordDocument& document = word_->Documents().Open(input);
    // Exists and Item have to agree: where the first says no, the second throws AutomationError
    // instead of returning some other bookmark.
    QCOMPARE(document.Bookmarks().Exists(asked), exists);
    if (!exists) {
        QVERIFY_THROWS_EXCEPTION(AutomationError, document.Bookmarks().Item(asked));
        return;
    }
    // Filling the bookmark proves that the lookup led to the right place and did not just report a
    // match.
    document.Bookmarks().Item(asked).Select();
    word_->Selection().InsertAfter("x");
    const QString output = dir_.filePath("case-DOKUMENT.DOC");
    document.SaveAs(output);
    QCOMPARE(paragraphTexts(format, readEntry(output, bodyPart(format))), QStringList{"V: x"});
}

// bookmarkTag is the stored tag directly behind which the new bytes belong, and inserted is
// exactly what must appear there.
void tst_BookmarkInsertion::filledPartKeepsItsStoredMarkup_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("bookmarkTag");
    QTest::addColumn<QString>("inserted");

    // Single quotes and character references, which a writer of the whole tree would change.
    QTest::newRow("docx")
        << Format::Docx
        << R"(<w:p><w:r><w:rPr><w:i w:val='1'/></w:rPr><w:t xml:space='preserve'>A&#x20;&amp; B&#32;</w:t></w:r><w:bookmarkStart w:id="0" w:name="X"/><w:bookmarkEnd w:id="0" /></w:p>)"
        << R"(<w:bookmarkEnd w:id="0" />)"
        << R"(<w:r><w:rPr><w:i w:val="1"/></w:rPr><w:t>x &amp; &lt;y&gt;</w:t></w:r>)";
    // In ODF, text can stand directly in the paragraph, so just the escaped value is added. In the
    // .docx row a whole run is added, with its copied properties written in double quotes while
    // the original keeps its single ones.
    QTest::newRow("odt")
        << Format::Odt
        << R"(<text:p text:style-name='P1'>A&#32;<text:bookmark text:name='X'/></text:p>)"
        << R"(<text:bookmark text:name='X'/>)"
        << R"(x &amp; &lt;y&gt;)";
}

void tst_BookmarkInsertion::filledPartKeepsItsStoredMarkup() {
    QFETCH(Format, format);
    QFETCH(QString, body);
    QFETCH(QString, bookmarkTag);
    QFETCH(QString, inserted);

    const QString input = dir_.filePath(format == Format::Docx ? "stored.docx" : "stored.odt");
    write(format, input, body);
    WordDocument& document = word_->Documents().Open(input);
    document.Bookmarks().Item("X").Select();
    word_->Selection().InsertAfter("x & <y>");
    const QString output = dir_.filePath("stored-DOKUMENT.DOC");
    document.SaveAs(output);

    // Starts from the part as stored in the input file and adds the expected bytes, so a change to
    // any other byte of the part fails the comparison.
    QByteArray expected = readEntry(input, bodyPart(format));
    const QByteArray tag = bookmarkTag.toUtf8();
    // Without this check a tag that is not found would give index -1, and the text would be added
    // at a meaningless place.
    QVERIFY(expected.contains(tag));
    // Worked out on UTF-8 bytes, not on QString characters, since the part is compared as bytes.
    expected.insert(expected.indexOf(tag) + tag.size(), inserted.toUtf8());
    QCOMPARE(readEntry(output, bodyPart(format)), expected);
}

// Mixes values with and without line breaks in one document. The result must be the same whether
// the break comes before or after the one-line values.
void tst_BookmarkInsertion::lineBreakHandsThePartToTheTree_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("header");
    // Bookmark and value, inserted in this order.
    QTest::addColumn<QStringList>("insertions");
    QTest::addColumn<QStringList>("paragraphs");

    const QString docxBody =
        R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">A: </w:t></w:r><w:bookmarkStart w:id="0" w:name="A"/><w:bookmarkEnd w:id="0"/></w:p>)"
        R"(<w:p><w:r><w:t xml:space="preserve">B: </w:t></w:r><w:bookmarkStart w:id="1" w:name="B"/><w:bookmarkEnd w:id="1"/><w:r><w:t xml:space="preserve"> konec</w:t></w:r></w:p>)";
    const QString docxHeader =
        R"(<w:p><w:r><w:t xml:space="preserve">H: </w:t></w:r><w:bookmarkStart w:id="2" w:name="H"/><w:bookmarkEnd w:id="2"/></w:p>)";
    const QString odtBody =
        R"(<text:p>A: <text:span text:style-name="T1"><text:bookmark text:name="A"/></text:span></text:p>)"
        R"(<text:p>B: <text:bookmark text:name="B"/> konec</text:p>)";
    const QString odtHeader = R"(<text:p>H: <text:bookmark text:name="H"/></text:p>)";
    // Bookmark A gets a1 and then a2, and the later value stands first: "a2a1". The break in B's
    // value moves " konec" to a paragraph of its own with "b2".
    const QStringList paragraphs{"A: a2a1", "B: b1", "b2 konec"};

    // Without any break, B stays one paragraph, "b1 konec". The header value comes between body
    // values, so work on one part must not disturb the other.
    const QStringList oneLineEach{"A", "a1", "H", "h", "A", "a2", "B", "b1"};
    const QStringList spliced{"A: a2a1", "B: b1 konec"};

    QTest::newRow("docx, one line each")
        << Format::Docx << docxBody << docxHeader << oneLineEach << spliced;
    // The values for A are already in place when the break arrives, and they have to survive the
    // change to the tree.
    QTest::newRow("docx, line break last")
        << Format::Docx << docxBody << docxHeader
        << QStringList{"A", "a1", "H", "h", "A", "a2", "B", "b1\rb2"} << paragraphs;
    // Here the break comes first, so the one-line values after it go into a body that has already
    // been split.
    QTest::newRow("docx, line break first")
        << Format::Docx << docxBody << docxHeader
        << QStringList{"B", "b1\r\nb2", "A", "a1", "H", "h", "A", "a2"} << paragraphs;
    QTest::newRow("odt, one line each")
        << Format::Odt << odtBody << odtHeader << oneLineEach << spliced;
    QTest::newRow("odt, line break last")
        << Format::Odt << odtBody << odtHeader
        << QStringList{"A", "a1", "H", "h", "A", "a2", "B", "b1\nb2"} << paragraphs;
    QTest::newRow("odt, line break first")
        << Format::Odt << odtBody << odtHeader
        << QStringList{"B", "b1\rb2", "A", "a1", "H", "h", "A", "a2"} << paragraphs;
}

void tst_BookmarkInsertion::lineBreakHandsThePartToTheTree() {
    QFETCH(Format, format);
    QFETCH(QString, body);
    QFETCH(QString, header);
    QFETCH(QStringList, insertions);
    QFETCH(QStringList, paragraphs);

    const QString input = dir_.filePath(format == Format::Docx ? "mixed.docx" : "mixed.odt");
    write(format, input, body, header);
    WordDocument& document = word_->Documents().Open(input);
    // Steps through the list in pairs of bookmark and value. The bound leaves out a last name that
    // has no value.
    for (qsizetype i = 0; i + 1 < insertions.size(); i += 2) {
        document.Bookmarks().Item(insertions[i]).Select();
        word_->Selection().InsertAfter(insertions[i + 1]);
    }
    const QString output = dir_.filePath("mixed-DOKUMENT.DOC");
    document.SaveAs(output);

    const QByteArray filled = readEntry(output, bodyPart(format));
    QCOMPARE(paragraphTexts(format, filled), paragraphs);
    // Text at A must carry the bold of the run before it or the T1 span around it, whichever way
    // it was written.
    QCOMPARE(formattingOf(format, filled, "a2"), format == Format::Docx ? "b" : "T1");
    QVERIFY(paragraphTexts(format, readEntry(output, headerPart(format))).contains("H: h"));
}


// The bodies cover the places new text can take its formatting from: a run before, a run after,
// none at all, a span before, a surrounding span. Escaped characters in the copied properties and
// in a style name must be escaped again in the copy.
void tst_BookmarkInsertion::splicedLineIsWhatTheTreeWrites_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("body");

    // Each body keeps a single-quoted attribute, which only splicing leaves as it is.
    QTest::newRow("docx, run before with properties")
        << Format::Docx
        << R"(<w:p w:rsidR='1'><w:r><w:rPr><w:b/><w:rFonts w:ascii="A&amp;B &quot;C&quot; &lt;D>"/></w:rPr><w:t>A</w:t></w:r><w:bookmarkStart w:id="0" w:name="X"/><w:bookmarkEnd w:id="0"/></w:p>)";
    QTest::newRow("docx, run after only")
        << Format::Docx
        << R"(<w:p w:rsidR='1'><w:bookmarkStart w:id="0" w:name="X"/><w:bookmarkEnd w:id="0"/><w:r><w:rPr><w:i/></w:rPr><w:t>B</w:t></w:r></w:p>)";
    QTest::newRow("docx, no run, in a table")
        << Format::Docx
        << R"(<w:tbl><w:tr><w:tc><w:p w:rsidR='1'><w:bookmarkStart w:id="0" w:name="X"/><w:bookmarkEnd w:id="0"/></w:p></w:tc></w:tr></w:tbl>)";
    QTest::newRow("odt, span before")
        << Format::Odt
        << R"(<text:p text:style-name='1'>A <text:span text:style-name="T&amp;1">b</text:span><text:bookmark text:name="X"/></text:p>)";
    QTest::newRow("odt, inside a span")
        << Format::Odt
        << R"(<text:p text:style-name='1'><text:span text:style-name="T1">a<text:bookmark text:name="X"/></text:span></text:p>)";
    QTest::newRow("odt, heading, range bookmark")
        << Format::Odt
        << R"(<text:h text:outline-level='1'>H<text:bookmark-start text:name="X"/>h<text:bookmark-end text:name="X"/></text:h>)";
}

void tst_BookmarkInsertion::splicedLineIsWhatTheTreeWrites() {
    QFETCH(Format, format);
    QFETCH(QString, body);

    // Blanks, tabs, control characters, markup characters, non-ASCII, a lone surrogate, nothing.
    const QStringList values{"plain",
                             "  lead and trail  ",
                             "two  blanks, three   blanks",
                             "tab\there\t",
                             "\tfirst",
                             "ctrl\x01\x1f!",
                             "\x01",
                             R"(x & <y> "q" 'a' ]]>)",
                             u"čšž € 😀"_qs,
                             QString(QChar(0xd800)) + "x",
                             ""};
    // Same body and values twice: stored as UTF-8, where the text is spliced in, and as UTF-16,
    // where the tree is written.
    const QString spliced = fill(format, body, {}, "X", values);
    const QString tree = fill(format, body, {}, "X", values, true);

    const QByteArray splicedPart = readEntry(spliced, bodyPart(format));
    // Shows that the first result really was spliced. Had it gone through the tree, the quotes
    // would have changed and the comparison below would set the tree against itself.
    QVERIFY2(splicedPart.contains("='1'"), splicedPart);
    // The spliced part is printed again to even out its quoting, while the other is taken as
    // saved. Equality therefore also requires the body read from UTF-16 to be saved as UTF-8.
    QCOMPARE(printedTree(splicedPart), readEntry(tree, bodyPart(format)));
}

// Supplies main with a QCoreApplication, so the tests run without a display. The moc output is
// included after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_BookmarkInsertion)
#include "tst_bookmarkinsertion.moc"
