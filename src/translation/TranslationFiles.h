#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class ProfileFile;

// The files of the translation engine in the program folder.

// LNG/ + program name + "_" + language + ".lng": the local copy of translations. The language
// must be 1 to 5 letters, digits or "_"; false with an error otherwise.
[[nodiscard]] bool LocalCopyPath(const QString& programName, const QString& language, QString& path,
                                 QString& error);

// The process's one instance of the local copy (see SharedProfiles); null with an error when the
// language is refused. A damaged copy is empty and is written whole on release.
std::shared_ptr<ProfileFile> OpenLocalCopy(const QString& programName, const QString& language,
                                           QString& error);
// Writes the copy's changes, when there are any. A copy that cannot be written (a read-only
// program folder) keeps them in memory; that is logged once per file and process.
void ReleaseLocalCopy(ProfileFile& copy);

// Section VELMOR of "Velmor.ini", with the defaults of a missing file or key.
struct VelmorSettings {
    // LANGUAGE, upper case.
    QString Language = QStringLiteral("SLO");
    // WRITE.TRANS
    bool WriteMode = false;
    // TRANSLATE
    bool Translation = false;
    // WINDOWSIZE
    bool WindowSize = false;
    // FULLWINDOW
    bool FullWindow = true;
};

// Program folder + "Velmor.ini": the user's translation settings.
QString VelmorSettingsPath();
// Reads section VELMOR of "Velmor.ini".
VelmorSettings ReadVelmorSettings();
// Writes LANGUAGE, WRITE.TRANS and TRANSLATE into "Velmor.ini", keeping every other section and
// key; false with an error naming the file.
[[nodiscard]] bool WriteVelmorSettings(const QString& language, bool writeMode, bool translation,
                                       QString& error);

// "VelmorTranslation.ini": the transfer commands the translation manager leaves.
namespace TransferSettings {
// The sections of the file.
inline const QString Delete = QStringLiteral("DELETE");
inline const QString Import = QStringLiteral("IMPORT");
inline const QString Files = QStringLiteral("FILES");
// The file's path.
QString Path();
// The name=value lines of a section, in file order.
QStringList Lines(const QString& section);

// How long a Lock waits for another program (10 s).
void SetLockWait(std::chrono::milliseconds wait);

// The lock file beside the file, held for as long as this lives: by a start while it carries out
// the commands, by the manager while it changes one. Only the lock of a program that has ended
// is taken over, never that of a long import.
class Lock {
public:
    Lock();
    bool held() const { return reason_.isEmpty(); }
    // Why the lock is not held: another program holds it (and how long was waited for it), or
    // the lock file cannot be created.
    const QString& reason() const { return reason_; }

private:
    QLockFile lock_;
    QString reason_;
};
} // namespace TransferSettings

// Replaces the form's line of "PrevodForme.Log" (its name matched without regard to case) with
// name=HH:NN:SS:ZZZ of the elapsed time, or appends one, and writes the whole file back; false
// with an error naming the file.
[[nodiscard]] bool RecordFormTime(const QString& formName, qint64 elapsedMs, QString& error);

// The script's path (ScriptPath) + ".log": the error log of an imported script.
QString ImportLogPath(const QString& scriptName);
