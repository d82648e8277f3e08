/*
 * Keeps one process-wide application instance behind a mutex and hands out handles that share a
 * reference count apart from the one that owns the instance. Through that split the application
 * notices when its callers have let go, and can show its documents, while the running slot still
 * owns it. A bookmark's Select stores a document and name in the selection, and InsertAfter writes
 * there later. Quit comes last: it drops the documents and makes the calls guarded by
 * requireRunning throw.
 */
#include "WordApplication.h"

#include "AutomationError.h"
#include "AutomationLog.h"
#include "DocumentTemplate.h"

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
    if (!document_)
        throw AutomationError(QStringLiteral("nothing is selected"));
    document_->insertAtBookmark(bookmark_, text);
}

void WordSelection::select(WordDocument& document, const QString& bookmark) {
    document_ = &document;
    bookmark_ = bookmark;
}

void WordSelection::clear() {
    document_ = nullptr;
    bookmark_.clear();
}

WordDocument& WordDocuments::Open(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The document is built before it is added, so a failed open leaves the list and the active
    // document as they were. Each one sits behind its own pointer, so references to it stay valid
    // when the vector grows.
    documents_.push_back(std::make_unique<WordDocument>(
        absolute, DocumentTemplate::open(absolute)->createDocument(), selection_));
    active_ = documents_.back().get();
    return *active_;
}

void WordDocuments::clear() {
    active_ = nullptr;
    documents_.clear();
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
    // An instance replaced here lives on while handles to it exist, since their deleter owns a
    // share of it. The constructor is private, so std::make_shared could not call it.
    state.instance.reset(new WordApplication);
    return handleTo(state.instance);
}

WordApplicationRef WordApplication::handleTo(const std::shared_ptr<WordApplication>& instance) {
    if (WordApplicationRef handle = instance->handles_.lock())
        return handle;
    // The handles share one count of their own; the instance outlives it while it runs. The
    // deleter lives as long as the instance's weak reference to the count, so it lets go of the
    // instance as soon as it has run.
    WordApplicationRef handle(instance.get(),
                              [keep = instance](WordApplication* application) mutable {
                                  // This must run before keep is reset, which may destroy the
                                  // application.
                                  application->lastHandleReleased();
                                  keep.reset();
                              });
    instance->handles_ = handle;
    return handle;
}

void WordApplication::lastHandleReleased() {
    if (quit_ || !visible_)
        return;
    documents_.forEach([](WordDocument& document) {
        if (document.Shown())
            return;
        // An exception leaving a shared_ptr deleter would end the process, so a failure is logged
        // and the next document still gets its turn.
        try {
            document.Show();
        } catch (const AutomationError& error) {
            qCWarning(lcAutomation) << "cannot show a document:" << error.what();
        }
    });
}

void WordApplication::requireRunning() const {
    if (quit_)
        throw AutomationError(QStringLiteral("the word processor has quit"));
}

WordDocuments& WordApplication::Documents() {
    requireRunning();
    return documents_;
}

WordDocument& WordApplication::ActiveDocument() {
    requireRunning();
    if (!documents_.active())
        throw AutomationError(QStringLiteral("no document is open"));
    return *documents_.active();
}

WordSelection& WordApplication::Selection() {
    requireRunning();
    return selection_;
}

WordOptions& WordApplication::Options() {
    requireRunning();
    return options_;
}

void WordApplication::SetVisible(bool visible) {
    requireRunning();
    visible_ = visible;
}

bool WordApplication::Visible() const {
    return visible_ && !quit_;
}

void WordApplication::Quit() {
    requireRunning();
    quit_ = true;
    // The selection holds a plain pointer to a document, so it is cleared before the documents go.
    selection_.clear();
    documents_.clear();
    RunningInstance& state = running();
    const std::lock_guard lock(state.mutex);
    // Create may have put a newer instance in the slot, and that one must stay.
    if (state.instance.get() == this)
        state.instance.reset();
}
