/*
 * Gives typed access to one column of the dataset's current record. A field keeps no value of its
 * own: reads go to the dataset, which answers from the edit buffer while editing and from the
 * stored row otherwise, and FieldValue converts the result. Writes end in SetValue, which throws
 * unless the dataset is in edit or insert mode, and they reach the database with Post.
 */
#include "OracleField.h"

#include "OracleDataSet.h"
#include "OracleError.h"

#include <QFile>
#include <QSaveFile>

const FieldInfo& TField::Info() const {
    return dataSet_->fieldInfo(index_);
}

const QVariant& TField::raw() const {
    return dataSet_->fieldValue(index_);
}

bool TField::IsNull() const {
    return raw().isNull();
}

QVariant TField::Value() const {
    const QVariant& value = raw();
    // A null of whatever type comes back as an invalid QVariant, so callers meet one form of null.
    if (value.isNull())
        return {};
    // Values already in their kind's type are handed on as they are.
    switch (DataType()) {
    case TFieldKind::Integer:
        return value.typeId() == QMetaType::LongLong ? value : QVariant(qlonglong(AsInteger()));
    case TFieldKind::Float:
        return value.typeId() == QMetaType::Double ? value : QVariant(AsFloat());
    case TFieldKind::DateTime:
        return AsDateTime();
    case TFieldKind::Blob:
        return value.typeId() == QMetaType::QByteArray ? value : QVariant(AsBytes());
    case TFieldKind::String:
        break;
    }
    return value.typeId() == QMetaType::QString ? value : QVariant(AsString());
}

void TField::SetValue(const QVariant& value) {
    dataSet_->setFieldValue(index_, value);
}

QString TField::AsString() const {
    return FieldValue::toText(raw(), DataType());
}

void TField::SetAsString(const QString& text) {
    SetValue(FieldValue::fromText(text, DataType()));
}

qint64 TField::AsInteger() const {
    return FieldValue::toInteger(raw());
}

double TField::AsFloat() const {
    return FieldValue::toFloat(raw());
}

QDateTime TField::AsDateTime() const {
    return FieldValue::toDateTime(raw());
}

QByteArray TField::AsBytes() const {
    return FieldValue::toBytes(raw());
}

void TField::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EOracleError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll does not report failure itself; unchecked, a broken read would be stored as an empty
    // or shortened value.
    if (file.error() != QFile::NoError)
        throw EOracleError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    SetValue(bytes);
}

void TField::SaveToFile(const QString& path) const {
    // QSaveFile replaces the target only in commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(path);
    const QByteArray bytes = AsBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EOracleError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
