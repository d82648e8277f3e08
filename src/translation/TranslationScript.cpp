/*
 * Exports rows of the translation tables as INSERT lines appended to a script file. WriteAllForms
 * and WriteForm decide which rows are wanted and call GenerateSql once per table, in the order of
 * scriptTables. GenerateSql queries the rows, has appendInsertValue write each value and passes
 * the finished block to AppendScriptLines. A block is on disk before the next table is queried, so
 * an error halfway leaves a script with fewer blocks. The written path is that of the last block
 * that succeeded.
 */
#include "TranslationScript.h"

#include "DoaLangQuery.h"
#include "OracleSession.h"
#include "ProgramFolder.h"
#include "TextTrim.h"
#include "TraceFile.h"
#include "TranslationStatements.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The tables of a script, in block order.
const QStringList scriptTables{u"prevod_forme"_s, u"prevod_org"_s, u"prevod_data"_s};

QString withoutTrailingBlanks(QString text) {
    // Only the space character is removed; a tab or line end at the end stays part of the name.
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// Appends GenerateInsertValue's literal.
void appendInsertValue(QString& out, TFieldKind kind, const QVariant& value) {
    // Tested before the kind, so a null of any column type becomes an unquoted NULL.
    if (value.isNull()) {
        out += "NULL"_L1;
        return;
    }
    switch (kind) {
    case TFieldKind::Integer:
        // A 64-bit value is written directly; an integer held in another variant type goes through
        // its text.
        if (value.typeId() == QMetaType::LongLong)
            out += QString::number(value.toLongLong());
        else
            out += TrimText(FieldValue::toText(value, kind));
        return;
    case TFieldKind::Float:
        out += SqlNumberText(FieldValue::toFloat(value));
        return;
    case TFieldKind::DateTime:
        out += OracleDateLiteral(FieldValue::toDateTime(value));
        return;
    case TFieldKind::String:
    case TFieldKind::Blob:
        break;
    }
    // Trimming comes before the doubling of quotes, so " it's " becomes 'it''s'. A text that trims
    // to nothing is written as '', which Oracle takes as NULL.
    const QString text = TrimText(FieldValue::toText(value, kind));
    out += u'\'';
    out += text.contains(u'\'') ? EscapeQuotes(text) : text;
    out += u'\'';
}

} // namespace

TranslationScript::TranslationScript(TOracleSession& session) : session_(session) {}

QList<ScriptTableRows> TranslationScript::WriteAllForms(const QString& path) {
    QList<ScriptTableRows> written;
    for (const QString& table : scriptTables)
        written.append({table, GenerateSql(path, table, "Select * from "_L1 + table)});
    return written;
}

QList<ScriptTableRows> TranslationScript::WriteForm(const QString& path, const QString& programName,
                                                    const QString& formName) {
    StatementValues values;
    // L10 compares these values with columns passed through RTrim, so a name with a blank left at
    // its end would match no row.
    values.programName = withoutTrailingBlanks(programName);
    values.formName = withoutTrailingBlanks(formName);
    const CatalogueStatement lookup = ComposeStatement(StoreStatement::L10, values).front();
    const ResultSet found = session_.Execute(lookup.text.join(u'\n'));
    // No row leaves the id empty, and the check below refuses that together with anything that is
    // not digits. The check also matters because the id is joined unquoted into the three queries.
    const QString id = found.rowCount() > 0 && !found.fields.empty()
                           ? FieldValue::toText(found.value(0, 0), found.fields.front().kind)
                           : QString();
    if (!IsPlainInteger(id))
        throw EScriptError(u"The form \"%1\" of the program \"%2\" has no translation record; "
                           "nothing was written."_s.arg(formName, programName));
    QList<ScriptTableRows> written;
    for (const QString& table : scriptTables)
        written.append(
            {table,
             GenerateSql(path, table, "Select * from "_L1 + table + " where id_prevoda="_L1 + id)});
    return written;
}

qsizetype TranslationScript::GenerateSql(const QString& path, const QString& table,
                                         const QString& statement) {
    const ResultSet rows = session_.Execute(statement);
    QStringList names;
    for (const FieldInfo& field : rows.fields)
        names << field.name;
    // The column names come from the same result set as the values, so both lists run in the same
    // order. Columns A and B holding 5 and x give "(A,B) values (5,'x');" after the table name.
    const QString head = "Insert into "_L1 + table + " ("_L1 + names.join(u',') + ") values ("_L1;
    QStringList lines;
    lines.reserve(rows.rowCount() + 1);
    // Room for a row of short values, so that a line grows at most once or twice.
    const qsizetype lineRoom = head.size() + 48 * qsizetype(rows.fields.size());
    for (const ResultRow& row : rows.rows) {
        QString line;
        line.reserve(lineRoom);
        line += head;
        for (size_t column = 0; column < row.size(); ++column) {
            if (column > 0)
                line += u',';
            appendInsertValue(line, rows.fields[column].kind, row[column]);
        }
        line += ");"_L1;
        lines << line;
    }
    // The empty entry gives one empty line and AppendScriptLines adds the other, which makes the
    // two that end a block. A table without rows still gets them.
    lines << QString();
    // An append that throws leaves writtenPath_ at the block before.
    writtenPath_ = AppendScriptLines(path, lines);
    return rows.rowCount();
}

QString ScriptPath(const QString& name) {
    // An empty name is kept apart because QDir would resolve it to the program folder itself.
    return name.isEmpty() ? QString() : QDir(ProgramFolder()).absoluteFilePath(name);
}

QString FallbackScriptPath() {
    return QDir::tempPath() + "/VelmorTemp.log"_L1;
}

QString AppendScriptLines(const QString& path, const QStringList& lines) {
    // The choice made here also selects the folder mode below: a path given by the caller is
    // opened as Own, the fallback in the temporary folder as Shared.
    const bool usable = !path.isEmpty() && !path.contains(QChar(0));
    const QString target = usable ? path : FallbackScriptPath();
    // Every line and its line end, then one more line end.
    const QByteArray bytes =
        ((lines.isEmpty() ? QString() : lines.join("\r\n"_L1) + "\r\n"_L1) + "\r\n"_L1).toUtf8();
    QString error;
    if (!AppendTraceFile(target, bytes, usable ? TraceFolder::Own : TraceFolder::Shared, error))
        throw EScriptError(error);
    return target;
}

QString GenerateInsertValue(TFieldKind kind, const QVariant& value) {
    QString literal;
    appendInsertValue(literal, kind, value);
    return literal;
}

QString SqlNumberText(double value) {
    // 1234.5 gives "1234.5000". -0.00001 gives "-0.0000", from which the sign is then removed,
    // while "-0.0001" keeps it.
    QString text = QString::number(value, 'f', 4);
    // A value that rounds to zero has no sign.
    if (text.startsWith(u'-') && QStringView(text).mid(1) == u"0.0000")
        text.remove(0, 1);
    return text;
}

QString EscapeQuotes(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\'', "''"_L1);
    return escaped;
}
