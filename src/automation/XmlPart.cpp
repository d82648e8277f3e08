#include "XmlPart.h"

#include "AutomationError.h"
#include "ZipPackage.h"

#include <algorithm>
#include <cstring>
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

struct ByteArrayWriter : pugi::xml_writer {
    QByteArray& out;
    explicit ByteArrayWriter(QByteArray& target) : out(target) {}
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};

} // namespace

XmlPart::XmlPart(const ZipPackage& package, std::string name)
    : name_(std::move(name)), text_(package.read(name_)) {
    const QString part = QString::fromStdString(name_);
    const pugi::xml_parse_result result =
        document_.load_buffer_inplace(text_.data(), size_t(text_.size()), parseOptions);
    if (!result || !root()) {
        // Parsing in place rewrote the text; the position is counted in the stored part.
        const auto [line, column] = lineAndColumn(package.read(name_), qsizetype(result.offset));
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
        if (node.type() == pugi::node_doctype)
            throw AutomationError(package.path(),
                                  QStringLiteral("cannot open: %1 declares a document type "
                                                 "(<!DOCTYPE>), which is refused")
                                      .arg(part));
    }
    // The tree is written back in UTF-8 whatever the part was stored in.
    const pugi::xml_node declaration = document_.first_child();
    if (declaration.type() == pugi::node_declaration && declaration.attribute("encoding"))
        declaration.attribute("encoding").set_value("UTF-8");
}

std::optional<std::string> XmlPart::prefixOf(const char* namespaceUri) const {
    for (const pugi::xml_attribute attribute : root().attributes()) {
        const char* name = attribute.name();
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
    out.reserve(text_.size() * 2);
    ByteArrayWriter writer(out);
    document_.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

std::string qualifiedName(const std::string& prefix, const char* local) {
    return prefix.empty() ? std::string(local) : prefix + ':' + local;
}
