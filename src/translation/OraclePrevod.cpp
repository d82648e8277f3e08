/*
 * Resolves a named text to the language in use, first from a local profile file and then from the
 * database through a short-lived TranslationStore. The current unit's id, the section name, the
 * open file and the cache flag are members shared by the steps, so a unit has to be selected, the
 * file opened and its freshness checked before GetTranslation gives the answer for the right unit.
 * In write mode a lookup can also insert rows and call a prompt hook. The entry points for
 * constants and custom units arrange that order, and the hooks for windows are optional function
 * pointers.
 */
#include "OraclePrevod.h"

#include "ConvertError.h"
#include "DoaLangQuery.h"
#include "ErrorDisplay.h"
#include "OracleError.h"
#include "OracleSession.h"
#include "PlatformErrors.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "TextTrim.h"
#include "TransferCommands.h"
#include "TranslationFiles.h"
#include "TranslationLog.h"
#include "TranslationStore.h"
#include "UserInteraction.h"

#include <QDir>
#include <QScopeGuard>

#include <exception>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString defaultLanguage = u"SLO"_s;

void showErrorDialog(const QString& text) {
    UserRequest request;
    request.kind = UserRequest::Kind::MessageDialog;
    request.text = text;
    request.dialogKind = DialogKind::Error;
    request.buttons = DialogButton::OK;
    AskUser(request);
}

} // namespace

TOraclePrevod::TOraclePrevod(QObject* owner) : QObject(owner) {
    SetTranslation(false);
}

TOraclePrevod::~TOraclePrevod() {
    SetTranslation(false);
    SetWriteMode(false);
}

namespace {

// The function-local static is built on first use, so hooks can be installed during static
// initialisation whatever order the source files are initialised in.
TOraclePrevod::Windows& windows() {
    static TOraclePrevod::Windows installed;
    return installed;
}

} // namespace

void TOraclePrevod::SetWindows(Windows installed) {
    windows() = installed;
}

// The value is stored before the session is tested. Switched on without a session, the follow hook
// is not called, and SetSession does not call it later, so the session belongs before this call.
void TOraclePrevod::SetTranslation(bool value) {
    translation_ = value;
    if (value && !session_)
        ShowMessage(u"No Oracle session is defined."_s);
    else if (windows().followActiveForm)
        windows().followActiveForm(*this, value);
}

std::unique_ptr<TranslationStore> TOraclePrevod::store() const {
    // The session is held in a QPointer, so this test also catches a session object that has been
    // destroyed since it was set.
    if (!session_)
        return nullptr;
    return std::make_unique<TranslationStore>(*session_);
}

int TOraclePrevod::colourSetting(const LookupResult& setting, const QString& name,
                                 int defaultValue) const {
    const QString& text = setting.value;
    // A setting that is no integer costs a warning and the default, so one bad row cannot stop
    // InitTranslationData.
    try {
        return SettingToInt(text, defaultValue);
    } catch (const EConvertError& error) {
        qCWarning(lcTranslation).noquote()
            << u"The colour setting %1 (S_NASTAVITVE, FILTER VELMOR, SEKCIJA BARVE): %2; its "
               u"default %3 is used."_s.arg(name, error.message())
                   .arg(defaultValue);
        return defaultValue;
    }
}

void TOraclePrevod::InitTranslationData() {
    // ImportTranslations only ever sets this flag, so it is cleared here to tell about this run
    // alone.
    importDone_ = false;
    const VelmorSettings settings = ReadVelmorSettings();
    QString path, error;
    // The path is not used here. The call only tests that the configured code can name a local
    // copy before it becomes the language.
    if (LocalCopyPath(programName_, settings.Language, path, error)) {
        SetLanguage(settings.Language);
    } else {
        qCWarning(lcTranslation).noquote()
            << u"Velmor.ini, LANGUAGE: %1; the language %2 is used."_s.arg(error, defaultLanguage);
        SetLanguage(defaultLanguage);
    }
    SetWriteMode(settings.WriteMode);
    SetTranslation(settings.Translation);
    SetWindowSize(settings.WindowSize);
    fullWindow_ = settings.FullWindow;
    if (const auto database = store()) {
        // The language's description and the three colours, read together.
        StatementValues language;
        language.language = language_;
        // The results are read by position below: 0 is the language's description, 1 to 3 the
        // colours in the order of the loop. A new lookup goes at the end, or the indexes must move
        // with it.
        std::vector<std::pair<StoreStatement, StatementValues>> lookups{
            {StoreStatement::L6, language}};
        for (const QString& colour : {u"OZADJECOLOR"_s, u"OZADJEFONT"_s, u"CONTROLFONTCOLOR"_s}) {
            StatementValues setting;
            setting.settingName = colour;
            lookups.emplace_back(StoreStatement::L7, setting);
        }
        const std::vector<LookupResult> found = database->FindEach(lookups);
        SetLanguageText(found[0].value);
        backColor_ = colourSetting(found[1], u"OZADJECOLOR"_s, 12632256);
        backFontColor_ = colourSetting(found[2], u"OZADJEFONT"_s, 0);
        controlFontColor_ = colourSetting(found[3], u"CONTROLFONTCOLOR"_s, 12632256);
    }
    CarryOutTransferCommands(*this);
    // After an import the handler runs twice in a row, so it must bear being repeated.
    if (importDone_ && onInitTranslation)
        onInitTranslation(*this);
    if (onInitTranslation)
        onInitTranslation(*this);
}

void TOraclePrevod::UseLanguage(const QString& Code) {
    QString path, error;
    // The code is tested in the upper-case form SetLanguage stores, and before anything changes,
    // so a refused code leaves the previous language in use.
    if (!LocalCopyPath(programName_, Code.toUpper(), path, error))
        throw EOracleError(error);
    SetLanguage(Code);
    if (const auto database = store()) {
        StatementValues values;
        values.language = language_;
        SetLanguageText(database->Find(StoreStatement::L6, values).value);
    }
}

// False does not mean failure, as it is also the result for a unit that already existed; callers
// look at formId_ instead. An empty name returns before the id is cleared and so keeps the unit
// selected earlier, while any other name that finds nothing leaves the id empty.
bool TOraclePrevod::SetFormRecord(const QString& FormName) {
    if (FormName.isEmpty())
        return false;
    formId_.clear();
    const auto database = store();
    if (!database)
        return false;
    StatementValues values;
    values.formName = FormName;
    values.programName = programName_;
    LookupResult unit = database->Find(StoreStatement::L1, values);
    if (unit.outcome == LookupOutcome::NoRow &&
        programName_.compare(u"VELMOR"_s, Qt::CaseInsensitive) == 0)
        unit = database->Find(StoreStatement::L2, values);
    if (unit.outcome == LookupOutcome::Row && !unit.value.isEmpty()) {
        formId_ = unit.value;
        // Kept for GetConstant, which falls back on this id when its own two lookups give none.
        if (FormName.toUpper() == ConstantsUnit.toUpper())
            idFormeConstant_ = formId_;
        return false;
    }
    // A unit is created only after a lookup that ran and found none.
    if (unit.outcome != LookupOutcome::NoRow || !writeMode_)
        return false;
    formId_ = database->Insert(StoreStatement::I1, values);
    return true;
}

bool TOraclePrevod::RecordOriginal(const QString& Name, const QString& Text) {
    orgId_.clear();
    const auto database = store();
    if (!database)
        return false;
    StatementValues values;
    values.unitId = formId_;
    values.entryName = Name;
    values.sourceText = Text;
    const LookupResult original = database->Find(StoreStatement::L3, values);
    if (original.outcome == LookupOutcome::Row) {
        orgId_ = original.value;
        return false;
    }
    // After a failed lookup the row may well exist, so inserting now could store the entry twice.
    if (original.outcome == LookupOutcome::Failure)
        return false;
    try {
        orgId_ = database->Insert(StoreStatement::I2, values);
        return true;
    } catch (const std::exception& error) {
        qCWarning(lcTranslation).noquote() << u"The source text of %1 was not stored: %2"_s.arg(
            Name, QString::fromUtf8(error.what()));
        return false;
    }
}

// Tries the fresh local copy, then the finished translation on the server, then, in write mode
// only, the recording of the entry and the prompt. Where a step cannot go on, the caller's Text
// comes back, so callers get the source text instead of an error.
QString TOraclePrevod::GetTranslation(const QString& Name, const QString& Text) {
    if (Name.isEmpty() || !translation_)
        return Text;
    if (cacheValid_ && localFile_) {
        const QString cached = TranslationStore::CachedEntry(*localFile_, localSection_, Name);
        // A blank cached entry is no answer; the lookup goes on to the server.
        if (!IsBlank(cached))
            return cached;
    }
    const auto database = store();
    if (!database)
        return Text;
    StatementValues values;
    values.unitId = formId_;
    values.entryName = Name;
    values.language = language_;
    const LookupResult finished = database->Find(StoreStatement::L4, values);
    // A failure must not pass for a missing translation, or write mode would go on to record and
    // ask for it.
    if (finished.outcome == LookupOutcome::Failure)
        return Text;
    if (!finished.value.isEmpty()) {
        // Written even while cacheValid_ is false; this is how UpdateAllLocalTranslation fills the
        // copy.
        if (localFile_)
            TranslationStore::CacheEntry(*localFile_, localSection_, Name, finished.value);
        return finished.value;
    }
    if (!writeMode_ || Text.isEmpty())
        return Text;
    const LookupResult any = database->Find(StoreStatement::L5, values);
    if (any.outcome == LookupOutcome::Failure)
        return Text;
    QString translated = any.value;
    // For an entry without a row, the source text and then its language row are inserted, and "N"
    // stands in for the lookup's value so that the prompt follows. On a later call the row is
    // found, nothing is inserted, and the prompt comes only if the stored value is still "N".
    if (any.outcome == LookupOutcome::NoRow) {
        RecordOriginal(Name, Text);
        // The new row refers to the source text by this id, so without one nothing is inserted.
        if (orgId_.isEmpty())
            return Text;
        values.sourceTextId = orgId_;
        values.sourceText = Text;
        database->Insert(StoreStatement::I3, values);
        translated = u"N"_s;
    }
    if (onlyCreateTranslations_ || translated != u"N"_s || !windows().askTranslation)
        return Text;
    return windows().askTranslation(*this, Name, Text);
}

void TOraclePrevod::SetIniFile() {
    QString path, error;
    if (!LocalCopyPath(programName_, language_, path, error)) {
        showErrorDialog(error);
        return;
    }
    localFile_ = SharedProfiles::Open(path);
    // The copy is refreshed from the server whenever it is lost.
    localFile_->SetDurability(FileDurability::Cache);
}

void TOraclePrevod::FreeIniFile() {
    if (!localFile_)
        return;
    // Moving the pointer out leaves localFile_ null even when the release fails, and keeps the
    // file alive for its error text. A second call then does nothing.
    const std::shared_ptr<ProfileFile> file = std::move(localFile_);
    if (!SharedProfiles::Release(*file))
        showErrorDialog(file->ErrorString());
}

void TOraclePrevod::SwitchTranslationOff(QObject*) {
    SetWriteMode(false);
    SetTranslation(false);
}

void TOraclePrevod::openLocalCopy(bool createFolder) {
    if (createFolder)
        QDir(ProgramFolder()).mkpath(u"LNG"_s);
    SetIniFile();
}

// Without a session or an open file the flag stays as it was, so callers set cacheValid_ to false
// first.
void TOraclePrevod::checkLocalCopy() {
    const auto database = store();
    if (!database || !localFile_)
        return;
    const CacheCheck check = database->LocalCacheCheck(*localFile_, localSection_, formId_);
    cacheValid_ = check.CacheValid;
    localChangeTime_ = check.LocalChangeTime;
    serverChangeTime_ = check.ServerChangeTime;
}

void TOraclePrevod::HandleConstants() {
    if (!translation_)
        return;
    abortRequested_ = false;
    openLocalCopy(true);
    // The guards run in reverse order on every exit, also when ConstTranslation throws EAbort:
    // write mode comes back first, then the file is released.
    const auto release = qScopeGuard([this] { FreeIniFile(); });
    cacheValid_ = false;
    SetFormRecord(ConstantsUnit);
    localSection_ = ConstantsUnit;
    if (!formId_.isEmpty())
        checkLocalCopy();
    // Suspended only after SetFormRecord, which may still create the constants unit in write mode.
    // From here on GetTranslation neither records nor asks.
    const bool writeMode = writeMode_;
    const auto restore = qScopeGuard([this, writeMode] { writeMode_ = writeMode; });
    writeMode_ = false;
    if (onConsTranslation)
        onConsTranslation(*this);
}

void TOraclePrevod::TranslateConstants() {
    abortRequested_ = false;
    // With the cache flag off, lookups pass the local copy by and reach the server and the
    // write-mode steps.
    cacheValid_ = false;
    // While this is set, PrepareCustomTranslation returns at once and leaves the open unit alone.
    busy_ = true;
    QString failure;
    try {
        openLocalCopy(false);
        localSection_ = ConstantsUnit;
        if (onWriteConsTranslation)
            onWriteConsTranslation(*this);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = u"Unknown error"_s;
    }
    busy_ = false;
    FreeIniFile();
    if (!failure.isNull())
        ShowMessage(u"Error translating constant application.\r\r"_s + failure);
}

QString TOraclePrevod::ConstTranslation(const QString& Name, const QString& Text) {
    SetFormRecord(ConstantsUnit);
    const QString result = GetTranslation(Name, Text);
    // Both runs clear the flag at their start; once it is set, the throw carries control out of
    // the event handler instead of on to the next constant.
    if (abortRequested_)
        throw EAbort();
    return result;
}

QString TOraclePrevod::GetConstant(const QString& Name, const QString& Default) {
    if (!translation_)
        return Default;
    openLocalCopy(false);
    const QString formId = formId_;
    const bool cacheValid = cacheValid_;
    // Puts the caller's unit and cache flag back on every exit, including the throws below.
    const auto restore = qScopeGuard([&] {
        cacheValid_ = cacheValid;
        formId_ = formId;
        FreeIniFile();
    });
    QString id;
    if (const auto database = store()) {
        StatementValues values;
        values.constantName = Name;
        id = database->Find(StoreStatement::L8, values).value;
        if (id.isEmpty())
            id = database->Find(StoreStatement::L9, values).value;
    }
    if (id.isEmpty())
        id = idFormeConstant_;
    formId_ = id;
    localSection_ = ConstantsUnit;
    if (IsBlank(id))
        throw std::runtime_error("Error, form is not selected (Resourcestring form not loaded).");
    cacheValid_ = false;
    checkLocalCopy();
    // A stale copy of the constants is refreshed whole before it counts as fresh.
    if (!cacheValid_ && localFile_) {
        // Success lets the lookup below read the refreshed copy. After a failure the flag stays
        // false, so that lookup asks the server, and the partly refreshed section loses its change
        // time.
        if (UpdateAllLocalTranslation())
            cacheValid_ = true;
        else
            localFile_->DeleteKey(localSection_, u"DT_CHANGE");
    }
    const QString result = GetTranslation(Name, Default);
    if (IsBlank(result))
        throw std::runtime_error(
            ("Error translating "_L1 + Name + ", translation not found."_L1).toStdString());
    return result;
}

bool TOraclePrevod::UpdateAllLocalTranslation() {
    try {
        const auto database = store();
        if (!database)
            throw std::runtime_error("Oracle session is not defined.");
        StatementValues values;
        values.unitId = formId_;
        const std::unique_ptr<TDoaLangQuery> rows = database->SourceTexts(values);
        if (!rows->Empty()) {
            // GetTranslation can reach the prompt hook, which receives this component and may
            // change the flag.
            const bool cacheValid = cacheValid_;
            // The returned texts are dropped; what counts is that each finished translation is
            // written to the open local copy. This needs cacheValid_ to be false, as otherwise
            // cached entries would be returned unrefreshed. In write mode the loop can also insert
            // rows and prompt.
            for (; !rows->Eof(); rows->Next())
                GetTranslation(rows->FieldByName(u"NAME").AsString(),
                               rows->FieldByName(u"ORGTEXT").AsString());
            cacheValid_ = cacheValid;
        }
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

// The local copy stays open after the return, until CleanCustomTranslation releases it. That call
// does no harm when this one returned early, as there is then no file to release.
void TOraclePrevod::PrepareCustomTranslation(const QString& FormName, bool WithoutLocalCopy) {
    if (!translation_ || busy_)
        return;
    if (!session_) {
        ShowMessage(u"Oracle session is not defined."_s);
        return;
    }
    openLocalCopy(true);
    cacheValid_ = false;
    SetFormRecord(FormName);
    localSection_ = FormName;
    if (!formId_.isEmpty())
        checkLocalCopy();
    // Comes after the check, which may have set the flag. The file stays open, so translations
    // found on the server are still stored in it.
    if (WithoutLocalCopy)
        cacheValid_ = false;
}

void TOraclePrevod::CleanCustomTranslation() {
    FreeIniFile();
}

void TOraclePrevod::DeleteTranslations(const QStringList& Lines, ProfileFile& TransferFile) {
    if (session_)
        DeleteTranslationCommands(*session_, programName_, Lines, TransferFile);
}

void TOraclePrevod::ImportTranslations(const QStringList& Lines, ProfileFile& TransferFile) {
    if (session_ && ImportTranslationCommands(*session_, Lines, TransferFile))
        importDone_ = true;
}

bool TOraclePrevod::BrisiTitlePrevodForme(const QString& FormName) {
    const auto database = store();
    if (!database)
        throw std::runtime_error("Oracle session is not defined.");
    StatementValues values;
    values.programName = programName_;
    values.formName = FormName;
    database->DeleteTitleTranslations(values);
    // Reached only when the delete did not throw. It commits the session's whole transaction,
    // including earlier work still pending there.
    session_->Commit();
    return true;
}
