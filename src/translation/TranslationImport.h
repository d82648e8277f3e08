#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TOracleSession;

// Translation scripts: the statements of a script file and their execution.

// One statement of a script, its lines as they are executed.
using ScriptStatement = QStringList;

// The statements of a script's text. Each line is read as UTF-8 when it is valid UTF-8, else as
// Windows-1250, and may end in LF or CR LF. Outside a string literal a line is trimmed, blank
// lines and lines beginning with "--" are skipped, and a line ending in ";" ends the statement
// (the ";" dropped; a line of only ";" adds nothing). A line that begins or ends inside a literal
// is kept as it stands there, line end included. The end of the script ends the last statement.
std::vector<ScriptStatement> ScriptStatements(const QByteArray& script);

// Reads a script file; false with an error naming the file when it cannot be read or holds NUL
// bytes (a UTF-16 file, a document), which no script of the family holds.
[[nodiscard]] bool ReadScript(const QString& path, std::vector<ScriptStatement>& statements,
                              QString& error);

// What running a script did: the statements that ran and those that failed.
struct ScriptRun {
    int run = 0;
    int failed = 0;
};

// Executes each statement through a composing dataset's own execute and commits after each one
// that ran. A failing statement is undone alone, the session's earlier uncommitted work kept, and
// appended to the log: its lines, the error's message and an empty line.
ScriptRun RunScript(TOracleSession& session, const std::vector<ScriptStatement>& statements,
                    const QString& logPath);

// Raises the counters Prevod_forme, Prevod_org and Prevod_data past the highest ID_PREVODA,
// ID_PREVOD_ORG and ID_PREVOD_DATA of their tables, so that no id an import brought is drawn
// again; never lowers one. Under the counter lock; nothing is committed here.
void RaiseTranslationCounters(TOracleSession& session);
