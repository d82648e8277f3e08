/*
 * Writes the same sequence of elements, attributes and text either as pugixml nodes or as UTF-8
 * markup appended to a buffer. In both writers open_ is the stack of started elements:
 * startElement pushes, endElement pops, and attributes must come before any content. The text
 * writer leaves a start tag unfinished until it knows whether content follows, which decides
 * between a self-closing tag and a pair of tags.
 */
#include "MarkupOutput.h"

#include "XmlPart.h"

#include <QStringEncoder>

#include <cstring>

namespace {

// Calls use(data, size) with text in UTF-8, as QString::toUtf8 encodes it. A value is mostly a
// short line: encoded on the stack. The encoder would write U+FFFD for a lone surrogate where
// toUtf8 writes '?', so such text goes through toUtf8.
template <typename Use> void withUtf8(QStringView text, Use use) {
    if (!text.isValidUtf16()) {
        const QByteArray utf8 = text.toUtf8();
        use(utf8.constData(), size_t(utf8.size()));
        return;
    }
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // Sized for the worst case, since appendToBuffer checks no bounds; the length really used is
    // the distance to the returned end.
    QVarLengthArray<char, 256> utf8(encoder.requiredSpace(text.size()));
    const char* end = encoder.appendToBuffer(utf8.data(), text);
    use(utf8.data(), size_t(end - utf8.data()));
}

} // namespace

pugi::xml_node TreeOutput::add(pugi::xml_node_type type, const char* name) {
    pugi::xml_node node;
    if (!open_.isEmpty()) {
        node = open_.back().append_child(type);
    } else {
        node = position_.after ? position_.parent.insert_child_after(type, position_.after)
                               : position_.parent.prepend_child(type);
        // position_ refers to the caller's object, so the next node goes behind this one and the
        // caller sees where the insertion ended.
        position_.after = node;
    }
    if (name)
        node.set_name(name);
    return node;
}

void TreeOutput::startElement(const std::string& name) {
    open_.append(add(pugi::node_element, name.c_str()));
}

void TreeOutput::attribute(const std::string& name, const char* value) {
    open_.back().append_attribute(name.c_str()).set_value(value);
}

void TreeOutput::copy(pugi::xml_attribute attribute) {
    open_.back().append_copy(attribute);
}

void TreeOutput::copy(pugi::xml_node element) {
    open_.back().append_copy(element);
}

void TreeOutput::characters(QStringView text) {
    pugi::xml_node data = add(pugi::node_pcdata);
    withUtf8(text, [&](const char* utf8, size_t size) { data.set_value(utf8, size); });
}

void TreeOutput::endElement() {
    open_.removeLast();
}

void TextOutput::endStartTag() {
    if (inStartTag_) {
        out_ += '>';
        inStartTag_ = false;
    }
}

void TextOutput::startElement(const std::string& name) {
    endStartTag();
    out_ += '<';
    out_.append(name.data(), qsizetype(name.size()));
    // Only the address is kept: the name must outlive the element, until endElement or leaveOpen
    // has read it.
    open_.append(&name);
    inStartTag_ = true;
}

void TextOutput::attribute(const std::string& name, const char* value) {
    out_ += ' ';
    out_.append(name.data(), qsizetype(name.size()));
    out_ += "=\"";
    out_ += value;
    out_ += '"';
}

void TextOutput::copy(pugi::xml_attribute attribute) {
    // pugixml prints attributes only with their element: an empty one, "<a" + attribute + "/>".
    pugi::xml_document scratch;
    pugi::xml_node holder = scratch.append_child("a");
    holder.append_copy(attribute);
    QByteArray printed;
    ByteArrayWriter writer(printed);
    holder.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // For an attribute b="1" the print has 10 characters; cutting 2 in front and 2 behind leaves
    // the 6 of the attribute with its leading blank, the form attribute() writes.
    out_.append(QByteArrayView(printed).sliced(2, printed.size() - 4));
}

void TextOutput::copy(pugi::xml_node element) {
    endStartTag();
    ByteArrayWriter writer(out_);
    element.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

void TextOutput::characters(QStringView text) {
    endStartTag();
    withUtf8(text, [this](const char* utf8, size_t size) {
        // plain is the start of the stretch not yet written: in "a<b" the loop meets '<' at 1,
        // writes "a" and the entity and sets plain to 2, and the last append writes "b". Scanning
        // bytes is enough, as the bytes of multi-byte UTF-8 characters never equal these ASCII
        // signs.
        size_t plain = 0;
        for (size_t i = 0; i < size; ++i) {
            const char* entity = utf8[i] == '&'   ? "&amp;"
                                 : utf8[i] == '<' ? "&lt;"
                                 : utf8[i] == '>' ? "&gt;"
                                                  : nullptr;
            if (!entity)
                continue;
            out_.append(utf8 + plain, qsizetype(i - plain));
            out_.append(entity, qsizetype(std::strlen(entity)));
            plain = i + 1;
        }
        out_.append(utf8 + plain, qsizetype(size - plain));
    });
}

void TextOutput::endElement() {
    const std::string& name = *open_.back();
    open_.removeLast();
    // The start tag is still unfinished, so the element has no content and closes itself.
    if (inStartTag_) {
        out_ += "/>";
        inStartTag_ = false;
        return;
    }
    out_ += "</";
    out_.append(name.data(), qsizetype(name.size()));
    out_ += '>';
}

QByteArray TextOutput::leaveOpen() {
    endStartTag();
    QByteArray endTags;
    // open_ itself stays as it is. With p started before r, the end tag of r comes first.
    for (qsizetype i = open_.size(); i-- > 0;) {
        endTags += "</";
        endTags.append(open_[i]->data(), qsizetype(open_[i]->size()));
        endTags += '>';
    }
    return endTags;
}
