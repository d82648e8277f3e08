/*
 * Parses a package part into a tree and keeps its stored bytes beside it, which gives two ways to
 * add markup. While the tree is unchanged and the bytes are UTF-8, spliceOffsetAfter turns an
 * element into a byte offset, XmlSplices collects markup for such offsets and applyTo merges it
 * with the stored text. Otherwise the tree is edited and serialize prints it whole. Whoever edits
 * the tree must call markChanged, as offsets into the stored text would no longer match it.
 */
#include "XmlPart.h"

#include "AutomationError.h"
#include "ZipPackage.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Keeps everything the writer needs to reproduce the part: blanks, comments, declarations.
constexpr unsigned parseOptions = pugi::parse_full | pugi::parse_ws_pcdata;

// Line and column (from 1) of offset in text.
std::pair<qsizetype, qsizetype> lineAndColumn(const QByteArray& text, qsizetype offset) {
    const QByteArrayView before = QByteArrayView(text).first(std::min(offset, text.size()));
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return {before.count('\n') + 1, offset - lineStart + 1};
}

} // namespace

// source_ is read using name_, which works because name_ is declared, and so initialised, first.
XmlPart::XmlPart(const ZipPackage& package, std::string name)
    : name_(std::move(name)), source_(package.read(name_)) {
    const QString part = QString::fromStdString(name_);
    // Parsed from a copy, so that the tree knows where its elements stand in source_.
    const pugi::xml_parse_result result =
        document_.load_buffer(source_.constData(), size_t(source_.size()), parseOptions);
    if (!result || !root()) {
        const auto [line, column] = lineAndColumn(source_, qsizetype(result.offset));
        throw AutomationError(package.path(),
                              QStringLiteral("cannot open: %1 is malformed at line %2, column %3 "
                                             "(%4)")
                                  .arg(part)
                                  .arg(line)
                                  .arg(column)
                                  .arg(QString::fromUtf8(result.description())));
    }
    // Entity declarations could make a small part expand without bound; no word processor
    // writes a document type into a part.
    for (const pugi::xml_node node : document_.children()) {
        // The node is in the tree to be found because parse_full includes document types.
        if (node.type() == pugi::node_doctype)
            throw AutomationError(package.path(),
                                  QStringLiteral("cannot open: %1 declares a document type "
                                                 "(<!DOCTYPE>), which is refused")
                                      .arg(part));
    }
    // The tree is written back in UTF-8 whatever the part was stored in.
    const pugi::xml_node declaration = document_.first_child();
    pugi::xml_attribute encoding = declaration.type() == pugi::node_declaration
                                       ? declaration.attribute("encoding")
                                       : pugi::xml_attribute();
    // A declaration that names another encoding rules out splicing even where pugixml detected
    // UTF-8; a missing one does not.
    utf8_ = result.encoding == pugi::encoding_utf8 &&
            (!encoding || qstricmp(encoding.value(), "UTF-8") == 0);
    if (encoding)
        encoding.set_value("UTF-8");
}

// utf8_ keeps its default of false, so spliceOffsetAfter gives no offset for a copy and changes to
// it go through the tree.
XmlPart::XmlPart(const XmlPart& original)
    : name_(original.name_), source_(original.source_), changed_(original.changed_) {
    document_.reset(original.document_);
}

std::optional<qsizetype> XmlPart::spliceOffsetAfter(pugi::xml_node element) const {
    // offset_debug gives the place of the element's name in the parsed text, or a negative number
    // when unknown. The checks for '<' before it and for the name itself confirm that it fits
    // source_.
    const qsizetype name = qsizetype(element.offset_debug());
    if (changed_ || !utf8_ || element.first_child() || name < 1 || source_[name - 1] != '<')
        return std::nullopt;
    const std::string_view tag = element.name();
    if (!QByteArrayView(source_).sliced(name).startsWith(QByteArrayView(tag.data(), tag.size())))
        return std::nullopt;
    // The tag ends at the first '>' outside an attribute value.
    char quote = 0;
    // In <a b="x>y"/> the name is at 1, the '>' at 7 lies inside quotes and is passed over, and
    // the one at 11 ends the tag, giving 12.
    for (qsizetype i = name + qsizetype(tag.size()); i < source_.size(); ++i) {
        const char c = source_[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // An element written as <a></a> has no children either, but the place behind its first
            // tag is still inside it.
            if (source_[i - 1] != '/')
                return std::nullopt;
            return i + 1;
        }
    }
    return std::nullopt;
}

QByteArray XmlSplices::applyTo(QByteArrayView text) const {
    const std::vector<Splice>& splices = *splices_;
    // Splices at one offset stand newest first.
    std::vector<size_t> order(splices.size());
    // Splices at offsets 40, 10 and 40 start in the order 2, 1, 0 and are sorted to 1, 2, 0. The
    // sort must be stable to keep 2 in front of 0.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = order.size() - 1 - i;
    std::stable_sort(order.begin(), order.end(), [&splices](size_t a, size_t b) {
        return splices[a].offset < splices[b].offset;
    });
    ThreadSpare<QByteArray> out;
    out->reserve(text.size() + markup_->size());
    qsizetype copied = 0;
    for (const size_t index : order) {
        const Splice& splice = splices[index];
        // text must be the one the offsets were taken from. For a further splice at the same
        // offset this slice is empty.
        out->append(text.sliced(copied, splice.offset - copied));
        out->append(QByteArrayView(*markup_).sliced(splice.begin, splice.size));
        copied = splice.offset;
    }
    out->append(text.sliced(copied));
    return *out;
}

std::optional<std::string> XmlPart::prefixOf(const char* namespaceUri) const {
    for (const pugi::xml_attribute attribute : root().attributes()) {
        const char* name = attribute.name();
        // Only the root's own declarations count, and the first match wins: "xmlns:w" gives "w".
        if (std::strncmp(name, "xmlns", 5) != 0 || std::strcmp(attribute.value(), namespaceUri))
            continue;
        if (name[5] == '\0')
            return std::string();
        if (name[5] == ':')
            return std::string(name + 6);
    }
    return std::nullopt;
}

QByteArray XmlPart::serialize() const {
    QByteArray out;
    out.reserve(source_.size() * 2);
    ByteArrayWriter writer(out);
    // format_no_declaration only stops pugixml from adding a default declaration; one already in
    // the tree is still printed, with the encoding the constructor set.
    document_.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

// pugixml may deliver its output in several chunks, so each is appended.
void ByteArrayWriter::write(const void* data, size_t size) {
    out_.append(static_cast<const char*>(data), qsizetype(size));
}

std::string qualifiedName(const std::string& prefix, const char* local) {
    return prefix.empty() ? std::string(local) : prefix + ':' + local;
}
