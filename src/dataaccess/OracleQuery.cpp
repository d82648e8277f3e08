/*
 * Runs its statement and holds the whole result in memory, with a row position that Execute resets
 * and Next moves. Name lookups go through index, which throws, where FieldIndex gives -1.
 */
#include "OracleQuery.h"

#include "OracleError.h"

TOracleQuery::TOracleQuery(QObject* parent) : OracleStatement(parent) {}

void TOracleQuery::Execute() {
    data_ = run();
    current_ = 0;
}

void TOracleQuery::Close() {
    data_ = ResultSet();
    current_ = 0;
}

int TOracleQuery::RowsProcessed() const {
    // No fields means the statement was a change. A query counts all its rows, wherever the
    // position stands.
    return data_.fields.empty() ? data_.rowsAffected : int(data_.rowCount());
}

int TOracleQuery::FieldIndex(const QString& name) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (data_.fields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TOracleQuery::index(const QString& name) const {
    const int found = FieldIndex(name);
    if (found < 0)
        throw EOracleError(QStringLiteral("Field '%1' not found").arg(name));
    return found;
}

const QVariant& TOracleQuery::raw(int index) const {
    if (Eof() || index < 0 || index >= FieldCount())
        throw EOracleError(QStringLiteral("No row or field %1 to read").arg(index));
    // The check above also covers a position moved past the end.
    return data_.value(current_, index);
}

QString TOracleQuery::FieldAsString(int index) const {
    return FieldValue::toText(raw(index), data_.fields[size_t(index)].kind);
}
