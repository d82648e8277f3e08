#pragma once

#include "PackageDocument.h"

#include <string>
#include <vector>

// An Office Open XML word-processing document (.docx, .docm, .dotx, .dotm): bookmarks in the main
// part (body, tables, text boxes) and in every header, footer, footnotes and endnotes part.
class OoxmlDocument : public PackageDocument {
public:
    // Reads the package's main document, headers, footers, footnotes and endnotes; throws
    // AutomationError when the package has no word-processing main part. A template becomes the
    // matching document type.
    explicit OoxmlDocument(std::unique_ptr<ZipPackage> package);

    DocumentFormat format() const override { return DocumentFormat::OfficeOpenXml; }

    // Qualified WordprocessingML names of one part.
    struct Names {
        explicit Names(const XmlPart& part);
        std::string p, pPr, r, rPr, t, tab, sectPr, sdtPr, sdtEndPr;
        std::string bookmarkStart, bookmarkEnd, name, id;
        std::string alternateContent; // of markup compatibility
    };

    std::unique_ptr<DocumentEngine> copyAsLoaded() const override {
        return std::unique_ptr<DocumentEngine>(new OoxmlDocument(*this));
    }

protected:
    OoxmlDocument(const OoxmlDocument&) = default;

    bool insertAt(size_t partIndex, pugi::xml_node anchor, QStringView text) override;
    std::optional<LineFrame> lineFrameAt(size_t partIndex, pugi::xml_node anchor) override;
    void writeInFrame(size_t partIndex, const LineFrame& frame, QStringView line,
                      QByteArray& markup) override;

private:
    void addTextPart(std::string name);
    void makeDocumentType(const std::string& mainPart);

    std::vector<Names> names_; // one per part in parts()
};
