#pragma once

#include "FieldValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

class TOracleSession;

// A script that cannot be written: a file that cannot be opened or written, or a unit that has
// no record.
class EScriptError : public std::runtime_error {
public:
    explicit EScriptError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    // The error text, naming the file or the unit.
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The rows one table query put into a script.
struct ScriptTableRows {
    QString table;
    qsizetype rows = 0;
};

// Scripts of INSERT statements that recreate the rows of prevod_forme, prevod_org and
// prevod_data at another installation: a block per table, one line per row, then two empty
// lines; UTF-8 with CR LF line ends, appended to the file.
class TranslationScript {
public:
    explicit TranslationScript(TOracleSession& session);

    // Appends the rows of every unit of every program; the rows per table, in block order.
    // Throws the database's error or EScriptError; blocks appended before stay in the file.
    QList<ScriptTableRows> WriteAllForms(const QString& path);
    // Appends the rows of the unit formName of programName, both found without regard to case
    // and trailing blanks. Throws EScriptError naming the unit, appending nothing, when it has
    // no record.
    QList<ScriptTableRows> WriteForm(const QString& path, const QString& programName,
                                     const QString& formName);
    // Appends the block of one table query; the number of row lines.
    qsizetype GenerateSql(const QString& path, const QString& table, const QString& statement);
    // The file the last block went to: path, or the fallback file when path could not be used.
    const QString& WrittenPath() const { return writtenPath_; }

private:
    TOracleSession& session_;
    QString writtenPath_;
};

// The file a script name stands for: a relative name in the program folder, an absolute one as
// given; empty stays empty.
QString ScriptPath(const QString& name);
// "VelmorTemp.log" in the temporary folder: where lines go whose file name cannot be used.
QString FallbackScriptPath();
// Appends every line and a CR LF, then one more CR LF, creating a missing file; an empty name
// (or one holding a NUL) writes to FallbackScriptPath instead, opened without following a link
// and created private to the user. The path written; throws EScriptError naming it.
QString AppendScriptLines(const QString& path, const QStringList& lines);

// The SQL literal of a value of a column of that kind: NULL; an integer's text, trimmed; a
// floating-point number as SqlNumberText; a date as OracleDateLiteral; anything else trimmed of
// blanks and control characters at both ends, quotes doubled, between single quotes.
QString GenerateInsertValue(TFieldKind kind, const QVariant& value);
// A number with at least one integer digit and four decimals, rounded, a "." whatever the locale.
QString SqlNumberText(double value);
// The text with every single quote doubled.
QString EscapeQuotes(const QString& text);
