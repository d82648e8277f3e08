#pragma once

#include <QString>
#include <QStringList>

class ProfileFile;
class TOraclePrevod;
class TOracleSession;

// The commands that the translation manager leaves in "VelmorTranslation.ini" and that a start
// carries out.

// Carries out the component's pending commands, deletes before imports, while holding the lock
// file beside the transfer settings file; the sections are read again under it. With nothing
// pending (no value "1") no lock is taken. A start that cannot get the lock in time
// (TransferSettings::Lock) leaves the commands pending for its next start and logs it.
void CarryOutTransferCommands(TOraclePrevod& component);

// The commands of section DELETE, in their order: "ALL" deletes every program's rows and ends
// the run; another key deletes the rows of the program's unit of that name. Each handled key is
// marked "0" in the file and committed.
void DeleteTranslationCommands(TOracleSession& session, const QString& programName,
                               const QStringList& lines, ProfileFile& file);
// The commands of section IMPORT: each pending key runs its script of FILES (relative names in
// the program folder), once per file, its failures logged beside it, and is marked "0"; a key
// without a script or with a missing one only that. An unreadable script is shown through the
// message function and its keys stay pending. After a statement ran the counters are raised past
// the imported ids. True when a statement ran.
bool ImportTranslationCommands(TOracleSession& session, const QStringList& lines,
                               ProfileFile& file);
