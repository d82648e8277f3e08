#pragma once

#include "OracleStatement.h"
#include "ResultSet.h"

// A plain statement object: executes its text once and reads the rows it gave, if any.
class TOracleQuery : public OracleStatement {
    Q_OBJECT
public:
    explicit TOracleQuery(QObject* parent = nullptr);

    // Runs the statement; a query's first row becomes current.
    void Execute();
    // Forgets the rows.
    void Close();

    // Rows changed by the last statement, or rows read by a query.
    int RowsProcessed() const;
    bool Eof() const { return current_ >= data_.rowCount(); }
    void Next() { ++current_; }

    int FieldCount() const { return int(data_.fields.size()); }
    QString FieldName(int index) const { return data_.fields.at(size_t(index)).name; }
    // The column of that name, ignoring case; -1 when there is none.
    int FieldIndex(const QString& name) const;
    // The current row's value of a column, by position or name.
    bool FieldIsNull(int index) const { return raw(index).isNull(); }
    QString FieldAsString(int index) const;
    QString FieldAsString(const QString& name) const { return FieldAsString(index(name)); }
    qint64 FieldAsInteger(int index) const { return FieldValue::toInteger(raw(index)); }
    qint64 FieldAsInteger(const QString& name) const { return FieldAsInteger(index(name)); }
    QDateTime FieldAsDate(int index) const { return FieldValue::toDateTime(raw(index)); }

private:
    int index(const QString& name) const;
    const QVariant& raw(int index) const;

    ResultSet data_;
    qsizetype current_ = 0;
};
