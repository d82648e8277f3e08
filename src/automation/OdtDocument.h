#pragma once

#include "PackageDocument.h"

#include <string>
#include <vector>

// An OpenDocument text (.odt, .ott): bookmarks in content.xml (body, tables, frames) and in the
// headers and footers of styles.xml.
class OdtDocument : public PackageDocument {
public:
    // Reads content.xml and styles.xml; throws AutomationError when content.xml is missing or
    // malformed. A template becomes a text document.
    explicit OdtDocument(std::unique_ptr<ZipPackage> package);

    DocumentFormat format() const override { return DocumentFormat::OpenDocumentText; }

    // True when mimetype (the package's mimetype entry) is that of a text or text template.
    static bool isTextMimetype(const QByteArray& mimetype);

    // Qualified OpenDocument text names of one part.
    struct Names {
        explicit Names(const XmlPart& part);
        std::string p, h, span, styleName, tab, s, c, lineBreak, id;
        std::string bookmark, bookmarkStart, bookmarkEnd, name;
        std::string listItem, startValue;
    };

    std::unique_ptr<DocumentEngine> copyAsLoaded() const override {
        return std::unique_ptr<DocumentEngine>(new OdtDocument(*this));
    }

protected:
    OdtDocument(const OdtDocument&) = default;

    bool insertAt(size_t partIndex, pugi::xml_node anchor, QStringView text) override;
    std::optional<LineFrame> lineFrameAt(size_t partIndex, pugi::xml_node anchor) override;
    void writeInFrame(size_t partIndex, const LineFrame& frame, QStringView line,
                      QByteArray& markup) override;

private:
    void addTextPart(std::string name);
    void makeTextDocument();

    std::vector<Names> names_; // one per part in parts()
};
