#pragma once

#include <QByteArray>
#include <QStringView>
#include <QVarLengthArray>

#include <pugixml.hpp>

#include <string>

// A place between sibling nodes: right after `after`, or first in `parent` when `after` is empty.
struct XmlPosition {
    pugi::xml_node parent;
    pugi::xml_node after;
};

// Where a format writes the markup of inserted text: into a tree (TreeOutput) or as text to splice
// into a part's stored markup (TextOutput). The formats write through this one interface, so
// that spliced markup is the markup the tree would print.
class MarkupOutput {
public:
    virtual ~MarkupOutput() = default;

    virtual void startElement(const std::string& name) = 0;

    // An attribute of the element just started; value is the format's own (a word or a number),
    // with nothing to escape.
    virtual void attribute(const std::string& name, const char* value) = 0;

    // A copy of attribute, for the element just started.
    virtual void copy(pugi::xml_attribute attribute) = 0;

    // A copy of element and its content, into the element started last and still open.
    virtual void copy(pugi::xml_node element) = 0;

    // Character data without control characters.
    virtual void characters(QStringView text) = 0;

    virtual void endElement() = 0;
};

// Writes into a tree: what stands outside every started element goes in at position, which
// moves behind it.
class TreeOutput : public MarkupOutput {
public:
    explicit TreeOutput(XmlPosition& position) : position_(position) {}

    void startElement(const std::string& name) override;
    void attribute(const std::string& name, const char* value) override;
    void copy(pugi::xml_attribute attribute) override;
    void copy(pugi::xml_node element) override;
    void characters(QStringView text) override;
    void endElement() override;

private:
    // Inserts a new node at position_ or into the innermost open element.
    pugi::xml_node add(pugi::xml_node_type type, const char* name = nullptr);

    XmlPosition& position_;
    QVarLengthArray<pugi::xml_node, 4> open_;
};

// Appends markup to a buffer, as pugixml prints the same nodes without indentation.
class TextOutput : public MarkupOutput {
public:
    explicit TextOutput(QByteArray& out) : out_(out) {}

    void startElement(const std::string& name) override;
    void attribute(const std::string& name, const char* value) override;
    void copy(pugi::xml_attribute attribute) override;
    void copy(pugi::xml_node element) override;
    void characters(QStringView text) override;
    void endElement() override;

    // Ends the start tag being written and returns the end tags of the elements still open,
    // innermost first, without writing them: markup that content written later goes between.
    QByteArray leaveOpen();

private:
    void endStartTag();

    QByteArray& out_;
    QVarLengthArray<const std::string*, 4> open_;
    bool inStartTag_ = false;
};
