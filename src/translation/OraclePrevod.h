#pragma once

#include "OracleSession.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ProfileFile;
class QWidget;
class TFPrevod;
class TranslationStore;
struct LookupResult;

// The translation component: the user's language and switches from "Velmor.ini", the colours
// from the database, single lookups from the local copy or the server, and in write mode the
// recording of every text without a translation with a prompt for it.
class TOraclePrevod : public QObject {
    Q_OBJECT
public:
    // A form about to be translated: its name and whether write mode is on.
    using TPrevodForme = std::function<void(const QString& FormName, bool WriteMode)>;
    // A component about to be translated.
    using TPrevodKomponente = std::function<void(QObject* Komponenta, bool WriteMode)>;
    // A notification with the component as sender.
    using TNotifyEvent = std::function<void(TOraclePrevod& Sender)>;

    explicit TOraclePrevod(QObject* owner = nullptr);
    ~TOraclePrevod() override;

    // Published properties.
    bool Active() const { return active_; }
    void SetActive(bool value) { active_ = value; }
    const QString& Language() const { return language_; }
    // Stores the code upper-cased.
    void SetLanguage(const QString& value) { language_ = value.toUpper(); }
    const QString& LanguageText() const { return languageText_; }
    void SetLanguageText(const QString& value) { languageText_ = value; }
    const QString& ProgramName() const { return programName_; }
    void SetProgramName(const QString& value) { programName_ = value; }
    const QString& IdFormeConstant() const { return idFormeConstant_; }
    void SetIdFormeConstant(const QString& value) { idFormeConstant_ = value; }
    TOracleSession* Session() const { return session_; }
    void SetSession(TOracleSession* value) { session_ = value; }
    bool Translation() const { return translation_; }
    // Stores the switch; switched on without a session it says so and stays on.
    void SetTranslation(bool value);
    bool WriteMode() const { return writeMode_; }
    void SetWriteMode(bool value) { writeMode_ = value; }
    bool UseColors() const { return useColors_; }
    void SetUseColors(bool value) { useColors_ = value; }
    bool WindowSize() const { return windowSize_; }
    void SetWindowSize(bool value) { windowSize_ = value; }
    bool OnlyCreateTranslations() const { return onlyCreateTranslations_; }
    void SetOnlyCreateTranslations(bool value) { onlyCreateTranslations_ = value; }

    // Events.
    TPrevodForme onFormPrevod;
    TPrevodKomponente onPrevod;
    TNotifyEvent onConsTranslation;
    TNotifyEvent onWriteConsTranslation;
    TNotifyEvent onInitTranslation;

    // Reads the settings file and the colours, carries out the pending transfer commands, then
    // fires onInitTranslation (once more after an import that ran a statement).
    void InitTranslationData();
    // Makes the code the language in use, with its description; "Velmor.ini" is not written.
    // Throws when the code cannot name a local copy.
    void UseLanguage(const QString& Code);
    // The settings dialog; writes the language and both switches into "Velmor.ini". False when
    // anything failed.
    bool Settings();
    // Selects the unit of a form (in write mode creates it); true only when it created one.
    bool SetFormRecord(const QString& FormName);
    QString GetFormId() const { return formId_; }
    void SetFormId(const QString& Id) { formId_ = Id; }
    // The text of an entry in the current language; in write mode a missing one is recorded
    // and asked for.
    QString GetTranslation(const QString& Name, const QString& Text);
    // Makes sure the entry's source-text row exists; true only when it inserted one. Never
    // throws; the source-text id is empty when no row stands behind it.
    bool RecordOriginal(const QString& Name, const QString& Text);
    // Creates the translation manager window as ManagerForm and hands it the current state.
    void CreateTranslationManager();
    // Opens the local copy of the language; a failure is shown in an error dialog.
    void SetIniFile();
    // Writes and releases the local copy; a failure is shown in an error dialog.
    void FreeIniFile();
    // Ends write mode and translation for the rest of the component's life.
    void SwitchTranslationOff(QObject* Sender = nullptr);
    // Runs Settings.
    void SettingsExecute(QObject* Sender = nullptr);

    // Fires onConsTranslation on the constants unit with write mode suspended.
    void HandleConstants();
    // Fires onWriteConsTranslation for a write run of the constants; a failure is shown.
    void TranslateConstants();
    // One constant inside either event handler; throws EAbort after the user stopped the run.
    QString ConstTranslation(const QString& Name, const QString& Text);
    // One constant on its own; throws when there is no constants unit or no text at all.
    QString GetConstant(const QString& Name, const QString& Default);
    // Asks the server for every entry of the current unit, writing the finished translations
    // into the local copy; false, the error shown, when it failed.
    bool UpdateAllLocalTranslation();
    // Opens a unit of the program's own for GetTranslation; without the local copy lookups go
    // to the server.
    void PrepareCustomTranslation(const QString& FormName, bool WithoutLocalCopy);
    // Closes the unit PrepareCustomTranslation opened.
    void CleanCustomTranslation();

    // The handler of the screen's active-form notification: translates the form that became
    // active once, with write mode suspended; in write mode gives it the five shortcuts. The
    // sender is the screen, or the form itself.
    void ActiveFormChange(QObject* Sender);
    // Walks a form or frame: every component it owns gets its colours and its translated texts;
    // the form's Tag becomes -1 unless the user stopped the walk.
    void FormTranslation(QWidget* Component);
    // Applies the colour scheme to one visual control when UseColors is on.
    void HandleControlColor(QObject* Component);
    // The explicit walk of a form (the sender when it is one, else the active form) with write
    // mode as set: every text without a translation is recorded and asked for.
    void TranslateActiveFormExecute(QObject* Sender = nullptr);
    // Carries out the delete commands of the transfer settings file's lines.
    void DeleteTranslations(const QStringList& Lines, ProfileFile& TransferFile);
    // Carries out the import commands of the transfer settings file's lines; ImportDone becomes
    // true when a statement ran.
    void ImportTranslations(const QStringList& Lines, ProfileFile& TransferFile);
    // Deletes the "Title" translations of every language of the program's unit of that name and
    // commits; throws when the delete fails.
    bool BrisiTitlePrevodForme(const QString& FormName);
    // Selects the unit of that name (in write mode creates it) and shows the manager's list of
    // its entries; the window releases itself when it closes.
    void OpenTranslationManager(const QString& FormName);
    // The list of the unit of the form last translated (Ctrl+Shift+Alt+M in write mode).
    void OpenTranslationManagerExecute(QObject* Sender = nullptr);
    // The list of the constants unit "ResourceString" (Ctrl+Shift+Alt+K in write mode).
    void OpenConstantManagerExecute(QObject* Sender = nullptr);

    // Internal state, read by the form walk and the tests.
    const QString& OrgId() const { return orgId_; }
    bool FullWindow() const { return fullWindow_; }
    bool ImportDone() const { return importDone_; }
    bool CacheValid() const { return cacheValid_; }
    void SetCacheValid(bool value) { cacheValid_ = value; }
    ProfileFile* LocalFile() const { return localFile_.get(); }
    const QString& LocalSection() const { return localSection_; }
    void SetLocalSection(const QString& value) { localSection_ = value; }
    bool Busy() const { return busy_; }
    int BackColor() const { return backColor_; }
    int BackFontColor() const { return backFontColor_; }
    int ControlFontColor() const { return controlFontColor_; }
    bool AbortRequested() const { return abortRequested_; }
    QWidget* CurrentForm() const;

    // The component's windows: following the screen's active form, and the prompt for a missing
    // translation. The form walk installs them when it is linked (TranslationWindows.cpp);
    // without them (a program without widgets) no window is translated and nothing is asked.
    struct Windows {
        void (*followActiveForm)(TOraclePrevod& component, bool follow) = nullptr;
        QString (*askTranslation)(TOraclePrevod& component, const QString& name,
                                  const QString& text) = nullptr;
    };

private:
    static void SetWindows(Windows windows);
    // Installs the windows of TranslationWindows.cpp.
    static const bool windowsInstalled_;

    // The store on the session; null without one.
    std::unique_ptr<TranslationStore> store() const;
    // A colour of S_NASTAVITVE, its default when missing or not an integer.
    int colourSetting(const LookupResult& setting, const QString& name, int defaultValue) const;
    // Opens the local copy, creating LNG/ first when asked.
    void openLocalCopy(bool createFolder);
    // Checks whether the open copy of the current unit may be read.
    void checkLocalCopy();
    // Asks for the entry's translation; the source text when the prompt did not show.
    QString askTranslation(const QString& Name, const QString& Text);
    // The form a handler was called for: the sender when it is a form, else the active form.
    static QWidget* formOf(QObject* sender);
    // Gives the form the five write-mode shortcuts, once.
    void attachWriteModeActions(QWidget* form);
    // The form's colours and font (the form rule of the colour scheme).
    void applyFormColors(QWidget* form) const;
    // The first matching rule of the walk for one component of the Tag given; prefix names the
    // frame.
    void translateComponent(QObject* component, int tag, const QString& prefix);
    // A frame walked as a unit of its own, the enclosing form's unit given back afterwards.
    void translateFrame(QWidget* frame);

    bool active_ = true;
    QString language_;
    QString languageText_;
    QString programName_;
    QString idFormeConstant_;
    QPointer<TOracleSession> session_;
    bool translation_ = false;
    bool writeMode_ = false;
    bool useColors_ = false;
    bool windowSize_ = false;
    bool onlyCreateTranslations_ = false;

    // A widget: the form last translated.
    QPointer<QObject> currentForm_;
    QString formId_;
    QString orgId_;
    bool fullWindow_ = true;
    bool importDone_ = false;
    bool cacheValid_ = false;
    std::shared_ptr<ProfileFile> localFile_;
    QString localSection_;
    QDateTime localChangeTime_;
    QDateTime serverChangeTime_;
    bool busy_ = false;
    int backColor_ = 0;
    int backFontColor_ = 0;
    int controlFontColor_ = 0;
    bool abortRequested_ = false;
    // The walk running is the explicit one: a frame's copy then counts as stale.
    bool explicitWalk_ = false;
};

// The unit of the constants.
inline const QString ConstantsUnit = QStringLiteral("ResourceString");

// True for a frame: a reusable container that owns its components.
bool IsFrame(const QObject* Component);

// The one translation manager window the component has created and not yet released.
extern QPointer<TFPrevod> ManagerForm;
