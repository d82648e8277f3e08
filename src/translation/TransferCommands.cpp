/*
 * Carries out the delete and import commands that a settings file lists as name=1 and sets a
 * command to 0 once its work is committed. CarryOutTransferCommands checks for pending commands,
 * takes the lock, loads the file and hands its lines to the component; the other two functions
 * work on the database. Because the commit comes before the mark, an interruption in between
 * repeats a command rather than losing it.
 */
#include "TransferCommands.h"

#include "OraclePrevod.h"
#include "OracleSession.h"
#include "ProfileFile.h"
#include "TranslationFiles.h"
#include "TranslationImport.h"
#include "TranslationLog.h"
#include "TranslationScript.h"
#include "TranslationStore.h"
#include "UserInteraction.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// A line name=value of a section: the name before the first "=" and the value after it.
struct Command {
    QString name;
    QString value;
};

Command commandOf(const QString& line) {
    // Without "=" the index is -1 and left returns the whole line, so the line becomes the name
    // and its empty value does not count as pending.
    const qsizetype equals = line.indexOf(u'=');
    return {line.left(equals), equals < 0 ? QString() : line.mid(equals + 1)};
}

bool pending(const QStringList& lines) {
    for (const QString& line : lines)
        if (commandOf(line).value == u"1"_s)
            return true;
    return false;
}

// Writes "0" for a handled command and saves the file at once.
void markDone(ProfileFile& file, const QString& section, const QString& key) {
    // A failure is only logged, since the database work is already committed; the command may then
    // still read 1 and run again.
    if (!file.WriteString(section, key, u"0"_s) || !file.Save())
        qCWarning(lcTranslation).noquote()
            << u"The transfer command %1 of [%2] is done but could not be marked so: %3"_s.arg(
                   key, section, file.ErrorString());
}

} // namespace

void CarryOutTransferCommands(TOraclePrevod& component) {
    if (!component.Session())
        return;
    // A first look without the lock, so a start with nothing to do never takes it. The lines are
    // read again under the lock, because its previous holder may have handled them meanwhile.
    if (!pending(TransferSettings::Lines(TransferSettings::Delete)) &&
        !pending(TransferSettings::Lines(TransferSettings::Import)))
        return;
    const QString path = TransferSettings::Path();
    const TransferSettings::Lock lock;
    if (!lock.held()) {
        qCWarning(lcTranslation).noquote()
            << u"The transfer commands of %1 wait for the next start: %2."_s.arg(path,
                                                                                 lock.reason());
        return;
    }
    ProfileFile file(path);
    if (!file.Load()) {
        qCWarning(lcTranslation).noquote() << file.ErrorString();
        return;
    }
    // Deletes go first, so that an import of the same start is not deleted again.
    component.DeleteTranslations(file.ReadSectionValues(TransferSettings::Delete), file);
    component.ImportTranslations(file.ReadSectionValues(TransferSettings::Import), file);
}

void DeleteTranslationCommands(TOracleSession& session, const QString& programName,
                               const QStringList& lines, ProfileFile& file) {
    TranslationStore store(session);
    for (const QString& line : lines) {
        const Command command = commandOf(line);
        if (command.value != u"1"_s)
            continue;
        // ALL is tied to no unit and passes no values. The function then returns, and the lines
        // after it keep their values in the file.
        if (command.name == u"ALL"_s) {
            (void)store.DeleteUnitRows(StoreStatement::X2, {});
            session.Commit();
            markDone(file, TransferSettings::Delete, command.name);
            return;
        }
        StatementValues values;
        values.programName = programName;
        values.formName = command.name;
        values.unitId = store.Find(StoreStatement::L10, values).value;
        // A unit that is not there has nothing to delete.
        if (!values.unitId.isEmpty())
            (void)store.DeleteUnitRows(StoreStatement::X1, values);
        // Committed before it is marked done: a start that stops in between deletes again.
        session.Commit();
        markDone(file, TransferSettings::Delete, command.name);
    }
}

bool ImportTranslationCommands(TOracleSession& session, const QStringList& lines,
                               ProfileFile& file) {
    // Paths already carried out and paths that could not be read, for this call only: two commands
    // naming one script run it once, or show its error once.
    QStringList run, unreadable;
    bool ranStatement = false;
    for (const QString& line : lines) {
        const Command command = commandOf(line);
        if (command.value != u"1"_s)
            continue;
        const QString script = file.ReadString(TransferSettings::Files, command.name, QString());
        // Cleaned so that two spellings of a path, such as a/../b and b, compare equal in both
        // lists.
        const QString path = QDir::cleanPath(ScriptPath(script));
        // A command without a script name, with a missing file or with a script already run skips
        // this block, but is still marked done below.
        if (!script.isEmpty() && QFileInfo::exists(path) && !run.contains(path)) {
            if (unreadable.contains(path))
                continue;
            std::vector<ScriptStatement> statements;
            QString error;
            if (!ReadScript(path, statements, error)) {
                // Left pending: the script may be readable at the next start.
                ShowMessage(error);
                unreadable << path;
                continue;
            }
            // RunScript has to stand on the left: with ranStatement first, || would skip every
            // script after the first one that ran a statement.
            ranStatement =
                RunScript(session, statements, ImportLogPath(script)).run > 0 || ranStatement;
            run << path;
        }
        session.Commit();
        markDone(file, TransferSettings::Import, command.name);
    }
    if (ranStatement) {
        // Done once after all scripts. An error here is logged and not passed on, because the
        // imported rows are already committed and their commands handled.
        try {
            RaiseTranslationCounters(session);
            session.Commit();
        } catch (const std::exception& error) {
            qCWarning(lcTranslation).noquote()
                << u"The translation counters were not raised past the imported ids: %1"_s.arg(
                       QString::fromUtf8(error.what()));
        }
    }
    return ranStatement;
}
