// The translation component's windows: the screen's active form followed, the translation
// prompt, the settings dialog and the manager.
#include "OraclePrevod.h"

#include "Screen.h"
#include "TranslationFiles.h"
#include "UserInteraction.h"
#include "uPrevodi.h"

#include <QEvent>
#include <QWidget>

#include <exception>

// Being a QPointer, this turns null by itself once the window it names is destroyed, as happens at
// the end of askTranslation.
QPointer<TFPrevod> ManagerForm;

// The initialiser runs for its side effect, handing SetWindows the two callbacks during static
// initialisation; the stored true carries no further meaning.
const bool TOraclePrevod::windowsInstalled_ = [] {
    SetWindows({[](TOraclePrevod& component, bool follow) {
                    if (!follow)
                        Screen().SetOnActiveFormChange({});
                    else
                        Screen().SetOnActiveFormChange(
                            [&component](QObject* sender) { component.ActiveFormChange(sender); },
                            &component);
                },
                [](TOraclePrevod& component, const QString& name, const QString& text) {
                    return component.askTranslation(name, text);
                }});
    return true;
}();

namespace {

// Notes whether a window was shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(QObject* watched) { watched->installEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown = true;
        // False lets the event travel on to the window, so watching changes nothing.
        return false;
    }
};

} // namespace

QWidget* TOraclePrevod::CurrentForm() const {
    // The cast is unchecked, so currentForm_ must hold a widget or be null; null stays null.
    return static_cast<QWidget*>(currentForm_.data());
}

QString TOraclePrevod::askTranslation(const QString& Name, const QString& Text) {
    CreateTranslationManager();
    // Owns the window from here, so it is deleted on every way out, exceptions included.
    const std::unique_ptr<TFPrevod> window(ManagerForm.data());
    window->FreeOnClose = false;
    const ShowWatcher watcher(window.get());
    QString result;
    bool stopAsking = false;
    window->AskTranslation(Name, abortRequested_, result, stopAsking);
    onlyCreateTranslations_ = stopAsking;
    // A window that never appeared gave the user no chance to answer, so the source text stands in
    // for the result.
    return watcher.shown ? result : Text;
}

void TOraclePrevod::CreateTranslationManager() {
    ManagerForm = new TFPrevod;
    ManagerForm->Session = session_.data();
    ManagerForm->LanguageCode = language_;
    ManagerForm->FormId = formId_;
    ManagerForm->OrgId = orgId_;
    ManagerForm->ProgramName = programName_;
    ManagerForm->CurrentForm = CurrentForm();
    ManagerForm->LanguageText = languageText_;
}

bool TOraclePrevod::Settings() {
    try {
        CreateTranslationManager();
        QString code;
        ManagerForm->EditSettings(translation_, writeMode_, code, languageText_);
        // Must precede the write below, which stores language_ and not code.
        SetLanguage(code);
        QString error;
        if (!WriteVelmorSettings(language_, writeMode_, translation_, error)) {
            ShowMessage(error);
            return false;
        }
        return true;
    } catch (const std::exception&) {
        // An exception is reported only as false, whereas a failed write also shows its error.
        return false;
    }
}

void TOraclePrevod::SettingsExecute(QObject*) {
    Settings();
}

void TOraclePrevod::OpenTranslationManager(const QString& FormName) {
    // Comes first because CreateTranslationManager copies formId_ and the other fields once; later
    // changes to them would not reach the window.
    SetFormRecord(FormName);
    CreateTranslationManager();
    ManagerForm->ShowTranslationList();
}

void TOraclePrevod::OpenTranslationManagerExecute(QObject*) {
    // Without a current form the name passed is empty.
    OpenTranslationManager(currentForm_ ? currentForm_->objectName() : QString());
}

void TOraclePrevod::OpenConstantManagerExecute(QObject*) {
    OpenTranslationManager(ConstantsUnit);
}
