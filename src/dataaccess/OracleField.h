#pragma once

#include "FieldValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TOracleDataSet;

// One field of a dataset's current record.
class TField {
public:
    TField(TOracleDataSet* dataSet, int index) : dataSet_(dataSet), index_(index) {}

    // Name, kind and limits of the column.
    const FieldInfo& Info() const;
    const QString& FieldName() const { return Info().name; }
    TFieldKind DataType() const { return Info().kind; }
    int Index() const { return index_; }

    // True when the current record holds null here.
    bool IsNull() const;
    // The value in its kind's type: qlonglong, double, QDateTime, QByteArray or QString.
    QVariant Value() const;
    void SetValue(const QVariant& value);
    // The value as text (see FieldValue::toText); setting parses the text for the kind.
    QString AsString() const;
    void SetAsString(const QString& text);
    qint64 AsInteger() const;
    void SetAsInteger(qint64 value) { SetValue(qlonglong(value)); }
    double AsFloat() const;
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value) { SetValue(value); }
    QByteArray AsBytes() const;

    // Loads a file's bytes unchanged into the field; throws EOracleError naming the file.
    void LoadFromFile(const QString& path);
    // Writes the field's bytes to a file, atomically; throws EOracleError naming the file.
    void SaveToFile(const QString& path) const;

private:
    const QVariant& raw() const;

    TOracleDataSet* dataSet_;
    int index_;
};
