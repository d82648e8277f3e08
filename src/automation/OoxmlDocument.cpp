/*
 * Opens a word-processing package and writes text at its bookmarks in WordprocessingML. The
 * constructor follows the package relationships to the main part, settles its content type, then
 * adds the headers, footers and notes that the main part refers to. names_ grows together with the
 * part list, so one index serves both. Insertions go through a short-lived OoxmlTextInserter that
 * supplies the rules for runs, properties and blanks.
 */
#include "OoxmlDocument.h"

#include "AutomationError.h"
#include "ParagraphTextInserter.h"

#include <QDir>
#include <QUrl>

#include <cstring>
#include <string_view>

namespace {

constexpr const char* wordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* strictWordNamespace = "http://purl.oclc.org/ooxml/wordprocessingml/main";
constexpr const char* compatibilityNamespace =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";

// Main part content type -> the content type it is saved with.
constexpr std::pair<std::string_view, std::string_view> mainContentTypes[] = {
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
     "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
     "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"},
    {"application/vnd.ms-word.document.macroEnabled.main+xml",
     "application/vnd.ms-word.document.macroEnabled.main+xml"},
    {"application/vnd.ms-word.template.macroEnabledTemplate.main+xml",
     "application/vnd.ms-word.document.macroEnabled.main+xml"},
};

// Lets names and relationship types be compared without the prefix or address in front, which
// differs between files.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The views need not end in a zero byte, so the lengths are compared first and bound the
// comparison.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && qstrnicmp(a.data(), b.data(), a.size()) == 0;
}

// Keeps the slash: "word/document.xml" gives "word/", and a part at the root gives an empty
// folder.
std::string folderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The part a relationship target names, relative to the folder of the part that holds it.
std::string resolveTarget(const std::string& sourceFolder, const char* target) {
    const QString decoded = QUrl::fromPercentEncoding(QByteArray(target));
    // The leading slash makes cleanPath resolve from the package root: "../a.xml" in "word/"
    // becomes "/word/../a.xml", then "/a.xml", and mid(1) gives the entry name "a.xml". A target
    // that starts with a slash ignores the folder.
    const QString joined =
        decoded.startsWith(u'/')
            ? decoded
            : QStringLiteral("/") + QString::fromStdString(sourceFolder) + decoded;
    return QDir::cleanPath(joined).mid(1).toStdString();
}

// The targets of the relationships in relsPart whose type ends with one of typeSuffixes.
std::vector<std::string> relationshipTargets(const XmlPart& rels, const std::string& sourceFolder,
                                             std::initializer_list<std::string_view> typeSuffixes) {
    std::vector<std::string> targets;
    for (const pugi::xml_node relationship : rels.root().children()) {
        // An external target lies outside the package and names no part.
        if (std::strcmp(relationship.attribute("TargetMode").value(), "External") == 0)
            continue;
        const std::string_view type = relationship.attribute("Type").value();
        for (const std::string_view suffix : typeSuffixes) {
            // The suffixes passed in begin with a slash, so "/header" matches the whole last
            // segment of the type, in its transitional and its strict form.
            if (endsWith(type, suffix))
                targets.push_back(
                    resolveTarget(sourceFolder, relationship.attribute("Target").value()));
        }
    }
    return targets;
}

// True when readers would drop blanks of text unless it preserves them: at either end, or two
// in a row.
bool needsPreservedBlanks(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The end test comes before text[i + 1] and keeps that read in range. "a b" gives false;
        // "a  b" gives true at the first of the two blanks.
        if (text[i] == u' ' && (i == 0 || i + 1 == text.size() || text[i + 1] == u' '))
            return true;
    }
    return false;
}

// The WordprocessingML side of an insertion. takeFormattingAt sets runProperties_ and openLine
// copies them into each run it starts; the node belongs to the part's tree and must still be there
// then.
class OoxmlTextInserter : public ParagraphTextInserter {
public:
    explicit OoxmlTextInserter(const OoxmlDocument::Names& names) : n(names) {}

protected:
    bool isParagraph(pugi::xml_node node) const override { return n.p == node.name(); }

    XmlPosition contentStart(pugi::xml_node paragraph) const override {
        // Paragraph properties must stay the first child, so content starts behind them, or at the
        // very front when there are none.
        const pugi::xml_node first = paragraph.first_child();
        return XmlPosition{paragraph, n.pPr == first.name() ? first : pugi::xml_node()};
    }

    pugi::xml_node insertShell(XmlPosition& position, pugi::xml_node element) const override {
        pugi::xml_node shell = insertElement(position, element.name());
        for (const pugi::xml_attribute attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            // These identify one paragraph, and a copy would repeat them.
            if (!endsWith(name, "paraId") && !endsWith(name, "textId"))
                shell.append_copy(attribute);
        }
        // Runs before the section break is removed from element below, so the shell's copy of the
        // properties still has it.
        for (const pugi::xml_node child : element.children()) {
            if (n.pPr == child.name() || n.sdtPr == child.name() || n.sdtEndPr == child.name())
                shell.append_copy(child);
        }
        // A section break ends the last part of a split paragraph.
        if (const pugi::xml_node sectPr = element.child(n.pPr.c_str()).child(n.sectPr.c_str()))
            element.child(n.pPr.c_str()).remove_child(sectPr);
        return shell;
    }

    void takeFormattingAt(const XmlPosition& position) override {
        // The nearest run before the place decides, even one without properties, which leaves the
        // new run plain; runs after the place count only when there is none before it.
        for (pugi::xml_node node = position.after; node; node = node.previous_sibling()) {
            if (n.r == node.name()) {
                runProperties_ = node.child(n.rPr.c_str());
                return;
            }
        }
        for (pugi::xml_node node = position.after ? position.after.next_sibling()
                                                  : position.parent.first_child();
             node; node = node.next_sibling()) {
            if (n.r == node.name()) {
                runProperties_ = node.child(n.rPr.c_str());
                return;
            }
        }
    }

    bool openLine(MarkupOutput& out, pugi::xml_node) const override {
        // Text must stand in a run, so one is opened even without properties. Properties go in
        // first, since they must precede the content of the run.
        out.startElement(n.r);
        if (runProperties_)
            out.copy(runProperties_);
        return true;
    }

    void writeText(MarkupOutput& out, QStringView text) const override {
        static const std::string space = "xml:space";
        out.startElement(n.t);
        if (needsPreservedBlanks(text))
            out.attribute(space, "preserve");
        out.characters(text);
        out.endElement();
    }

    void writeTab(MarkupOutput& out) const override {
        out.startElement(n.tab);
        out.endElement();
    }

private:
    const OoxmlDocument::Names& n;
    pugi::xml_node runProperties_;
};

} // namespace

OoxmlDocument::Names::Names(const XmlPart& part) {
    // The transitional namespace is tried first, then the strict one, and last the usual prefix.
    const std::string w =
        part.prefixOf(wordNamespace).value_or(part.prefixOf(strictWordNamespace).value_or("w"));
    p = qualifiedName(w, "p");
    pPr = qualifiedName(w, "pPr");
    r = qualifiedName(w, "r");
    rPr = qualifiedName(w, "rPr");
    t = qualifiedName(w, "t");
    tab = qualifiedName(w, "tab");
    sectPr = qualifiedName(w, "sectPr");
    sdtPr = qualifiedName(w, "sdtPr");
    sdtEndPr = qualifiedName(w, "sdtEndPr");
    bookmarkStart = qualifiedName(w, "bookmarkStart");
    bookmarkEnd = qualifiedName(w, "bookmarkEnd");
    name = qualifiedName(w, "name");
    id = qualifiedName(w, "id");
    alternateContent =
        qualifiedName(part.prefixOf(compatibilityNamespace).value_or("mc"), "AlternateContent");
}

OoxmlDocument::OoxmlDocument(std::unique_ptr<ZipPackage> zip) : PackageDocument(std::move(zip)) {
    if (!package().contains("_rels/.rels"))
        throw AutomationError(package().path(),
                              QStringLiteral("cannot open: missing part _rels/.rels"));
    // Only read, so it stays a local object and is not added to the parts.
    const XmlPart packageRels(package(), "_rels/.rels");
    const std::vector<std::string> main =
        relationshipTargets(packageRels, std::string(), {"/officeDocument"});
    if (main.empty() || !package().contains(main.front()))
        throw AutomationError(package().path(),
                              QStringLiteral("cannot open: missing main document part"));
    // Throws for other document types before the main part is added and its bookmarks are indexed.
    makeDocumentType(main.front());
    addTextPart(main.front());

    const std::string folder = folderOf(main.front());
    // For "word/document.xml" this gives "word/_rels/document.xml.rels".
    const std::string mainRels = folder + "_rels/" + main.front().substr(folder.size()) + ".rels";
    if (!package().contains(mainRels))
        return;
    const XmlPart rels(package(), mainRels);
    for (const std::string& part :
         relationshipTargets(rels, folder, {"/header", "/footer", "/footnotes", "/endnotes"})) {
        // A relationship may name a part the package lacks; it is passed over.
        if (package().contains(part))
            addTextPart(part);
    }
}

void OoxmlDocument::makeDocumentType(const std::string& mainPart) {
    XmlPart& types = addPart("[Content_Types].xml");
    // Keeps names_ in step with the parts, although this one holds no bookmarks.
    names_.emplace_back(types);
    const std::string partName = '/' + mainPart;
    const std::string_view extension = std::string_view(mainPart).substr(mainPart.rfind('.') + 1);
    pugi::xml_node entry;
    // An Override for this part is final and ends the search; a Default for the extension is only
    // kept until one turns up, whichever comes first in the list.
    for (const pugi::xml_node candidate : types.root().children()) {
        const std::string_view kind = candidate.name();
        if (endsWith(kind, "Override") &&
            equalsIgnoringCase(candidate.attribute("PartName").value(), partName)) {
            entry = candidate;
            break;
        }
        if (endsWith(kind, "Default") &&
            equalsIgnoringCase(candidate.attribute("Extension").value(), extension))
            entry = candidate;
    }
    // Without a match entry is empty, and so is the type, which then falls through to the
    // exception.
    const std::string_view contentType = entry.attribute("ContentType").value();
    for (const auto& [opened, saved] : mainContentTypes) {
        if (contentType != opened)
            continue;
        // A type that is already a document's stays untouched, and the part is not marked as
        // changed.
        if (opened != saved) {
            std::string kind = entry.name();
            if (!endsWith(kind, "Override")) {
                // The type came from a Default: the main part gets an Override of its own.
                kind.replace(kind.size() - std::strlen("Default"), std::string::npos, "Override");
                // Changing the Default would retype the other parts with that extension. The new
                // name keeps the prefix: "ct:Default" loses its last 7 characters and becomes
                // "ct:Override".
                entry = types.root().append_child(kind.c_str());
                entry.append_attribute("PartName").set_value(partName.c_str());
                entry.append_attribute("ContentType");
            }
            entry.attribute("ContentType").set_value(std::string(saved).c_str());
            types.markChanged();
        }
        return;
    }
    throw AutomationError(package().path(),
                          QStringLiteral("cannot open: not a word-processing document (%1)")
                              .arg(QString::fromUtf8(contentType.data(), contentType.size())));
}

void OoxmlDocument::addTextPart(std::string name) {
    const Names& n = names_.emplace_back(addPart(std::move(name)));
    static const std::string noPointBookmarks;
    // Start and end marks are paired by id, as the end mark carries no name.
    indexBookmarks(parts().size() - 1, {noPointBookmarks, n.bookmarkStart, n.bookmarkEnd, n.name,
                                        n.id, n.alternateContent});
}

bool OoxmlDocument::insertAt(size_t partIndex, pugi::xml_node anchor, QStringView text) {
    OoxmlTextInserter inserter(names_[partIndex]);
    return inserter.insert(anchor, text);
}

std::optional<LineFrame> OoxmlDocument::lineFrameAt(size_t partIndex, pugi::xml_node anchor) {
    OoxmlTextInserter inserter(names_[partIndex]);
    return inserter.frameAt(anchor);
}

void OoxmlDocument::writeInFrame(size_t partIndex, const LineFrame& frame, QStringView line,
                                 QByteArray& markup) {
    OoxmlTextInserter inserter(names_[partIndex]);
    inserter.writeInFrame(frame, line, markup);
}
