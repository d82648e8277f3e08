#include "WordApplication.h"

#include "AutomationError.h"
#include "AutomationLog.h"
#include "DocumentLoader.h"

#include <QFileInfo>

#include <mutex>

namespace {

struct RunningInstance {
    std::mutex mutex;
    std::shared_ptr<WordApplication> instance;
};

RunningInstance& running() {
    static RunningInstance state;
    return state;
}

} // namespace

void WordSelection::InsertAfter(const QString& text) {
    if (!m_document)
        throw AutomationError(QStringLiteral("nothing is selected"));
    m_document->insertAtBookmark(m_bookmark, text);
}

void WordSelection::select(WordDocument& document, const QString& bookmark) {
    m_document = &document;
    m_bookmark = bookmark;
}

void WordSelection::clear() {
    m_document = nullptr;
    m_bookmark.clear();
}

WordDocument& WordDocuments::Open(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_documents.push_back(
        std::make_unique<WordDocument>(absolute, DocumentLoader::load(absolute), m_selection));
    m_active = m_documents.back().get();
    return *m_active;
}

void WordDocuments::clear() {
    m_active = nullptr;
    m_documents.clear();
}

WordApplication::WordApplication() = default;

WordApplication::~WordApplication() = default;

WordApplicationRef WordApplication::GetActiveObject() {
    RunningInstance& state = running();
    const std::lock_guard lock(state.mutex);
    return state.instance ? handleTo(state.instance) : WordApplicationRef();
}

WordApplicationRef WordApplication::Create() {
    RunningInstance& state = running();
    const std::lock_guard lock(state.mutex);
    state.instance.reset(new WordApplication);
    return handleTo(state.instance);
}

WordApplicationRef WordApplication::handleTo(const std::shared_ptr<WordApplication>& instance) {
    if (WordApplicationRef handle = instance->m_handles.lock())
        return handle;
    // The handles share one count of their own; the instance outlives it while it runs. The
    // deleter lives as long as the instance's weak reference to the count, so it lets go of the
    // instance as soon as it has run.
    WordApplicationRef handle(instance.get(),
                              [keep = instance](WordApplication* application) mutable {
                                  application->lastHandleReleased();
                                  keep.reset();
                              });
    instance->m_handles = handle;
    return handle;
}

void WordApplication::lastHandleReleased() {
    if (m_quit || !m_visible)
        return;
    m_documents.forEach([](WordDocument& document) {
        if (document.Shown())
            return;
        try {
            document.Show();
        } catch (const AutomationError& error) {
            qCWarning(lcAutomation) << "cannot show a document:" << error.what();
        }
    });
}

void WordApplication::requireRunning() const {
    if (m_quit)
        throw AutomationError(QStringLiteral("the word processor has quit"));
}

WordDocuments& WordApplication::Documents() {
    requireRunning();
    return m_documents;
}

WordDocument& WordApplication::ActiveDocument() {
    requireRunning();
    if (!m_documents.active())
        throw AutomationError(QStringLiteral("no document is open"));
    return *m_documents.active();
}

WordSelection& WordApplication::Selection() {
    requireRunning();
    return m_selection;
}

WordOptions& WordApplication::Options() {
    requireRunning();
    return m_options;
}

void WordApplication::SetVisible(bool visible) {
    requireRunning();
    m_visible = visible;
}

bool WordApplication::Visible() const {
    return m_visible && !m_quit;
}

void WordApplication::Quit() {
    requireRunning();
    m_quit = true;
    m_selection.clear();
    m_documents.clear();
    RunningInstance& state = running();
    const std::lock_guard lock(state.mutex);
    if (state.instance.get() == this)
        state.instance.reset();
}
