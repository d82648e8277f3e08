// The translation of a form when it becomes active, the explicit walk of the active form, and
// the write-mode shortcuts that reach the translation component from any form.
#include "OraclePrevod.h"

#include "ActionList.h"
#include "ComponentKind.h"
#include "ComponentModel.h"
#include "DisabledWalk.h"
#include "ProfileFile.h"
#include "Screen.h"
#include "TranslationFiles.h"
#include "TranslationLog.h"
#include "UserInteraction.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QWidget>

#include <exception>

using namespace Qt::StringLiterals;
using namespace ComponentModel;

namespace {

// The form that neither walk translates.
const QString managerForm = u"FPrevod"_s;

QKeyCombination writeModeKey(Qt::Key key) {
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, key);
}

// The message of the exception being handled.
QString failureText() {
    // Rethrows the exception in flight to learn its type, so this may be called only from inside a
    // catch block; elsewhere the bare throw ends the program.
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

// The component the write-mode shortcuts of a form serve: the one that attached them last. It
// belongs to the form's action list.
class WriteModeTarget : public QObject {
public:
    explicit WriteModeTarget(TActionList* list) : QObject(list) {}
    // Becomes null when the component is destroyed, after which the shortcuts do nothing.
    QPointer<TOraclePrevod> component;
};

} // namespace

// A sender that is itself a form is taken as it is; anything else, null included, falls back to
// the active form. The result may be null, so callers check it.
QWidget* TOraclePrevod::formOf(QObject* sender) {
    if (sender && sender->isWidgetType() && KindOf(sender) == ComponentKind::Form)
        return static_cast<QWidget*>(sender);
    return Screen().ActiveForm();
}

void TOraclePrevod::attachWriteModeActions(QWidget* form) {
    auto* list = form->findChild<TActionList*>(QString(), Qt::FindDirectChildrenOnly);
    if (!list)
        list = new TActionList(form);
    if (auto* target = list->findChild<WriteModeTarget*>(QString(), Qt::FindDirectChildrenOnly)) {
        target->component = this;
        return;
    }
    auto* target = new WriteModeTarget(list);
    target->component = this;
    // The handler reads target->component when the shortcut fires, not when it is bound, so
    // assigning another component redirects the existing actions.
    const auto bind = [target](void (TOraclePrevod::*handler)(QObject*)) {
        return [target, handler] {
            if (TOraclePrevod* component = target->component)
                (component->*handler)(component);
        };
    };
    list->Add(u"OpenTranslationManager"_s, {writeModeKey(Qt::Key_M)},
              bind(&TOraclePrevod::OpenTranslationManagerExecute));
    list->Add(u"OpenConstantManager"_s, {writeModeKey(Qt::Key_K)},
              bind(&TOraclePrevod::OpenConstantManagerExecute));
    list->Add(u"SwitchTranslationOff"_s, {writeModeKey(Qt::Key_C)},
              bind(&TOraclePrevod::SwitchTranslationOff));
    // Passes the form instead of the component, so formOf returns the form that owns the shortcut.
    // The form is the list's parent, which is why its plain pointer can be captured.
    list->Add(u"TranslateActiveForm"_s, {writeModeKey(Qt::Key_T)}, [target, form] {
        if (TOraclePrevod* component = target->component)
            component->TranslateActiveFormExecute(form);
    });
    list->Add(u"Settings"_s, {writeModeKey(Qt::Key_N)}, bind(&TOraclePrevod::SettingsExecute));
}

// Tag 2 swaps the two scheme colours: the background takes backFontColor_ and the text backColor_.
// The font is read back and changed, so attributes other than family and size stay.
void TOraclePrevod::applyFormColors(QWidget* form) const {
    const bool inverted = Tag(form) == 2;
    SetColor(form, inverted ? backFontColor_ : backColor_);
    SetFontColor(form, inverted ? backColor_ : backFontColor_);
    QFont font = Font(form);
    font.setFamily(u"Arial"_s);
    font.setPointSize(10);
    SetFont(form, font);
}

// Translates a form on activation, with write mode off and the local copy open for the duration.
// busy_ turns away nested calls: the walk processes pending events, which may activate another
// form.
void TOraclePrevod::ActiveFormChange(QObject* Sender) {
    if (!active_ || !translation_ || busy_)
        return;
    const QPointer<QWidget> form = formOf(Sender);
    if (!form)
        return;
    const QString name = form->objectName();
    // The prefix test compares seven characters without regard to case, so "fprevod2" is skipped
    // too.
    if (name.isEmpty() || name == managerForm ||
        name.left(7).compare(managerForm, Qt::CaseInsensitive) == 0)
        return;
    if (!session_) {
        ShowMessage(u"Oracle session is not defined."_s);
        return;
    }
    if (writeMode_)
        attachWriteModeActions(form);
    // FormTranslation leaves Tag -1 on a form it has walked to the end, so later activations only
    // note the current form. The shortcuts are attached before this test and so reach walked forms
    // as well.
    if (Tag(form) == -1) {
        currentForm_ = form.data();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // A form with Tag 100 or more keeps its own colours, but its texts are still translated.
    if (useColors_ && Tag(form) < 100)
        applyFormColors(form);
    openLocalCopy(true);
    // Set up right after the copy is opened, so the file is freed on each way out, also when a
    // later step throws. It uses the saved name because the form may be gone by then.
    const auto release = qScopeGuard([&] {
        FreeIniFile();
        QString error;
        if (!RecordFormTime(name, clock.elapsed(), error))
            qCWarning(lcTranslation).noquote() << error;
    });
    cacheValid_ = false;
    SetFormRecord(name);
    localSection_ = name;
    if (!formId_.isEmpty())
        checkLocalCopy();
    // With write mode off the walk highlights no control and records no original title. The old
    // value is put back below, which the catch-all guarantees is reached after a failed walk.
    const bool writeMode = writeMode_;
    busy_ = true;
    writeMode_ = false;
    QString failure;
    try {
        RunDisabled(
            form, [&] { FormTranslation(form); }, true);
    } catch (...) {
        failure = failureText();
    }
    // A null string means the walk succeeded. The message appears while busy_ is still set, so an
    // activation it causes starts no second walk.
    if (!failure.isNull())
        ShowMessage(u"Error translating form in application.\r\r"_s + failure);
    busy_ = false;
    writeMode_ = writeMode;
}

// Walks the form on request, even if it was translated before. Unlike the walk on activation it
// leaves writeMode_ as it is, so in write mode controls are highlighted and the title is recorded.
void TOraclePrevod::TranslateActiveFormExecute(QObject* Sender) {
    if (!translation_)
        return;
    const QPointer<QWidget> form = formOf(Sender);
    if (!form || form->objectName().isEmpty() || form->objectName() == managerForm)
        return;
    if (!session_) {
        ShowMessage(u"Oracle session is not defined."_s);
        return;
    }
    // Clears the -1 of an earlier walk; Tag 0 is also what makes FormTranslation include the
    // title. A completed walk sets -1 again.
    SetTag(form, 0);
    cacheValid_ = false;
    busy_ = true;
    // Tells FormTranslation not to call checkLocalCopy for the frames it meets.
    explicitWalk_ = true;
    QString failure;
    try {
        // Opened inside the try, so a failure here is reported like one of the walk itself.
        openLocalCopy(false);
        // The walk writes what it fetches into the walked form's own section.
        localSection_ = form->objectName();
        FormTranslation(form);
    } catch (...) {
        failure = failureText();
    }
    // Reached after success and failure alike. Both flags are cleared and the local copy is
    // released before any message, so what was fetched before an error is released too.
    busy_ = false;
    explicitWalk_ = false;
    // A copy that cannot be saved (no LNG/ folder) is logged; the texts stay translated.
    if (const std::shared_ptr<ProfileFile> copy = std::move(localFile_))
        ReleaseLocalCopy(*copy);
    if (!failure.isNull())
        ShowMessage(u"Error translating application.\r\r"_s + failure);
}
