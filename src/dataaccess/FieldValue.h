#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The kind of a field, as the data-access layer reports it to its users.
enum class TFieldKind { String, Integer, Float, DateTime, Blob };

// One result column: its reported name, kind and where it comes from.
struct FieldInfo {
    QString name; // as Oracle reports it: unquoted names upper case
    TFieldKind kind = TFieldKind::String;
    QString table;  // base table the column is read from, empty for expressions
    QString column; // the column's name in that table
};

// Conversions between the raw values a backend returns and what a field shows or accepts.
namespace FieldValue {

// The text of a value: integers in decimal, floating-point values in fixed notation with at most
// 15 significant digits and a decimal comma, dates as 5.3.2024 (with 14:07:09 unless midnight).
[[nodiscard]] QString toText(const QVariant& raw, TFieldKind kind);
// A value as an integer (floating-point values rounded); 0 for null.
[[nodiscard]] qint64 toInteger(const QVariant& raw);
// A value as a floating-point number; 0 for null.
[[nodiscard]] double toFloat(const QVariant& raw);
// A date value; invalid for null or a text that is not a stored date.
[[nodiscard]] QDateTime toDateTime(const QVariant& raw);
// A value's bytes (texts in UTF-8).
[[nodiscard]] QByteArray toBytes(const QVariant& raw);
// Reads a user's text into a value of the kind; empty text is null. Throws EOracleError.
[[nodiscard]] QVariant fromText(const QString& text, TFieldKind kind);
// A floating-point number in the fixed notation of toText.
[[nodiscard]] QString formatFloat(double value);

} // namespace FieldValue
