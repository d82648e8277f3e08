/*
 * Builds the paths of the translation engine's files in the program folder and reads and writes
 * their contents. The ini files and the local copies go through SharedProfiles: a file is opened,
 * its values are read or set, and a release then saves the changes. The transfer commands add a
 * lock file, so that only one program at a time works on them. The log of form times takes another
 * way and is read, changed and written back whole as text.
 */
#include "TranslationFiles.h"

#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "TextLines.h"
#include "TraceFile.h"
#include "TranslationLog.h"
#include "TranslationScript.h"

#include <QFileInfo>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

const QString velmorSection = u"VELMOR"_s;

QString inProgramFolder(const QString& name) {
    return ProgramFolder() + u'/' + name;
}

// The code becomes part of a file name, so dots and path separators are refused. The test below
// 128 is needed because isLetterOrNumber also accepts letters such as "č".
bool isLanguageCode(const QString& language) {
    if (language.isEmpty() || language.size() > 5)
        return false;
    for (QChar c : language)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    return true;
}

// Releases a shared profile, reporting its error.
bool release(ProfileFile& file, QString& error) {
    if (SharedProfiles::Release(file))
        return true;
    error = file.ErrorString();
    return false;
}

} // namespace

// When the language is refused, path is left as it was, so callers must look at the result first.
bool LocalCopyPath(const QString& programName, const QString& language, QString& path,
                   QString& error) {
    if (!isLanguageCode(language)) {
        error = u"'%1' is not a language code (1 to 5 letters, digits or _)"_s.arg(language);
        return false;
    }
    path = inProgramFolder("LNG/"_L1 + programName + u'_' + language + ".lng"_L1);
    return true;
}

std::shared_ptr<ProfileFile> OpenLocalCopy(const QString& programName, const QString& language,
                                           QString& error) {
    QString path;
    if (!LocalCopyPath(programName, language, path, error))
        return nullptr;
    return SharedProfiles::Open(path);
}

// The caller learns nothing of a failed save; it only reaches the log.
void ReleaseLocalCopy(ProfileFile& copy) {
    if (!SharedProfiles::Release(copy))
        WarnOncePerFile(copy.Path(), copy.ErrorString() + u" (the local copy is not saved)"_s);
}

QString VelmorSettingsPath() {
    return inProgramFolder(u"Velmor.ini"_s);
}

VelmorSettings ReadVelmorSettings() {
    const auto file = SharedProfiles::Open(inProgramFolder(u"Velmor.ini"_s));
    VelmorSettings settings;
    // The struct's initial values serve as the defaults of the reads, so a default is changed in
    // VelmorSettings and nowhere else.
    settings.Language = file->ReadString(velmorSection, u"LANGUAGE", settings.Language).toUpper();
    settings.WriteMode = file->ReadBool(velmorSection, u"WRITE.TRANS", settings.WriteMode);
    settings.Translation = file->ReadBool(velmorSection, u"TRANSLATE", settings.Translation);
    settings.WindowSize = file->ReadBool(velmorSection, u"WINDOWSIZE", settings.WindowSize);
    settings.FullWindow = file->ReadBool(velmorSection, u"FULLWINDOW", settings.FullWindow);
    return settings;
}

bool WriteVelmorSettings(const QString& language, bool writeMode, bool translation,
                         QString& error) {
    const auto file = SharedProfiles::Open(inProgramFolder(u"Velmor.ini"_s));
    if (!file->WriteString(velmorSection, u"LANGUAGE"_s, language) ||
        !file->WriteBool(velmorSection, u"WRITE.TRANS"_s, writeMode) ||
        !file->WriteBool(velmorSection, u"TRANSLATE"_s, translation)) {
        error = file->ErrorString();
        return false;
    }
    // Setting the values can succeed and saving them still fail; that error is the caller's result
    // too.
    return release(*file, error);
}

namespace TransferSettings {

QString Path() {
    return inProgramFolder(u"VelmorTranslation.ini"_s);
}

QStringList Lines(const QString& section) {
    return SharedProfiles::Open(Path())->ReadSectionValues(section);
}

namespace {
// One value for the whole process. A change affects locks constructed afterwards, not one that is
// already waiting.
std::chrono::milliseconds lockWait{10000};
}

void SetLockWait(std::chrono::milliseconds wait) {
    lockWait = wait;
}

Lock::Lock() : lock_(Path() + ".lock"_L1) {
    // Zero turns off expiry by age. With Qt's default of 30 seconds, the lock of an import running
    // for minutes could be taken over while it is still at work.
    lock_.setStaleLockTime(std::chrono::milliseconds::zero());
    // An empty reason_ is what held reports as success, so each failure below has to set a text.
    if (lock_.tryLock(lockWait))
        return;
    const QString name = QFileInfo(Path()).fileName();
    reason_ = lock_.error() == QLockFile::LockFailedError
                  ? u"another program holds %1.lock (%2 ms waited)"_s.arg(name).arg(lockWait.count())
                  : u"%1.lock cannot be created"_s.arg(name);
}

} // namespace TransferSettings

bool RecordFormTime(const QString& formName, qint64 elapsedMs, QString& error) {
    const QString path = inProgramFolder(u"PrevodForme.Log"_s);
    QByteArray bytes;
    if (!ReadTextFile(path, bytes, error))
        return false;
    // Splitting an empty text would give one empty line, and a new log would then begin with a
    // blank line; hence the empty list.
    const DecodedText decoded = DecodeTextLines(bytes);
    QStringList lines =
        decoded.text.isEmpty() ? QStringList() : decoded.text.split(QLatin1Char('\n'));
    // The remainder keeps the value within one day, as QTime is invalid beyond it and would print
    // nothing. 3725042 ms gives 01:02:05:042, and 25 hours give 01:00:00:000.
    const QString line =
        formName + u'=' +
        QTime::fromMSecsSinceStartOfDay(int(elapsedMs % 86400000)).toString(u"hh:mm:ss:zzz"_s);
    // Compares only what stands before the first "=", without surrounding spaces. If a form has
    // several lines, the first is replaced and the others stay.
    auto same = std::find_if(lines.begin(), lines.end(), [&](const QString& existing) {
        return existing.section(u'=', 0, 0).trimmed().compare(formName, Qt::CaseInsensitive) == 0;
    });
    if (same != lines.end())
        *same = line;
    else
        lines << line;
    // Keeps the line ends the file was found with, so that rewriting it does not change its other
    // lines.
    const QString lineEnd = decoded.crlf ? u"\r\n"_s : u"\n"_s;
    // A log of timings: written in place, the fast way.
    return WriteTraceFile(path, (lines.join(lineEnd) + lineEnd).toUtf8(), TraceFolder::Own, error);
}

QString ImportLogPath(const QString& scriptName) {
    return ScriptPath(scriptName) + ".log"_L1;
}
